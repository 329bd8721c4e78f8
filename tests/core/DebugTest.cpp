/*
 * Checks that standard error can be sent to debug.log in the documents folder, and that launching
 * the app does so only when the "debug" default is on. Each test saves the runner's descriptor and
 * starts without a log. Afterwards TearDown restores the descriptor first, then removes the log
 * and resets the defaults.
 */
#include "core/app/AppFolders.h"
#include "support/PrivateHome.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/debug/DebugHelper.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Redirecting standard error is process-wide: put the test runner's back afterwards.
class DebugLogTest : public ::testing::Test {
protected:
    PrivateHome home_;

    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        std::fflush(stderr);
        savedStderr = ::dup(STDERR_FILENO);
        ASSERT_GE(savedStderr, 0);
        logPath = DebugHelper::singleton().logFile();
        removeLog();
    }
    void TearDown() override {
        std::fflush(stderr);
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
        removeLog();
        UserDefaults::standard().resetForTesting();
    }

    void removeLog() {
        // One test puts a folder at the log's path, and QFile::remove does not delete folders.
        if (QFileInfo(logPath).isDir())
            QDir(logPath).removeRecursively();
        else
            QFile::remove(logPath);
    }

    QByteArray logContents() const {
        QFile file(logPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int savedStderr = -1;
    QString logPath;
};

TEST_F(DebugLogTest, logFileIsDebugLogInTheDocumentsFolder) {
    EXPECT_EQ(logPath, AppFolders::documentsPath() + "/debug.log");
}

TEST_F(DebugLogTest, logToFileAppendsStandardErrorAfterEarlierLaunches) {
    QFile earlier(logPath);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier launch\n");
    earlier.close();

    ASSERT_TRUE(DebugHelper::singleton().logToFile());
    std::fprintf(stderr, "plain line\n");
    qWarning("logged line");
    std::fflush(stderr);

    // The old line at the start shows that the log is appended to, not truncated. The order of the
    // two new lines shows that C output and Qt messages end up in the same file.
    const QByteArray log = logContents();
    EXPECT_TRUE(log.startsWith("earlier launch\n")) << log.constData();
    const qsizetype plain = log.indexOf("plain line");
    EXPECT_GT(plain, 0);
    EXPECT_GT(log.indexOf("logged line"), plain);
}

TEST_F(DebugLogTest, unopenableLogKeepsStandardErrorWhereItWas) {
    ASSERT_TRUE(QDir().mkpath(logPath)); // a folder named debug.log cannot be opened as a file
    EXPECT_FALSE(DebugHelper::singleton().logToFile());
    // A failed reopening can leave a stream closed. The unchanged descriptor number, the accepted
    // print of an empty text and the clear error flag together show that stderr is still usable.
    EXPECT_EQ(::fileno(stderr), STDERR_FILENO);
    EXPECT_GE(std::fprintf(stderr, "%s", ""), 0);
    EXPECT_FALSE(std::ferror(stderr));
}

TEST_F(DebugLogTest, launchRedirectsStandardErrorOnlyWithDebugOn) {
    // The order matters: a redirection lasts until TearDown, so with debug on first, the log would
    // already exist when the other case expects none.
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug ? "debug on" : "debug off");
        UserDefaults::standard().setObject("debug", debug);
        PellorinAppDelegate delegate;
        delegate.setLaunchPause(0);
        // The replacement never fetches anything, which keeps the launch independent of the
        // network.
        delegate.setVideoFetchForTesting([](const QString&, auto) {});
        delegate.didFinishLaunching();
        EXPECT_EQ(QFileInfo::exists(logPath), debug);
        if (debug) {
            std::fprintf(stderr, "after launch\n");
            std::fflush(stderr);
            EXPECT_TRUE(logContents().contains("after launch"));
        }
    }
}

} // namespace
