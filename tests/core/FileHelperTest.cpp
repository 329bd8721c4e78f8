/*
 * Checks the file manager on a real documents folder: creating, listing, removing, reading and
 * writing, and what each does when it cannot. A FileInfo record names an entry by its name and its
 * parent; the manager works out the full path and stores it in the record. Calls that take records
 * report failure by throwing PLNException, while those that take a bare name return a null string.
 * An existing folder is a third case, told through the information handler, whose texts the
 * fixture collects.
 */
#include "core/errors/PLNException.h"
#include "core/files/FileManager.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Each test starts with an empty documents folder in the test-mode data location.
class FileHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The next line deletes a whole folder tree. Without Qt's test mode the data location is
        // the user's own, so the mode has to be switched on before these tests run.
        ASSERT_TRUE(QStandardPaths::isTestModeEnabled());
        QDir(FileManager::documentsDirectory()).removeRecursively();
        FileManager::setInformationHandler([this](const QString& message) { messages.append(message); });
    }
    void TearDown() override {
        // The handler holds a pointer to this fixture and would outlive it, so it is dropped
        // before the fixture is destroyed.
        FileManager::setInformationHandler({});
        QDir(FileManager::documentsDirectory()).removeRecursively();
    }

    // Leaves fullName empty, as a caller does who knows only the name. Tests that pass such a
    // record can therefore see the manager fill in the path. Without a second argument, the entry
    // lies directly in the documents folder.
    static FileInfoPtr entry(const QString& name,
                             const FileInfoPtr& parent = FileManager::getHomeDirectory()) {
        auto info = std::make_shared<FileInfo>();
        info->name = name;
        info->parent = parent;
        return info;
    }

    // Bypasses the manager's own text writing, so a test decides on the exact bytes. The assertion
    // inside ends only this helper, not the test that called it.
    static void writeBytes(const QString& path, const QByteArray& data) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QStringList messages;
};

