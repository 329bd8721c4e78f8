/*
 * Keeps and prints the name of the first test that ends with QtTest's failed flag raised; later
 * ones change nothing.
 */
#include "QtTestFailureListener.h"

#include <QTest>
#include <cstdio>

void QtTestFailureListener::OnTestEnd(const ::testing::TestInfo& info) {
    if (failedTest.empty() && QTest::currentTestFailed()) {
        failedTest = std::string(info.test_suite_name()) + "." + info.name();
        std::fprintf(stderr, "A QtTest check failed in %s; Google Test did not see it.\n",
                     failedTest.c_str());
    }
}
