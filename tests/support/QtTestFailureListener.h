#pragma once

#include <gtest/gtest.h>
#include <string>

// A failed QtTest check (QVERIFY, QCOMPARE, the QTRY_ waits) logs to QtTest's own log and returns from the
// test quietly, which Google Test takes for a pass. QtTest's failed flag stays set once raised, so the test
// during which it first rises is the one that failed; the test program then ends with an error.
class QtTestFailureListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo& info) override;

    // The test whose QtTest check failed first; empty while none has.
    std::string failedTest;
};
