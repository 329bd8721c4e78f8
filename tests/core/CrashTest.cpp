/*
 * Checks how failures reach the crash alert and what the user's answer then does. In-process tests
 * hand exceptions straight to the handler, with a presenter that answers the alert and a counter
 * in place of the process end. Tests with a child process let exceptions escape for real and
 * compare how the child ended, what it printed and what it logged. The failure count, presenter,
 * process ender and signal handlers are shared by the whole process, so the fixture sets them up
 * and clears them for each test.
 */
#include "core/crashchild/CrashChild.h"
#include "core/debug/CrashAlert.h"
#include "core/debug/CrashHandlers.h"
#include "core/errors/NamedException.h"
#include "core/debug/UncaughtExceptionHandler.h"
#include "platform/Dispatch.h"

#include <QSignalSpy>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <exception>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The reason follows directly after this text and ends with a line break, so tests compare only
// the start of a message and leave the rest open.
const QString kAlertStart = QStringLiteral("You can try to continue but the application may be unstable.\n\n"
                                           "Debug details follow:\n");

struct ShownAlert {
    QString title;
    QString message;
    QStringList buttons;
    // Noted while the alert is being shown, as the thread cannot be told afterwards.
    bool onMainThread = false;
};

// Failures reported in-process: the alert is answered by the test and "Quit" only counts.
class CaughtExceptionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only ten failures are reported per process, so without this reset earlier tests would
        // use up the allowance of later ones.
        UncaughtExceptionHandler::resetFailureCountForTesting();
        // Lets Quit return to the test, which would otherwise end along with the process.
        CrashHandlers::setProcessEnder([this] { ++ended; });
        // The number is an index into the buttons Quit and Continue, so 1 continues and 0 quits.
        answerWith(1);
    }
    void TearDown() override {
        // The presenter and the process ender both hold this fixture's address, so they are
        // dropped before it is destroyed.
        CrashAlert::setPresenter({});
        CrashHandlers::setProcessEnder({});
        CrashHandlers::removeUncaughtExceptionHandlers();
        UncaughtExceptionHandler::resetFailureCountForTesting();
    }

    // Answers every alert with the given button, at once.
    void answerWith(int button) {
        CrashAlert::setPresenter([this, button](const QString& title, const QString& message,
                                                const QStringList& buttons, CrashAlert::Answer answer) {
            // Recorded before the answer is given, so the entry is there by the time the handler
            // returns to the test.
            alerts.push_back({title, message, buttons, Dispatch::isMainThread()});
            answer(button);
        });
    }

    // Hands over an exception without throwing it. The result is true when the application goes
    // on, and false after Quit or once the limit of ten is passed.
    static bool fail(const QString& reason) {
        return UncaughtExceptionHandler::handleCaughtException(
            std::make_exception_ptr(NamedException(QStringLiteral("Test failure"), reason)));
    }

    std::vector<ShownAlert> alerts;
    int ended = 0;
};

// Failing twice shows that Continue leaves the reporting ready for the next failure.
TEST_F(CaughtExceptionTest, continueShowsTheReasonAndReturnsToTheApplication) {
    EXPECT_TRUE(fail(QStringLiteral("first reason")));
    EXPECT_TRUE(fail(QStringLiteral("second reason")));

    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Unhandled exception"));
    EXPECT_EQ(alerts[0].buttons, QStringList({QStringLiteral("Quit"), QStringLiteral("Continue")}));
    EXPECT_TRUE(alerts[0].message.startsWith(kAlertStart + QStringLiteral("first reason\n")))
        << alerts[0].message.toStdString();
    EXPECT_TRUE(alerts[1].message.startsWith(kAlertStart + QStringLiteral("second reason\n")));
    EXPECT_EQ(ended, 0);
}