TEST_F(FileHelperTest, documentsFolderLivesUnderTheAppDataLocation) {
    const QString documents = FileManager::documentsDirectory();
    EXPECT_EQ(documents, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/Documents");
    EXPECT_TRUE(QFileInfo(documents).isDir());
    const FileInfoPtr home = FileManager::getHomeDirectory();
    EXPECT_EQ(home->name, QStringLiteral("Documents"));
    EXPECT_EQ(home->fullName, documents);
    EXPECT_TRUE(home->isDir);
    // The home record ends the chain of parents, which is how it differs from a record in any
    // folder below it.
    EXPECT_FALSE(home->parent);
}

TEST_F(FileHelperTest, createsAndListsAFolder) {
    EXPECT_TRUE(FileManager::getHomeDirectoryContents().isEmpty());
    const FileInfoPtr folder = entry(QStringLiteral("A"));
    EXPECT_TRUE(FileManager::createDirectory(folder));

    const QList<FileInfoPtr> contents = FileManager::getHomeDirectoryContents();
    ASSERT_EQ(contents.size(), 1);
    EXPECT_EQ(contents[0]->name, QStringLiteral("A"));
    EXPECT_TRUE(contents[0]->isDir);
    EXPECT_EQ(contents[0]->fullName, FileManager::documentsDirectory() + "/A");
    // Listed records come with path and parent set, so they can be passed straight on to other
    // calls.
    EXPECT_EQ(contents[0]->parent->fullName, FileManager::documentsDirectory());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FileHelperTest, existingFolderIsReportedAndNotCreatedAgain) {
    ASSERT_TRUE(FileManager::createDirectory(entry(QStringLiteral("A"))));
    const FileInfoPtr again = entry(QStringLiteral("A"));
    EXPECT_FALSE(FileManager::createDirectory(again));
    // An existing folder is no exception: the call returns false and the user is told once.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Folder already exists.")});
    // The path is filled in even though nothing was created, so the caller can go on with the
    // folder that is there.
    EXPECT_EQ(again->fullName, FileManager::documentsDirectory() + "/A");
}

TEST_F(FileHelperTest, createsNoFolderWhoseParentIsMissing) {
    const FileInfoPtr missing = entry(QStringLiteral("missing"));
    // The path is set by hand because the folder is never created through the manager.
    missing->fullName = FileManager::documentsDirectory() + "/missing";
    EXPECT_THROW(FileManager::createDirectory(entry(QStringLiteral("child"), missing)), PLNException);
    // The missing parent must not be created along the way either.
    EXPECT_FALSE(QFileInfo::exists(missing->fullName));
}

TEST_F(FileHelperTest, refusesNamesThatLeaveTheFolderWithoutTouchingTheDisk) {
    const FileInfoPtr inner = entry(QStringLiteral("inner"));
    ASSERT_TRUE(FileManager::createDirectory(inner));
    FileManager::writeToTextFile(entry(QStringLiteral("keep.txt"), inner), QStringLiteral("kept"));

    // Besides separators, the list has names that the file system itself would resolve: under
    // inner, "." is inner and ".." is the documents folder, so removing either would delete far
    // more than one entry. Null and empty names would leave the bare folder path and are refused
    // likewise.
    const QString names[] = {QStringLiteral("a/b"), QStringLiteral("/"),  QStringLiteral("../x"),
                             QStringLiteral("."),   QStringLiteral(".."), QString(),
                             QStringLiteral("")};
    for (const QString& name : names) {
        const FileInfoPtr bad = entry(name, inner);
        EXPECT_THROW(FileManager::createDirectory(bad), PLNException) << name.toStdString();
        EXPECT_THROW(FileManager::removeFileInfo(bad), PLNException) << name.toStdString();
        EXPECT_THROW(FileManager::isFileExists(bad), PLNException) << name.toStdString();
        EXPECT_THROW(FileManager::writeToTextFile(bad, QStringLiteral("x")), PLNException)
            << name.toStdString();
        EXPECT_THROW(FileManager::readtTextFile(bad), PLNException) << name.toStdString();
        // These two calls take a name instead of a record and answer with a null string where the
        // others throw.
        EXPECT_TRUE(FileManager::createDirectoryName(name).isNull()) << name.toStdString();
        EXPECT_TRUE(FileManager::writeLogFile(name, QStringLiteral("x")).isNull()) << name.toStdString();
    }
    // Nothing was removed or added: the folder and its file are as before.
    const QList<FileInfoPtr> top = FileManager::getHomeDirectoryContents();
    // A size check that stops the test is needed before the first element is read.
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0]->name, QStringLiteral("inner"));
    const QList<FileInfoPtr> children = FileManager::getChilds(inner);
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0]->name, QStringLiteral("keep.txt"));
    EXPECT_FALSE(children[0]->isDir);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(FileHelperTest, refusesRecordsWithoutFolder) {
    // The explicit null overrides the default parent, so the record has a name but no place to put
    // it.
    const FileInfoPtr orphan = entry(QStringLiteral("a.txt"), nullptr);
    EXPECT_THROW(FileManager::writeToTextFile(orphan, QStringLiteral("x")), PLNException);
    EXPECT_THROW(FileManager::removeFileInfo(nullptr), PLNException);
    EXPECT_THROW(FileManager::getChilds(nullptr), PLNException);
}

TEST_F(FileHelperTest, removesFilesAndWholeFolders) {
    // The folder gets both a subfolder and a file, so that removing it only works if its contents
    // go as well.
    const FileInfoPtr folder = entry(QStringLiteral("A"));
    ASSERT_TRUE(FileManager::createDirectory(folder));
    ASSERT_TRUE(FileManager::createDirectory(entry(QStringLiteral("B"), folder)));
    FileManager::writeToTextFile(entry(QStringLiteral("f.txt"), folder), QStringLiteral("x"));

    // This is a new record, not the one used for writing. It finds the same file, since only name
    // and parent count.
    const FileInfoPtr file = entry(QStringLiteral("f.txt"), folder);
    EXPECT_TRUE(FileManager::isFileExists(file));
    FileManager::removeFileInfo(file);
    EXPECT_FALSE(FileManager::isFileExists(file));

    const FileInfoPtr again = entry(QStringLiteral("A"));
    // Removal starts from a record without a path, works it out and leaves it set.
    FileManager::removeFileInfo(again);
    EXPECT_EQ(again->fullName, FileManager::documentsDirectory() + "/A");
    EXPECT_TRUE(FileManager::getHomeDirectoryContents().isEmpty());

    const FileInfoPtr missing = entry(QStringLiteral("missing"));
    // Removing what is not there counts as done, so callers need no check beforehand; the path is
    // filled in all the same.
    EXPECT_NO_THROW(FileManager::removeFileInfo(missing));
    EXPECT_EQ(missing->fullName, FileManager::documentsDirectory() + "/missing");
}

