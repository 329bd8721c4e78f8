/*
 * Checks the store's file from outside the object layer: what Bridge and Server save is read back
 * with the sqlite3 tool, and files or folders the store cannot use are put in its way. The failure
 * tests share one path: prepare the disk, touch the store through a list or a save, then compare
 * the alerts gathered by the fixture and what is left on disk. Order matters, because the store
 * opens on first access: a bad file has to be in place after the reset and before the first call
 * into the store.
 */
#include "StoreFixture.h"

#include "core/store/Bridge.h"
#include "core/store/Server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <unistd.h>

namespace {

// Runs the sqlite3 command-line tool on the file; its output, or nothing when the tool is missing.
std::optional<QString> sqlite3(const QString& file, const QString& sql) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    // With -readonly the query can neither alter the file under test nor create a missing one.
    process.start(tool, {QStringLiteral("-readonly"), file, sql});
    // A timeout or a non-zero exit comes back as text starting with "failed: ", so the caller's
    // comparison fails and prints the tool's own message.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString::fromUtf8("failed: " + process.readAllStandardError());
    // The tool ends its output with a line break; trimming lets a single row be compared with a
    // plain literal.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A missing or unreadable file reads as empty, which still fails a comparison with non-empty
// expected bytes.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A failed ASSERT leaves this helper only; the calling test records the failure and runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Stops the folder taking new files. A plain chmod does it for ordinary users; root writes through it,
// so there a directory takes the name of the journal SQLite must create before it changes the file.
class UnwritableFolder {
public:
    explicit UnwritableFolder(QString folder, QString storeFile)
        : folder_(std::move(folder)), journal_(storeFile + QStringLiteral("-journal")) {
        QFile::setPermissions(folder_,
                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        // Creating a file shows whether the permissions bind this process. If it succeeds they do
        // not, so they are put back and the journal's name is blocked instead.
        QFile probe(folder_ + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            restorePermissions();
            QDir().mkdir(journal_);
            blockedJournal_ = true;
        }
    }
    // Also runs when an assertion leaves the scope early, so the temporary folder can still be
    // emptied at the end of the test.
    ~UnwritableFolder() { makeWritable(); }

    // May run twice, once by hand and once from the destructor: the cleared flag skips the second
    // rmdir, and setting the same permissions again changes nothing.
    void makeWritable() {
        if (blockedJournal_)
            QDir().rmdir(journal_);
        blockedJournal_ = false;
        restorePermissions();
    }

private:
    void restorePermissions() {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup);
    }
    QString folder_;
    QString journal_;
    bool blockedJournal_ = false;
};

} // namespace

using StoreFileTest = StoreFixture;

TEST_F(StoreFileTest, savedRecordsCanBeReadWithTheSqliteTool) {
    BridgePtr bridge = Bridge::Add();
    bridge->setServer("bridge.corp");
    bridge->setUserid("admin");
    bridge->setSsl(true);
    ServerPtr server = Server::Add();
    server->setType(4);
    server->setName(QString::fromUtf8("Postgres Zürich"));
    ASSERT_TRUE(StoreStack::shared().saveContext());

    auto rows =
        sqlite3(storePath(), "SELECT id, server, port, timeout, userid, ssl, password IS NULL FROM Bridge;");
    if (!rows)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    // Port 12345 and timeout 15.0 are the values a new bridge starts with; the last 1 says the
    // password, never set, is stored as NULL.
    EXPECT_EQ(*rows, "2|bridge.corp|12345|15.0|admin|1|1");
    EXPECT_EQ(*sqlite3(storePath(), "SELECT id, type, name FROM Server;"),
              QString::fromUtf8("2|4|Postgres Zürich"));
    EXPECT_EQ(*sqlite3(storePath(), "SELECT version FROM schema_version;"), "1");

    // Unsaved work never reaches the file.
    Bridge::Add()->setServer("draft");
    EXPECT_EQ(*sqlite3(storePath(), "SELECT count(*) FROM Bridge;"), "1");
}

TEST_F(StoreFileTest, storeLivesInPrivateDocumentsOfTheAppDataFolder) {
    // Without an argument the reset leaves the fixture's folder, and the stack falls back to its
    // default directory.
    StoreStack::shared().resetForTesting();
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Library/Private Documents";
    // Removes leftovers of an earlier run, so that the file found below must come from this save.
    QDir(folder).removeRecursively();
    EXPECT_EQ(StoreStack::defaultStoreDirectory(), folder);

    Bridge::Add()->Save();
    EXPECT_TRUE(QFile::exists(folder + "/Pellorin.sqlite"));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join("\n").toStdString();

    StoreStack::shared().resetForTesting();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Library").removeRecursively();
}

