/*
 * Checks the permission bits of the folders and files that hold the debug log and the bridge
 * store. A helper acts out a launch by sending stderr to the log and saving one bridge; the tests
 * then compare modes on disk, once for new paths and once after loosening existing ones. Stderr,
 * the error reporter and the store stack belong to the whole process, so the fixture puts them
 * back or resets them around each test.
 */
#include "core/app/AppFolders.h"
#include "core/debug/DebugHelper.h"
#include "core/store/Bridge.h"
#include "core/store/StoreErrors.h"
#include "core/store/StoreStack.h"
#include "platform/UserDefaults.h"
#include "support/FileModes.h"
#include "support/PrivateHome.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Saved connections and the debug log are the user's alone, whatever the umask, and also where an earlier
// version left them readable by others.
class PrivateDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir(appData).removeRecursively();
        // The reporter holds this fixture's address, so TearDown has to replace it before the
        // fixture is destroyed.
        StoreErrors::setReporter([this](const QString& title, const QString& message) {
            alerts << title + QStringLiteral(": ") + message;
        });
        StoreStack::shared().resetForTesting();
        std::fflush(stderr);
        savedStderr = ::dup(STDERR_FILENO);
        ASSERT_GE(savedStderr, 0);
    }
    void TearDown() override {
        // Flushed while stderr may still point at the log, so buffered text does not land in the
        // runner's own output.
        std::fflush(stderr);
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
        StoreStack::shared().resetForTesting();
        StoreErrors::setReporter({});
        QDir(appData).removeRecursively();
        UserDefaults::standard().resetForTesting();
    }

    // What a launch with "debug" on and a first saved bridge write.
    void writeLogAndStore() {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
        // checks.
        ASSERT_TRUE(DebugHelper::singleton().logToFile());
        std::fprintf(stderr, "a line for the log\n");
        std::fflush(stderr);
        BridgePtr bridge = Bridge::Add();
        bridge->setServer("bridge.example.com");
        ASSERT_TRUE(bridge->Save());
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
    }

    struct Expected {
        QString path;
        unsigned mode;
    };
    std::vector<Expected> privatePaths() const {
        const QString library = appData + "/Library";
        return {{appData + "/Documents", 0700},
                {AppFolders::documentsPath() + "/debug.log", 0600},
                {library, 0700},
                {library + "/Private Documents", 0700},
                {library + "/Private Documents/" + StoreStack::storeFileName(), 0600}};
    }

    PrivateHome home;
    UmaskScope umask;
    QString appData;
    QStringList alerts;
    int savedStderr = -1;
};

TEST_F(PrivateDataTest, newFoldersAndFilesAreForTheUserAlone) {
    writeLogAndStore();
    for (const Expected& e : privatePaths()) {
        SCOPED_TRACE(e.path.toStdString());
        EXPECT_EQ(fileMode(e.path), e.mode);
    }
    const QString hidden = AppFolders::hiddenDocumentsPath();
    EXPECT_EQ(hidden, StoreStack::defaultStoreDirectory());
}

TEST_F(PrivateDataTest, filesLeftOpenByAnEarlierVersionAreClosed) {
    writeLogAndStore();
    // Lets go of the store from the first round, so the second call has to open the existing file
    // again and tighten it.
    StoreStack::shared().resetForTesting();
    const QString store = StoreStack::defaultStoreDirectory() + "/" + StoreStack::storeFileName();
    const QString log = AppFolders::documentsPath() + "/debug.log";
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    // Folder 0755 and files 0644: others can list the folder and read both files.
    ASSERT_TRUE(QFile::setPermissions(StoreStack::defaultStoreDirectory(),
                                      open | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(store, open));
    ASSERT_TRUE(QFile::setPermissions(log, open));

    ::dup2(savedStderr, STDERR_FILENO);
    writeLogAndStore();
    // One bridge from each round, which shows that the old store was opened and not replaced by a
    // new one.
    EXPECT_EQ(Bridge::GetBridges().size(), 2);
    EXPECT_EQ(fileMode(StoreStack::defaultStoreDirectory()), 0700u);
    EXPECT_EQ(fileMode(store), 0600u);
    EXPECT_EQ(fileMode(log), 0600u);
}

} // namespace
