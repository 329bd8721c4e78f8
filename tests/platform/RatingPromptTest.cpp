/*
 * Drives a RatingPrompt through launches and returns to the foreground under a clock the tests set
 * by hand, and checks when it becomes due. The fixture's now is that clock: moving it forward is
 * how days pass. Stored defaults are cleared before and after each test, since counts outlive the
 * prompt object that made them.
 */
#include "platform/RatingPrompt.h"
#include "platform/UserDefaults.h"
#include "support/PrivateHome.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class RatingPromptTest : public ::testing::Test {
protected:
    PrivateHome home_;

    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        configure(prompt);
    }
    void TearDown() override { UserDefaults::standard().resetForTesting(); }

    void configure(RatingPrompt& p) {
        p.setDaysUntilPrompt(15.0);
        p.setUsesUntilPrompt(10);
        // With -1 the prompt becomes due without any significant event, so the other tests need
        // only days and uses.
        p.setSignificantEventsUntilPrompt(-1);
        p.setDaysBeforeReminding(2.0);
        // The clock reads the fixture's now at each call, so a test can move time after
        // configuring.
        p.setClockForTesting([this] { return now; });
    }

    // Uses the app n times, the first one at the start, the others spread until `days` later.
    void use(int n, double days) {
        // The launch is the first use and the loop adds n - 1 more. For use(10, 15) they come 40
        // hours apart, the last exactly 15 days after start; for n = 1 the loop never runs, so
        // nothing is divided by zero.
        prompt.appLaunched(false);
        for (int i = 1; i < n; ++i) {
            now = start.addMSecs(static_cast<qint64>(days * 86400000.0 * i / (n - 1)));
            prompt.appEnteredForeground(false);
        }
    }

    const QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
    QDateTime now = start;
    RatingPrompt prompt;
};

TEST_F(RatingPromptTest, promptIsDueAfterFifteenDaysAndTenUses) {
    struct Case {
        const char* name;
        int uses;
        double days;
        bool due;
    };
    // Each limit is missed alone, then both are met exactly: 15 days and 10 uses are already
    // enough.
    const Case cases[] = {
        {"fresh", 1, 0, false},
        {"enough uses, too early", 10, 14.9, false},
        {"enough days, too few uses", 9, 20, false},
        {"both reached exactly", 10, 15, true},
        {"well past both", 40, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.resetCounters();
        now = start;
        use(c.uses, c.days);
        EXPECT_EQ(prompt.useCount(), c.uses);
        EXPECT_EQ(prompt.shouldPrompt(), c.due);
    }
}

TEST_F(RatingPromptTest, promptIsRequestedOnlyWhenAllowed) {
    QSignalSpy requested(&prompt, &RatingPrompt::promptRequested);
    // Nine uses, then a tenth that meets both limits but passes false: it counts without asking.
    // The next one, passing true, asks.
    use(9, 20);
    prompt.appEnteredForeground(false);
    EXPECT_EQ(requested.count(), 0);
    prompt.appEnteredForeground(true);
    EXPECT_EQ(requested.count(), 1);
}

TEST_F(RatingPromptTest, answersStopOrDelayThePrompt) {
    use(10, 15);
    ASSERT_TRUE(prompt.shouldPrompt());

    // Asked on day 15 with a delay of 2.0 days: day 16 is too early, day 17 is due again.
    prompt.userAskedToBeRemindedLater();
    now = now.addDays(1);
    EXPECT_FALSE(prompt.shouldPrompt());
    now = now.addDays(1);
    EXPECT_TRUE(prompt.shouldPrompt());

    prompt.userDeclinedToRate();
    EXPECT_FALSE(prompt.shouldPrompt());
    prompt.resetCounters();
    use(10, 15);
    prompt.userDidRate();
    EXPECT_FALSE(prompt.shouldPrompt());
}

TEST_F(RatingPromptTest, countsSurviveARestart) {
    use(10, 15);
    RatingPrompt restarted;
    configure(restarted);
    EXPECT_EQ(restarted.useCount(), 10);
    EXPECT_DOUBLE_EQ(restarted.daysSinceFirstUse(), 15.0);
    EXPECT_TRUE(restarted.shouldPrompt());
}

TEST_F(RatingPromptTest, significantEventsCountOnlyWhenSwitchedOn) {
    use(10, 15);
    // No event has been reported, so a limit of 1 holds the prompt back while 0 is already met.
    prompt.setSignificantEventsUntilPrompt(1);
    EXPECT_FALSE(prompt.shouldPrompt());
    prompt.setSignificantEventsUntilPrompt(0);
    EXPECT_TRUE(prompt.shouldPrompt());
}

} // namespace