TEST_F(StoreFileTest, damagedFileIsReportedAndLeftUntouched) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The length 16 takes in the literal's terminating zero, which belongs to the SQLite header
    // string. With 4080 filler bytes the second file is 4096 bytes long and goes wrong only after
    // a correct header.
    const Case cases[] = {
        {"text", QByteArray("this is not a database at all\n").repeated(200)},
        {"header then garbage", QByteArray("SQLite format 3", 16) + QByteArray(4080, '\x5a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        // The reset comes before the write, so the stack has not opened the file yet when the bad
        // bytes land in it.
        reopen();
        writeFile(storePath(), c.bytes);

        EXPECT_TRUE(Bridge::GetBridges().isEmpty());
        EXPECT_TRUE(Server::GetServer(1).isEmpty());
        // Two lists were asked for, but the failed open is reported once and not again on the
        // second access.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.first().startsWith("Error: ")) << alerts.first().toStdString();

        // The app keeps working in memory; saving fails with its own alert.
        BridgePtr bridge = Bridge::Add();
        // Still 2 in the second round, which shows that the unsaved bridge of the first round went
        // with the reset.
        EXPECT_EQ(bridge->id(), 2);
        EXPECT_FALSE(bridge->Save());
        EXPECT_EQ(alerts.size(), 2);
        EXPECT_TRUE(context()->hasChanges());
        EXPECT_EQ(readAll(storePath()), c.bytes);
    }
}

TEST_F(StoreFileTest, fileFromANewerVersionIsNotChanged) {
    Bridge::Add()->Save();
    reopen();
    {
        auto done = sqlite3(storePath(), "SELECT 1;");
        if (!done)
            GTEST_SKIP() << "the sqlite3 tool is not installed";
    }
    // The tool changes the file while no stack has it open, so the store meets version 99 when the
    // list below opens it.
    QProcess::execute(QStandardPaths::findExecutable("sqlite3"),
                      {storePath(), "UPDATE schema_version SET version = 99;"});
    const QByteArray before = readAll(storePath());

    EXPECT_TRUE(Bridge::GetBridges().isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains("newer version")) << alerts.first().toStdString();
    EXPECT_EQ(readAll(storePath()), before);
}

TEST_F(StoreFileTest, storeFolderThatIsAFileIsReported) {
    const QString blocker = dir.path() + "/Private Documents";
    writeFile(blocker, "a file, not a folder");
    // The reset names the plain file as the store folder, so the folder cannot be created.
    StoreStack::shared().resetForTesting(blocker);

    EXPECT_TRUE(Bridge::GetBridges().isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains("'Private Documents' exists, and is a file"))
        << alerts.first().toStdString();
    EXPECT_EQ(readAll(blocker), "a file, not a folder");
}

TEST_F(StoreFileTest, saveIntoUnwritableFolderKeepsChangesUntilItCanBeWritten) {
    BridgePtr saved = Bridge::Add();
    saved->setServer("first");
    ASSERT_TRUE(saved->Save());

    BridgePtr pending = Bridge::Add();
    pending->setServer("second");
    // One insert and one edit are now pending, and the failed save must keep both kinds.
    saved->setServer("first, edited");
    {
        UnwritableFolder folder(dir.path(), storePath());
        EXPECT_FALSE(StoreStack::shared().saveContext());
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts.first().startsWith("Error: ")) << alerts.first().toStdString();
        EXPECT_TRUE(pending->isInserted());
        EXPECT_TRUE(saved->isUpdated());
        // A key of 0 means the record has no row yet.
        EXPECT_EQ(pending->storeKey(), 0);

        folder.makeWritable();
        EXPECT_TRUE(StoreStack::shared().saveContext());
    }
    // Still the one alert from the failed save: the retry that succeeded adds none.
    EXPECT_EQ(alerts.size(), 1);
    reopen();
    QStringList servers;
    for (const auto& b : Bridge::GetBridges())
        servers << b->server();
    EXPECT_EQ(servers, (QStringList{"first, edited", "second"}));
}