TEST_F(FileHelperTest, removingALinkKeepsWhatItPointsTo) {
    const FileInfoPtr target = entry(QStringLiteral("target"));
    ASSERT_TRUE(FileManager::createDirectory(target));
    FileManager::writeToTextFile(entry(QStringLiteral("f.txt"), target), QStringLiteral("x"));
    const QString link = FileManager::documentsDirectory() + "/link";
    // The link points to a folder with a file in it. A recursive removal that followed the link
    // would empty that folder.
    ASSERT_TRUE(QFile::link(target->fullName, link));

    FileManager::removeFileInfo(entry(QStringLiteral("link")));
    // Asking whether the link exists would follow it to its target, so the question is whether a
    // link still stands at that path.
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target->fullName + "/f.txt"));
}

TEST_F(FileHelperTest, writtenTextReadsBackTheSame) {
    const QString texts[] = {QStringLiteral("plain"), QStringLiteral("Grüße, ½ € — 日本語 🚀"),
                             QStringLiteral("")};
    const FileInfoPtr file = entry(QStringLiteral("text.txt"));
    // The texts go into the same file one after another, so the empty text must also wipe out the
    // one before it.
    for (const QString& text : texts) {
        FileManager::writeToTextFile(file, text);
        EXPECT_EQ(FileManager::readtTextFile(file), text);
    }
    FileManager::writeToTextFile(file, QStringLiteral("a much longer first text"));
    // Had the second write merely overwritten the start, the tail of the longer text would still
    // be there.
    FileManager::writeToTextFile(file, QStringLiteral("short"));
    EXPECT_EQ(FileManager::readtTextFile(file), QStringLiteral("short"));
}

// A write the file system refuses half-way (here the process's file-size limit, which binds root as
// well) leaves the text that was there whole, rather than a cut file.
TEST_F(FileHelperTest, aFailedWriteLeavesTheOldTextWhole) {
    const FileInfoPtr file = entry(QStringLiteral("kept.sql"));
    FileManager::writeToTextFile(file, QStringLiteral("SELECT 1"));
    // That is 1,048,576 characters of one byte each, sixteen times the limit of 65,536 bytes set
    // below, so the write is bound to break off.
    const QString longer(1 << 20, QLatin1Char('x'));

    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    small.rlim_cur = 64 * 1024;
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // call fail with an error that the manager can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool threw = false;
    try {
        FileManager::writeToTextFile(file, longer);
    } catch (const PLNException& error) {
        threw = true;
        EXPECT_TRUE(error.reason().contains(QStringLiteral("kept.sql")));
    }
    // The limit holds for every file the process writes, so it is lifted before the remaining
    // checks run.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(threw);
    EXPECT_EQ(FileManager::readtTextFile(file), QStringLiteral("SELECT 1"));
    // With kept.sql as the only file, no half-written temporary file has stayed behind either.
    EXPECT_EQ(QDir(FileManager::documentsDirectory()).entryList(QDir::Files),
              QStringList{QStringLiteral("kept.sql")});
}

TEST_F(FileHelperTest, readingDetectsTheEncoding) {
    const QString documents = FileManager::documentsDirectory();
    // The same word is stored in three ways. In the first, a lone 0xe9 at the end is not valid
    // UTF-8, so the text has to be read as Latin-1. The other two begin with a byte order mark.
    // The second literal is split because the letters c and a would otherwise be read as further
    // digits of the hex escape. The third needs its length, 2 + 4 * 2 = 10, since it contains zero
    // bytes.
    const std::pair<const char*, QByteArray> files[] = {
        {"latin1.txt", QByteArray("caf\xe9")},
        {"utf8bom.txt", QByteArray("\xef\xbb\xbf"
                                   "caf\xc3\xa9")},
        {"utf16.txt", QByteArray("\xff\xfe"
                                 "c\0a\0f\0\xe9\0",
                                 10)},
    };
    for (const auto& [name, bytes] : files) {
        writeBytes(documents + "/" + name, bytes);
        EXPECT_EQ(FileManager::readtTextFile(entry(QString::fromLatin1(name))), QStringLiteral("café"))
            << name;
    }
}

TEST_F(FileHelperTest, failuresOfTheFileSystemAreThrown) {
    EXPECT_THROW(FileManager::readtTextFile(entry(QStringLiteral("missing.txt"))), PLNException);
    const FileInfoPtr missingFolder = entry(QStringLiteral("nowhere"));
    // With a path set, the folder record looks complete, so it is the disk that refuses and not a
    // check of the record.
    missingFolder->fullName = FileManager::documentsDirectory() + "/nowhere";
    EXPECT_THROW(FileManager::getChilds(missingFolder), PLNException);
    EXPECT_THROW(
        FileManager::writeToTextFile(entry(QStringLiteral("f.txt"), missingFolder), QStringLiteral("x")),
        PLNException);
    // EXPECT_THROW above shows only the type, so the read is repeated to look at the name and
    // reason, which must mention the file.
    try {
        FileManager::readtTextFile(entry(QStringLiteral("missing.txt")));
    } catch (const PLNException& error) {
        EXPECT_EQ(error.name(), QStringLiteral("PLNException"));
        EXPECT_TRUE(error.reason().contains(QStringLiteral("missing.txt")));
    }
}

