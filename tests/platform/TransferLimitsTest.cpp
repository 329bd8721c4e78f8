#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

namespace {

// The limits a call gets from the saved bridge's time-out alone. The behaviour of each is shown over real
// sockets at small sizes and short times; these are the values the app runs with.
TEST(TransferLimitsTest, aTimeOutAloneGivesTheDefaultLimits) {
    struct Case {
        double timeout;
        double expectedTimeout;
        double expectedWindow;
    };
    const Case cases[] = {
        {0, 60, 10},  // none saved: a minute
        {-3, 60, 10}, // nonsense: the same
        {30, 30, 10}, // the window is at most ten seconds
        {5, 5, 5},    // and never longer than the time-out
        {0.5, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        const TransferLimits limits(c.timeout);
        EXPECT_EQ(limits.timeoutSeconds, c.expectedTimeout);
        EXPECT_EQ(limits.windowSeconds, c.expectedWindow);
        // Two kilobytes a second: a link slower than that is no link to work over.
        EXPECT_EQ(limits.minimumBytesPerSecond, 2048);
        // 1,024 MB, counted as the reply comes and as it unpacks.
        EXPECT_EQ(limits.maxReplyBytes, qint64(1024) * 1024 * 1024);
    }
}

} // namespace
