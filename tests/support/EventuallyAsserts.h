#pragma once

#include <QTest>
#include <gtest/gtest.h>

// QtTest's QTRY_* macros log a failed wait to QtTest's own log and return quietly, which Google Test takes
// for a pass (and skips the rest of the test). These spin the event loop the same way and fail the test.
#define ASSERT_EVENTUALLY(condition, timeoutMs)                                                              \
    do {                                                                                                     \
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); }, timeoutMs))                             \
            << "still false after " << (timeoutMs) << " ms: " #condition;                                    \
    } while (false)

#define ASSERT_EVENTUALLY_EQ(actual, expected, timeoutMs)                                                    \
    do {                                                                                                     \
        (void)QTest::qWaitFor([&] { return bool((actual) == (expected)); }, timeoutMs);                      \
        ASSERT_EQ(actual, expected) << "after waiting " << (timeoutMs) << " ms";                             \
    } while (false)