// A named pipe, a device or a folder at the name is no text file: reading it is refused at once and says
// what stands there, rather than holding the screen until something writes to the pipe, or reading a device
// that never ends.
TEST_F(FileHelperTest, readingRefusesAtOnceWhatIsNoRegularFile) {
    const QString documents = FileManager::documentsDirectory();
    // mkfifo and open take bytes, so the path is encoded the way Qt encodes file names.
    const QByteArray pipe = QFile::encodeName(documents + "/pipe.sql");
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);
    // The device is reached through a link, so the check has to judge what the link leads to.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), documents + "/device.sql"));
    ASSERT_TRUE(QDir(documents).mkdir(QStringLiteral("folder.sql")));
    // Should a read wait on the pipe after all, a writer comes in the end, so the test ends and fails.
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    // If a read does hang, this thread frees it after 30 seconds: opening the pipe for writing
    // lets the waiting reader continue, and closing it again gives the reader the end of the file.
    std::thread writer([&] {
        std::unique_lock lock(mutex);
        // The wait ends early once done is set. Since the condition is tested first, a finish that
        // comes before the thread starts waiting is not missed.
        if (!condition.wait_for(lock, std::chrono::seconds(30), [&] { return done; })) {
            // Without O_NONBLOCK the open would itself wait for a reader. With it, the call fails
            // at once when nobody reads, so join() below cannot hang.
            const int handle = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
            if (handle >= 0)
                ::close(handle);
        }
    });
    const struct {
        const char* name;
        const char* told;
    } cases[] = {
        {"pipe.sql", "named pipe"},
        {"device.sql", "device"},
        {"folder.sql", "directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stays empty when nothing is thrown, which makes the check below fail for that file.
        QString reason;
        try {
            FileManager::readtTextFile(entry(QString::fromLatin1(c.name)));
        } catch (const PLNException& error) {
            reason = error.reason();
        }
        // An expectation rather than an assertion, because leaving the test here would skip
        // join(), and destroying a thread that can still be joined ends the program.
        EXPECT_TRUE(reason.contains(QString::fromLatin1(c.name)) &&
                    reason.contains(QString::fromLatin1(c.told), Qt::CaseInsensitive))
            << reason.toStdString();
    }
    {
        // The flag is set under the mutex that the waiting thread holds while testing it, and the
        // block frees the mutex before the thread is woken.
        const std::lock_guard lock(mutex);
        done = true;
    }
    condition.notify_all();
    // The thread uses local variables of this test by reference, so it has to end before they go
    // out of scope.
    writer.join();
}

TEST_F(FileHelperTest, createsNamedFoldersOnlyOnce) {
    const QString path = FileManager::createDirectoryName(QStringLiteral("exports"));
    EXPECT_EQ(path, FileManager::documentsDirectory() + "/exports");
    EXPECT_TRUE(QFileInfo(path).isDir());
    // Unlike createDirectory, asking again for an existing folder succeeds quietly and gives the
    // same path.
    EXPECT_EQ(FileManager::createDirectoryName(QStringLiteral("exports")), path);

    // A plain file occupies the name, so no folder can stand there and the answer is a null
    // string.
    writeBytes(FileManager::documentsDirectory() + "/plain", "x");
    EXPECT_TRUE(FileManager::createDirectoryName(QStringLiteral("plain")).isNull());
}

TEST_F(FileHelperTest, writesLogFilesIntoTheLogsFolder) {
    // The logs folder does not exist beforehand, so the call has to create it too.
    const QString path = FileManager::writeLogFile(QStringLiteral("crash"), QStringLiteral("trace ü"));
    ASSERT_FALSE(path.isNull());
    const QFileInfo info(path);
    EXPECT_EQ(info.absolutePath(), FileManager::documentsDirectory() + "/logs");
    // The given name is only the start of the file name: an underscore follows it, and the
    // extension is added by the manager.
    EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("crash_")));
    EXPECT_TRUE(info.fileName().endsWith(QStringLiteral(".txt")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes are decoded here without the manager's encoding detection, which proves that the
    // log is written as UTF-8.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("trace ü"));
}

} // namespace