TEST_F(CaughtExceptionTest, quitRemovesTheHandlersAndEndsTheProcess) {
    CrashHandlers::installUncaughtExceptionHandlers(false);
    // Makes sure the handler was in place, so that the opposite check after Quit proves a removal.
    ASSERT_EQ(std::get_terminate(), &CrashHandlers::handleUncaughtException);
    answerWith(0);

    EXPECT_FALSE(fail(QStringLiteral("fatal")));

    EXPECT_EQ(ended, 1);
    EXPECT_NE(std::get_terminate(), &CrashHandlers::handleUncaughtException);
    for (const int signalNumber : {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS}) {
        // With a null new action, sigaction only reads the current setting. The default must be
        // back for all five signals, so that a later abort is not caught as a new crash.
        struct sigaction action {};
        ::sigaction(signalNumber, nullptr, &action);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signalNumber;
    }
}

TEST_F(CaughtExceptionTest, applicationKeepsWorkingWhileTheAlertWaits) {
    bool otherWorkRan = false;
    // This presenter returns without an answer and queues it behind other work. Both run only if
    // the handler keeps the event loop going while it waits; if it blocked, fail would never
    // return.
    CrashAlert::setPresenter(
        [&](const QString&, const QString&, const QStringList&, CrashAlert::Answer answer) {
            QTimer::singleShot(0, [&] { otherWorkRan = true; });
            // Captured by copy, because the parameter is gone by the time the timer fires.
            QTimer::singleShot(0, [answer] { answer(1); });
        });
    EXPECT_TRUE(fail(QStringLiteral("later")));
    EXPECT_TRUE(otherWorkRan);
}

TEST_F(CaughtExceptionTest, onlyTenFailuresAreReported) {
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(fail(QStringLiteral("failure %1").arg(i))) << i;
    // The eleventh failure gets false without an alert, and ended stays 0: the handler only tells
    // its caller, and does not end the process itself.
    EXPECT_FALSE(fail(QStringLiteral("failure 11")));
    EXPECT_EQ(alerts.size(), 10u);
    EXPECT_EQ(ended, 0);
}

TEST_F(CaughtExceptionTest, failureOnABackgroundThreadIsReportedOnTheMainThread) {
    bool continued = false;
    QThread* worker = QThread::create([&] { continued = fail(QStringLiteral("background")); });
    QSignalSpy finished(worker, &QThread::finished);
    worker->start();
    // Waiting on the signal runs the main thread's event loop, which the alert needs. Blocking the
    // main thread here would leave it and the worker waiting for each other.
    ASSERT_TRUE(finished.wait(10000));
    delete worker;

    EXPECT_TRUE(continued);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].onMainThread);
}

TEST(UncaughtExceptionReport, keepsWhatTheFailureSaysAndAddsTheCallStack) {
    struct Case {
        const char* label;
        std::exception_ptr exception;
        QString name;
        QString reason;
    };
    const QVariantMap info{{QStringLiteral("key"), 7}};
    // A named exception keeps its own name and reason, a standard one gives its type and its
    // what() text. A thrown int has only a type, and a null pointer stands for terminate called
    // with no exception.
    const Case cases[] = {
        {"named", std::make_exception_ptr(NamedException("PLNException", "disk full", info)), "PLNException",
         "disk full"},
        {"standard", std::make_exception_ptr(std::out_of_range("index 9")), "std::out_of_range", "index 9"},
        {"not an exception class", std::make_exception_ptr(42), "int", "Unknown exception"},
        {"none", nullptr, "std::terminate", "terminate called without an active exception"},
    };
    // Passed in rather than captured, so the report can be compared exactly. It must appear both
    // as the call stack and in the user info.
    const QStringList stack{QStringLiteral("frame a"), QStringLiteral("frame b")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const NamedException report = UncaughtExceptionHandler::reportFor(c.exception, stack);
        EXPECT_EQ(report.name(), c.name);
        EXPECT_EQ(report.reason(), c.reason);
        EXPECT_EQ(report.callStackSymbols(), stack);
        EXPECT_EQ(report.userInfo().value(UncaughtExceptionHandler::AddressesKey).toStringList(), stack);
    }
    // Adding the stack to the user info must not push out what the exception already carried
    // there.
    const NamedException named =
        UncaughtExceptionHandler::reportFor(std::make_exception_ptr(NamedException("N", "R", info)), stack);
    EXPECT_EQ(named.userInfo().value(QStringLiteral("key")).toInt(), 7);
}

