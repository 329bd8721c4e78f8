/*
 * Checks, in a fresh temporary folder for each test, that folders come out with mode 0700 and
 * files with 0600, whether made by PrivateFiles directly or by the mail outbox and the object
 * store. The tests name things relative to that folder, let the code under test create them and
 * then read the modes back from disk. Things that exist beforehand are made with plain Qt calls,
 * so their modes and contents can be compared before and after.
 */
#include "platform/PrivateFiles.h"
#include "platform/MailOutbox.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/ObjectStore.h"
#include "support/FileModes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class PrivateFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // A failed open ends only this helper, not the calling test. The bytes are on disk when it
    // returns, because the QFile closes as it goes out of scope.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString path(const QString& relative) const { return dir.path() + QLatin1Char('/') + relative; }

    // Members are constructed in the order declared, so this one is in place before the temporary
    // folder is made and goes after it.
    UmaskScope umask;
    QTemporaryDir dir;
};

TEST_F(PrivateFilesTest, newFoldersAndFilesAreForTheOwnerAlone) {
    // One call has to make three levels, and the parents are checked as well as the last folder.
    ASSERT_TRUE(PrivateFiles::makePath(path("a/b/c")));
    EXPECT_EQ(fileMode(path("a")), 0700u);
    EXPECT_EQ(fileMode(path("a/b")), 0700u);
    EXPECT_EQ(fileMode(path("a/b/c")), 0700u);

    ASSERT_TRUE(PrivateFiles::createFile(path("a/b/c/secret")));
    EXPECT_EQ(fileMode(path("a/b/c/secret")), 0600u);
    EXPECT_EQ(QFileInfo(path("a/b/c/secret")).size(), 0);
}

TEST_F(PrivateFilesTest, whatIsThereAlreadyIsKeptUntilItIsRestricted) {
    ASSERT_TRUE(QDir().mkpath(path("open/inner")));
    // The modes are set outright, 0755 here and 0644 for the file below, so the later comparisons
    // don't hang on what creation gave.
    QFile::setPermissions(path("open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    writeFile(path("open/file"), "kept");
    QFile::setPermissions(path("open/file"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

    // Success here means the thing exists, not that it was made now: the open modes must still be
    // there afterwards.
    EXPECT_TRUE(PrivateFiles::makePath(path("open/inner")));
    EXPECT_TRUE(PrivateFiles::createFile(path("open/file")));
    EXPECT_EQ(fileMode(path("open")), 0755u);
    EXPECT_EQ(fileMode(path("open/file")), 0644u);

    EXPECT_TRUE(PrivateFiles::restrictToOwner(path("open")));
    EXPECT_TRUE(PrivateFiles::restrictToOwner(path("open/file")));
    EXPECT_EQ(fileMode(path("open")), 0700u);
    EXPECT_EQ(fileMode(path("open/file")), 0600u);
    // Reading the text back shows that neither createFile on an existing file nor the change of
    // mode emptied it.
    QFile kept(path("open/file"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
}

TEST_F(PrivateFilesTest, somethingElseInTheWayIsReported) {
    writeFile(path("file"), "x");
    ASSERT_TRUE(QDir().mkdir(path("folder")));
    struct Case {
        const char* name;
        std::function<bool(QString*)> make;
    };
    const std::vector<Case> cases = {
        {"folder over a file", [&](QString* e) { return PrivateFiles::makePath(path("file"), e); }},
        {"folder below a file", [&](QString* e) { return PrivateFiles::makePath(path("file/sub"), e); }},
        {"file over a folder", [&](QString* e) { return PrivateFiles::createFile(path("folder"), e); }},
        {"file in a missing folder", [&](QString* e) { return PrivateFiles::createFile(path("none/f"), e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new string for each case, so a message left by an earlier one can't pass for this
        // one's.
        QString error;
        EXPECT_FALSE(c.make(&error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_FALSE(PrivateFiles::restrictToOwner(path("none")));
}

TEST_F(PrivateFilesTest, mailMessagesAndTheirFolderAreForTheOwnerAlone) {
    MailDraft draft;
    draft.toRecipients = {QStringLiteral("support@example.com")};
    draft.subject = QStringLiteral("Debug Info");
    draft.body = QStringLiteral("log attached");
    ErrorInfo error;
    // Neither mail nor mail/outbox exists yet, so the write has to make both; a null path is its
    // sign of failure.
    const QString message = MailOutbox::write(draft, path("mail/outbox"), &error);
    ASSERT_FALSE(message.isNull()) << error.description.toStdString();
    EXPECT_EQ(fileMode(path("mail")), 0700u);
    EXPECT_EQ(fileMode(path("mail/outbox")), 0700u);
    EXPECT_EQ(fileMode(message), 0600u);
    EXPECT_GT(QFileInfo(message).size(), 0);
}

TEST_F(PrivateFilesTest, newStoreFileIsForTheOwnerAlone) {
    auto model = std::make_shared<ObjectModel>(QStringLiteral("Notes"), 1);
    model->addEntity(std::make_shared<EntityDescription>(
        QStringLiteral("Note"),
        QList<AttributeDescription>{{QStringLiteral("text"), AttributeKind::String}}));
    ObjectStore store(model);
    ErrorInfo error;
    ASSERT_TRUE(store.open(path("records.sqlite"), &error)) << error.description.toStdString();
    EXPECT_EQ(fileMode(path("records.sqlite")), 0600u);
    StoreChanges changes;
    changes.inserted.append({QStringLiteral("Note"), 0, {{QStringLiteral("text"), QStringLiteral("hello")}}});
    QList<qint64> keys;
    ASSERT_TRUE(store.write(changes, &keys, &error)) << error.description.toStdString();
    // The mode is read again once a row has gone in, so a write that loosened it would show.
    EXPECT_EQ(fileMode(path("records.sqlite")), 0600u);
}

} // namespace
