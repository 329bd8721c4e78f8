/*
 * Checks which lines the debug helper writes for errors, exceptions and plain messages, depending
 * on the "debug" user default. The fixture points the standard error descriptor at a temporary
 * file, the test logs through the singleton, and lines() reads the file back with the varying
 * prefix removed. The descriptor and the user defaults are shared by the whole process, so both
 * are put back after each test. A last test, outside the fixture, covers deleting the log file.
 */
#include "core/debug/DebugHelper.h"
#include "core/errors/NamedException.h"
#include "platform/UserDefaults.h"
#include "support/PrivateHome.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace {

// Catches what the log function writes to standard error, and puts the runner's own back afterwards.
class DebugLinesTest : public ::testing::Test {
protected:
    PrivateHome home_;
    QTemporaryFile capture_;
    int savedStderr_ = -1;

    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        ASSERT_TRUE(capture_.open());
        // Text still buffered belongs to the runner, so it has to leave before the descriptor is
        // pointed at the capture file.
        std::fflush(stderr);
        savedStderr_ = ::dup(STDERR_FILENO);
        ASSERT_GE(savedStderr_, 0);
        ::dup2(capture_.handle(), STDERR_FILENO);
    }
    void TearDown() override {
        // Buffered output of the test has to reach the capture file before the runner's descriptor
        // returns, or it would appear in the runner's output.
        std::fflush(stderr);
        ::dup2(savedStderr_, STDERR_FILENO);
        ::close(savedStderr_);
        UserDefaults::standard().resetForTesting();
    }

    void setDebug(bool on) { UserDefaults::standard().setObject(QStringLiteral("debug"), on); }

    // The lines written so far, without the date, time and process prefix.
    QStringList lines() {
        std::fflush(stderr);
        // A second handle is opened by name because the duplicated descriptor shares its file
        // position with capture_. Reading through capture_ would move the place where the next log
        // line is written.
        QFile file(capture_.fileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Matches a start such as "2024-03-05 07:08:09.250 name[12:34] ", including the blank
        // after the bracket, so that exactly the message remains.
        static const QRegularExpression prefix(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\S+\\[\\d+:\\d+\\] "));
        QStringList result;
        for (const QString& line : QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'))) {
            // The newline at the end of the file yields an empty last piece. A logged empty
            // message is not lost here, because its line still has the prefix at this point.
            if (line.isEmpty())
                continue;
            // Frames of a stack trace stand on their own lines, without the prefix.
            const QRegularExpressionMatch match = prefix.match(line);
            // The added bar marks a line that came without a prefix, so an expected list also
            // tells which lines were logged as messages and which were not.
            result << (match.hasMatch() ? line.mid(match.capturedLength()) : QStringLiteral("| ") + line);
        }
        return result;
    }
};

TEST_F(DebugLinesTest, errorsAreLoggedAsCrashesOnlyWithDebugOn) {
    struct Case {
        const char* label;
        bool debug;
        ErrorInfo error;
        bool unhandled;
        QStringList expected;
    };
    const ErrorInfo readFailure{QStringLiteral("Store"), 3, QStringLiteral("The file could not be read.")};
    // An error without a description falls back to its domain and code. An empty ErrorInfo means
    // that nothing went wrong and writes no line even with debug on.
    const Case cases[] = {
        {"handled", true, readFailure, false, {QStringLiteral("Crash: The file could not be read.")}},
        {"unhandled",
         true,
         readFailure,
         true,
         {QStringLiteral("Unhandled Crash: The file could not be read.")}},
        {"without a description",
         true,
         ErrorInfo{QStringLiteral("Store"), 3, {}},
         false,
         {QStringLiteral("Crash: Error Domain=Store Code=3")}},
        {"no error", true, ErrorInfo{}, false, {}},
        {"debug off", false, readFailure, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases write to the same capture file, so the count taken here lets mid() below pick
        // out the lines of this case alone.
        const qsizetype before = lines().size();
        setDebug(c.debug);
        DebugHelper::singleton().logError(c.error, c.unhandled);
        EXPECT_EQ(lines().mid(before), c.expected);
    }
}

TEST_F(DebugLinesTest, exceptionIsLoggedWithTheCallStackItCarries) {
    setDebug(true);
    NamedException reported(QStringLiteral("PLNException"), QStringLiteral("disk full"));
    reported.setCallStackSymbols({QStringLiteral("frame one"), QStringLiteral("frame two")});
    DebugHelper::singleton().logException(reported, true);
    // A standard exception carries no call stack, so its "Stack Trace: " heading stands with no
    // frames after it.
    DebugHelper::singleton().logException(std::runtime_error("plain failure"), false);

    EXPECT_EQ(lines(),
              QStringList({QStringLiteral("Unhandled Crash: disk full"), QStringLiteral("Stack Trace: "),
                           QStringLiteral("| frame one"), QStringLiteral("| frame two"),
                           QStringLiteral("Crash: plain failure"), QStringLiteral("Stack Trace: ")}));
}

TEST_F(DebugLinesTest, nothingIsLoggedWithDebugOff) {
    setDebug(false);
    DebugHelper::singleton().logException(std::runtime_error("quiet"), true);
    DebugHelper::singleton().logMessage(QStringLiteral("quiet"));
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(DebugLinesTest, messagesAreLoggedAsTheyStandAndANullMessageIsNot) {
    setDebug(true);
    // The percent signs would be altered or misread if the message were used as a format string,
    // so they must come out unchanged.
    DebugHelper::singleton().logMessage(QStringLiteral("50% done: %@"));
    DebugHelper::singleton().logMessage(QString());
    DebugHelper::singleton().logMessage(QStringLiteral(""));
    // An empty text is still a line; only a null one is skipped.
    EXPECT_EQ(lines(), QStringList({QStringLiteral("50% done: %@"), QString()}));
}

TEST(DebugLogFile, deleteLogFileRemovesTheLogAndIgnoresAMissingOne) {
    PrivateHome home;
    const QString path = DebugHelper::singleton().logFile();
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("old lines\n");
    log.close();

    DebugHelper::singleton().deleteLogFile();
    EXPECT_FALSE(QFile::exists(path));
    DebugHelper::singleton().deleteLogFile();
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
