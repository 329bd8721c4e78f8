/*
 * Checks what the crash handlers do with signals. Fatal faults are raised in a child process,
 * since they end whatever process they strike, and the test then judges the child's ending signal,
 * its output and its log. The broken pipe case runs inside the test runner itself, because there
 * the process is meant to survive.
 */
#include "core/crashchild/CrashChild.h"
#include "core/debug/CrashHandlers.h"

#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <ostream>
#include <unistd.h>

namespace {

struct FaultCase {
    const char* name;
    int signalNumber;
};

// Without it gtest prints the case byte by byte, padding included.
void PrintTo(const FaultCase& fault, std::ostream* out) {
    *out << fault.name;
}

class FatalSignalTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FatalSignalTest, logsCrashEntryWithBacktraceAndEndsWithTheSignal) {
    const FaultCase fault = GetParam();
    const CrashChildResult child = runCrashChild(QStringLiteral("fault:") + fault.name);
    ASSERT_TRUE(endedBy(child, fault.signalNumber));
    EXPECT_TRUE(child.output.isEmpty()) << "no alert from a signal handler: " << child.output.constData();

    const QString log = QString::fromLocal8Bit(child.log);
    // Two stamped lines, then the frames. With the multiline option ^ matches at any line start,
    // so the entry may follow other log text. The outer group around the repetition captures the
    // whole run of frames; the inner one would keep just the last.
    const QRegularExpression entry(
        QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\S+\\[\\d+:\\d+\\] "
            "Unhandled Crash: Signal %1 was raised\\.\\n"
            "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\S+\\[\\d+:\\d+\\] Stack Trace: \\n"
            "((.*\\[0x[0-9a-f]+\\]\\n)+)")
            .arg(fault.signalNumber),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = entry.match(log);
    ASSERT_TRUE(match.hasMatch()) << log.toStdString();
    // The frames reach down to the test binary's own code.
    EXPECT_TRUE(match.captured(1).contains(QStringLiteral("core_tests"))) << log.toStdString();
}

INSTANTIATE_TEST_SUITE_P(RealFaults, FatalSignalTest,
                         ::testing::Values(FaultCase{"SIGSEGV", SIGSEGV}, FaultCase{"SIGBUS", SIGBUS},
                                           FaultCase{"SIGILL", SIGILL}, FaultCase{"SIGFPE", SIGFPE},
                                           FaultCase{"SIGABRT", SIGABRT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FatalSignal, withDebugOffTheCrashStillEndsTheProcessButWritesNothing) {
    const CrashChildResult child =
        runCrashChild(QStringLiteral("fault:SIGSEGV"), QStringLiteral("quit"), false);
    ASSERT_TRUE(endedBy(child, SIGSEGV));
    // Looks only for a crash entry; other log text would not fail the test.
    EXPECT_FALSE(child.log.contains("Crash")) << child.log.constData();
}

// The handlers are process-wide: put the runner's own back afterwards.
class BrokenPipeTest : public ::testing::Test {
protected:
    // With a null new action, sigaction() only reads the current one.
    void SetUp() override { ::sigaction(SIGPIPE, nullptr, &savedPipe_); }
    void TearDown() override {
        // Removal comes first, so that the saved action has the last word on SIGPIPE.
        CrashHandlers::removeUncaughtExceptionHandlers();
        ::sigaction(SIGPIPE, &savedPipe_, nullptr);
    }

private:
    struct sigaction savedPipe_ {};
};

TEST_F(BrokenPipeTest, writingToAClosedPipeFailsWithEpipeInsteadOfEndingTheProcess) {
    CrashHandlers::installUncaughtExceptionHandlers(false);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);
    // Cleared so that an old EPIPE cannot pass for the result of this write.
    errno = 0;
    // No reader is left, so the write raises SIGPIPE, whose default action would end the test
    // runner here.
    EXPECT_EQ(::write(ends[1], "x", 1), -1);
    EXPECT_EQ(errno, EPIPE);
    ::close(ends[1]);
}

} // namespace