// Checks the number of lines alone, from one to five, since the frames themselves depend on build
// and platform.
TEST(UncaughtExceptionBacktrace, skipsTheFourInnermostFramesAndKeepsFive) {
    const QStringList lines = UncaughtExceptionHandler::backtrace();
    EXPECT_GE(lines.size(), 1);
    EXPECT_LE(lines.size(), 5);
}

// Exceptions that nothing catches end the child, so they run there.
TEST(UncaughtException, quitEndsTheProcessAsAnUncaughtExceptionDoes) {
    const CrashChildResult child = runCrashChild(QStringLiteral("throw-main"), QStringLiteral("quit"));
    ASSERT_TRUE(endedBy(child, SIGABRT));
    // The child prints one line per alert: title, reason, buttons, and whether it was shown on the
    // main thread.
    EXPECT_EQ(child.output, "ALERT Unhandled exception|main failure|Quit/Continue|main=1\n");
    const qsizetype crash = child.log.indexOf("Unhandled Crash: main failure\n");
    EXPECT_GE(crash, 0) << child.log.constData();
    // The search starts at the crash entry, so a trace logged before it does not count; a missing
    // trace gives -1 and fails as well.
    EXPECT_GT(child.log.indexOf("Stack Trace: ", crash), crash);
    // Quit removed the signal handlers: the abort that ends the process is not logged as a crash.
    EXPECT_FALSE(child.log.contains("Signal 6 was raised")) << child.log.constData();
}

TEST(UncaughtException, continueKeepsTheApplicationRunningUntilItQuits) {
    const CrashChildResult child = runCrashChild(QStringLiteral("throw-main"), QStringLiteral("continue"));
    // Zero stands for an ordinary end, where the other cases name the signal that ended the child.
    ASSERT_TRUE(endedBy(child, 0));
    // Caught at the event handler's boundary, so the event loop simply goes on and returns when quit.
    EXPECT_EQ(child.output, "ALERT Unhandled exception|main failure|Quit/Continue|main=1\nalive\nreturned\n");
}

// Two children are needed because each answer leads to a different end: Quit aborts, while
// Continue leaves the application alive until it quits normally.
TEST(UncaughtException, backgroundThreadFailureIsReportedOnTheMainThread) {
    const CrashChildResult quit = runCrashChild(QStringLiteral("throw-thread"), QStringLiteral("quit"));
    ASSERT_TRUE(endedBy(quit, SIGABRT));
    EXPECT_EQ(quit.output, "ALERT Unhandled exception|thread failure 1|Quit/Continue|main=1\n");

    const CrashChildResult continued =
        runCrashChild(QStringLiteral("throw-thread"), QStringLiteral("continue"));
    ASSERT_TRUE(endedBy(continued, 0));
    // The application's quit ends the process, with the failed thread still parked.
    EXPECT_EQ(continued.output, "ALERT Unhandled exception|thread failure 1|Quit/Continue|main=1\nalive\n");
}

// Each of the ten alerts is answered with Continue, so the abort can only come from the failure
// after them, for which nobody is asked.
TEST(UncaughtException, eleventhFailureShowsNoAlertAndEndsTheProcess) {
    const CrashChildResult child = runCrashChild(QStringLiteral("thread-repeat"), QStringLiteral("continue"));
    ASSERT_TRUE(endedBy(child, SIGABRT));
    EXPECT_EQ(child.output.count("ALERT "), 10) << child.output.constData();
    // The bars on both sides match the whole reason, so the number cannot be part of a longer one.
    EXPECT_TRUE(child.output.contains("|thread failure 10|"));
    EXPECT_FALSE(child.output.contains("|thread failure 11|"));
}

} // namespace
