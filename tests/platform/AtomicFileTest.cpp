#include "platform/AtomicFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A write the disk stops short fails, names the file and the system's reason, and leaves the earlier file
// and nothing else. The small case is the one a buffered write hid: its only write happened in commit().
TEST(AtomicFileTest, aWriteCutShortFailsWithItsReasonAndKeepsTheEarlierFile) {
    const struct {
        const char* name;
        qsizetype size;
        rlim_t limit;
    } cases[] = {
        {"under the write buffer", 3000, 1024},
        {"over the write buffer", 100 * 1024, 64 * 1024},
        {"nothing fits", 2000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("Services.csv"));
        ASSERT_TRUE(AtomicFile::write(path, "the earlier export").isNull());
        ErrorInfo error;
        {
            const FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.applied());
            error = AtomicFile::write(path, QByteArray(c.size, 'n'));
        }
        EXPECT_FALSE(error.isNull());
        EXPECT_EQ(error.description,
                  QStringLiteral("The file \"Services.csv\" could not be saved: File too large."));
        EXPECT_EQ(contents(path), QByteArray("the earlier export"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Services.csv")});

        // Without the limit the same write goes through.
        EXPECT_TRUE(AtomicFile::write(path, QByteArray(c.size, 'n')).isNull());
        EXPECT_EQ(contents(path), QByteArray(c.size, 'n'));
    }
}

TEST(AtomicFileTest, aFileThatCannotBeMadeNamesItselfAndWhy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ErrorInfo error = AtomicFile::write(folder.filePath(QStringLiteral("none/Services.xls")), "x");
    EXPECT_EQ(error.domain, QLatin1String(AtomicFile::kDomain));
    EXPECT_EQ(error.description,
              QStringLiteral("The file \"Services.xls\" could not be saved: No such file or directory."));
}

// Names up to the file system's limit save over an earlier file; the temporary beside it must not pass
// that limit. One byte more fails, saying why and naming the file but not the folder it is in.
TEST(AtomicFileTest, namesUpToTheLimitSaveOverAnEarlierFileAndALongerOneSaysWhy) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const int length : {249, 252, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, QLatin1Char('q')) + QStringLiteral(".sql");
        const QString path = folder.filePath(name);
        ASSERT_TRUE(AtomicFile::write(path, "SELECT 1").isNull());
        const ErrorInfo error = AtomicFile::write(path, "SELECT 2");
        EXPECT_TRUE(error.isNull()) << error.description.toStdString();
        EXPECT_EQ(contents(path), QByteArray("SELECT 2"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QFile::remove(path);
    }
    const QString tooLong = QString(252, QLatin1Char('q')) + QStringLiteral(".sql");
    const ErrorInfo error = AtomicFile::write(folder.filePath(tooLong), "SELECT 3");
    EXPECT_EQ(error.description,
              QStringLiteral("The file \"%1\" could not be saved: File name too long.").arg(tooLong));
    // Told alike before the write, so a dialog can keep the name for mending.
    EXPECT_EQ(AtomicFile::refusal(folder.filePath(tooLong)).description, error.description);
    EXPECT_FALSE(error.description.contains(folder.path()));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Saving over a file keeps its permissions, and writes through a link to the file it names.
TEST(AtomicFileTest, anEarlierFileKeepsItsPermissionsAndALinkKeepsPointingAtIt) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("report.sql"));
    ASSERT_TRUE(AtomicFile::write(path, "first").isNull());
    const QFileDevice::Permissions chosen =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, chosen));
    const QString link = folder.filePath(QStringLiteral("link.sql"));
    ASSERT_TRUE(QFile::link(path, link));

    ASSERT_TRUE(AtomicFile::write(link, "second").isNull());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(path), QByteArray("second"));
    EXPECT_EQ(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), chosen);
}

// Makes a symbolic link holding exactly the given text, relative or not.
bool symlinkTo(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

std::string linkText(const QString& link) {
    char text[4096];
    const ssize_t length = ::readlink(QFile::encodeName(link).constData(), text, sizeof text);
    return length < 0 ? std::string("<no link>") : std::string(text, size_t(length));
}

// Every entry below the folder, links named as links, so a stray file or a left temporary shows.
std::string entriesBelow(const QString& root) {
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found << QDir(root).relativeFilePath(path) +
                     (QFileInfo(path).isSymLink() ? QStringLiteral("@") : QString());
    }
    found.sort();
    return found.join(QLatin1Char(' ')).toStdString();
}

// A save through a link, or a chain of them, lands in the file the chain finally names, relative links
// read from the folder that holds each of them as the system reads them, even inside a linked folder. The
// links stay as they were, the final file keeps its permissions, and nothing else is left behind.
TEST(AtomicFileTest, aChainOfLinksIsWrittenThroughToTheFinalFile) {
    struct Link {
        const char* path;
        const char* target;
    };
    const struct {
        const char* name;
        std::vector<Link> links;
        const char* saved;
    } cases[] = {
        {"two relative links", {{"chain.sql", "link.sql"}, {"link.sql", "real.sql"}}, "chain.sql"},
        {"three links, absolute and relative, across folders",
         {{"a/chain.sql", "../b/link.sql"}, {"b/link.sql", "@/c/hop.sql"}, {"c/hop.sql", "../real.sql"}},
         "a/chain.sql"},
        // "linked" names c/deep: ".." seen from inside it is c, not the folder "linked" stands in.
        {"a relative link inside a linked folder",
         {{"linked", "c/deep"}, {"c/deep/file.sql", "../hop.sql"}, {"c/hop.sql", "../real.sql"}},
         "linked/file.sql"},
        {"a linked folder on the way to a link",
         {{"linked", "b"}, {"b/link.sql", "../real.sql"}, {"c/chain.sql", "../linked/link.sql"}},
         "c/chain.sql"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString root = folder.path();
        for (const char* sub : {"a", "b", "c/deep"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(sub)));
        const QString real = root + QStringLiteral("/real.sql");
        ASSERT_TRUE(AtomicFile::write(real, "old text").isNull());
        const QFileDevice::Permissions chosen =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        ASSERT_TRUE(QFile::setPermissions(real, chosen));
        for (const Link& link : c.links) {
            const QString target = QString::fromLatin1(link.target).replace(QLatin1Char('@'), root);
            ASSERT_TRUE(symlinkTo(target, root + QLatin1Char('/') + QLatin1String(link.path))) << link.path;
        }
        const std::string before = entriesBelow(root);
        const QString saved = root + QLatin1Char('/') + QLatin1String(c.saved);

        EXPECT_TRUE(AtomicFile::refusal(saved).isNull());
        const ErrorInfo error = AtomicFile::write(saved, "new text");
        EXPECT_TRUE(error.isNull()) << error.description.toStdString();
        EXPECT_EQ(contents(real), QByteArray("new text"));
        EXPECT_EQ(QFile::permissions(real) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), chosen);
        EXPECT_EQ(entriesBelow(root), before);
        for (const Link& link : c.links) {
            EXPECT_EQ(linkText(root + QLatin1Char('/') + QLatin1String(link.path)),
                      QString::fromLatin1(link.target).replace(QLatin1Char('@'), root).toStdString());
        }
    }
}

// A link or chain that ends nowhere, a loop, and a link to a folder are refused with the system's reason
// and the name the save was given; nothing is made, the links stay, and the refusal is told alike before
// the write.
TEST(AtomicFileTest, aDanglingOrLoopingChainOrAFolderIsRefusedWithItsReason) {
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;
        const char* saved;
        const char* reason;
    } cases[] = {
        {"a link to nothing", {{"link.sql", "missing.sql"}}, "link.sql", "No such file or directory"},
        {"a chain ending nowhere",
         {{"chain.sql", "link.sql"}, {"link.sql", "gone/missing.sql"}},
         "chain.sql",
         "No such file or directory"},
        {"a loop", {{"a.sql", "b.sql"}, {"b.sql", "a.sql"}}, "a.sql", "Too many levels of symbolic links"},
        {"a link to itself", {{"self.sql", "self.sql"}}, "self.sql", "Too many levels of symbolic links"},
        {"a link to a folder", {{"dir.sql", "folder"}}, "dir.sql", "Is a directory"},
        {"a folder", {}, "folder", "Is a directory"},
        {"a loop on the way", {{"round", "round"}}, "round/x.sql", "Too many levels of symbolic links"},
        {"a link to nothing on the way", {{"gone", "missing"}}, "gone/x.sql", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString root = folder.path();
        ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("folder")));
        for (const auto& [path, target] : c.links)
            ASSERT_TRUE(symlinkTo(QLatin1String(target), root + QLatin1Char('/') + QLatin1String(path)));
        const std::string before = entriesBelow(root);
        const QString saved = root + QLatin1Char('/') + QLatin1String(c.saved);
        const QString told = QStringLiteral("The file \"%1\" could not be saved: %2.")
                                 .arg(QFileInfo(saved).fileName(), QLatin1String(c.reason));

        EXPECT_EQ(AtomicFile::refusal(saved).description.toStdString(), told.toStdString());
        const ErrorInfo error = AtomicFile::write(saved, "new text");
        EXPECT_EQ(error.domain, QLatin1String(AtomicFile::kDomain));
        EXPECT_EQ(error.description.toStdString(), told.toStdString());
        EXPECT_EQ(entriesBelow(root), before);
        for (const auto& [path, target] : c.links)
            EXPECT_EQ(linkText(root + QLatin1Char('/') + QLatin1String(path)), target);
    }
}

// A named pipe, a socket or a device, named directly or through a link, is refused before a byte is
// written: a rename would have put a regular file in its place and told the user it was saved.
TEST(AtomicFileTest, aPipeASocketOrADeviceIsRefusedWithWhatItIs) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString root = folder.path();
    const QByteArray pipe = QFile::encodeName(root + QStringLiteral("/pipe.sql"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(root + QStringLiteral("/socket.sql"));
    ASSERT_LT(size_t(socketPath.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_TRUE(symlinkTo(QStringLiteral("pipe.sql"), root + QStringLiteral("/to-pipe.sql")));
    ASSERT_TRUE(symlinkTo(QStringLiteral("/dev/null"), root + QStringLiteral("/to-device.sql")));

    const struct {
        const char* saved;
        const char* reason;
    } cases[] = {
        {"pipe.sql", "It is a named pipe, not a regular file"},
        {"to-pipe.sql", "It is a named pipe, not a regular file"},
        {"socket.sql", "It is a socket, not a regular file"},
        {"to-device.sql", "It is a device, not a regular file"},
    };
    const std::string before = entriesBelow(root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        const QString saved = root + QLatin1Char('/') + QLatin1String(c.saved);
        const QString told = QStringLiteral("The file \"%1\" could not be saved: %2.")
                                 .arg(QLatin1String(c.saved), QLatin1String(c.reason));
        EXPECT_EQ(AtomicFile::refusal(saved).description.toStdString(), told.toStdString());
        EXPECT_EQ(AtomicFile::write(saved, "new text").description.toStdString(), told.toStdString());
        EXPECT_EQ(entriesBelow(root), before);
    }
    struct stat entry {};
    ASSERT_EQ(::lstat(pipe.constData(), &entry), 0);
    EXPECT_TRUE(S_ISFIFO(entry.st_mode));
    ASSERT_EQ(::lstat(socketPath.constData(), &entry), 0);
    EXPECT_TRUE(S_ISSOCK(entry.st_mode));
    ASSERT_EQ(::stat("/dev/null", &entry), 0);
    EXPECT_TRUE(S_ISCHR(entry.st_mode));
    ::close(listening);
}

// What the path turns into while the new contents are being written, by the hook before the rename.
enum class Swap { Pipe, Socket, LinkToDevice, Nothing };
Swap swapTo = Swap::Nothing;
int swappedSocket = -1;

void swapTarget(const QByteArray& finalPath) {
    if (swapTo == Swap::Nothing)
        return;
    ::unlink(finalPath.constData());
    switch (swapTo) {
    case Swap::Pipe:
        ::mkfifo(finalPath.constData(), 0600);
        break;
    case Swap::Socket: {
        swappedSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, finalPath.constData(),
                    std::min(size_t(finalPath.size()), sizeof(address.sun_path) - 1));
        ::bind(swappedSocket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        break;
    }
    case Swap::LinkToDevice:
        ::symlink("/dev/null", finalPath.constData());
        break;
    case Swap::Nothing:
        break;
    }
}

// A file that turns into a pipe, a socket or a link to a device while the save is being written is
// still refused: what stands there is looked at again before the rename would put a file in its place.
// It stays what it became, and no temporary is left.
TEST(AtomicFileTest, aTargetThatBecomesAPipeOrSocketDuringTheWriteIsStillRefused) {
    const struct {
        Swap swap;
        const char* reason;
        mode_t kind;
    } cases[] = {
        {Swap::Pipe, "It is a named pipe, not a regular file", S_IFIFO},
        {Swap::Socket, "It is a socket, not a regular file", S_IFSOCK},
        {Swap::LinkToDevice, "It is a device, not a regular file", S_IFLNK},
    };
    AtomicFile::setBeforeReplaceHookForTesting(swapTarget);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("report.sql"));
        swapTo = Swap::Nothing;
        ASSERT_TRUE(AtomicFile::write(path, "old text").isNull());
        swapTo = c.swap;
        const ErrorInfo error = AtomicFile::write(path, "new text");
        EXPECT_EQ(error.description.toStdString(),
                  QStringLiteral("The file \"report.sql\" could not be saved: %1.")
                      .arg(QLatin1String(c.reason))
                      .toStdString());
        struct stat entry {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &entry), 0);
        EXPECT_EQ(entry.st_mode & S_IFMT, c.kind);
        EXPECT_EQ(entriesBelow(folder.path()), std::string("report.sql") + (c.kind == S_IFLNK ? "@" : ""));
        if (swappedSocket >= 0)
            ::close(std::exchange(swappedSocket, -1));
    }
    // Left alone meanwhile, the same write goes through.
    swapTo = Swap::Nothing;
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("report.sql"));
    EXPECT_TRUE(AtomicFile::write(path, "new text").isNull());
    AtomicFile::setBeforeReplaceHookForTesting(nullptr);
    EXPECT_EQ(contents(path), QByteArray("new text"));
}

// The real thing: a small file system filled up but for 8 KB, where an earlier export is saved again
// larger, then the same file system read-only. Needs a mount namespace (unshare); where the machine allows
// none the test is skipped, and the size limit above covers the same road.
TEST(AtomicFileTest, onANearlyFullDiskASmallExportFailsAndTheEarlierOneStays) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        GTEST_SKIP() << "unshare is not installed";
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    const QString script = QStringLiteral(R"sh(
dir=$1; writer=$2
mount -t tmpfs -o size=64k tmpfs "$dir" || exit 77
"$writer" "$dir/Services.csv" 3000 g || exit 78
head -c 1048576 /dev/zero > "$dir/filler" 2>/dev/null
truncate -s -8192 "$dir/filler" || exit 78
"$writer" "$dir/Services.csv" 12000 n
echo "status $?"
echo "size $(wc -c < "$dir/Services.csv")"
echo "first $(head -c 1 "$dir/Services.csv")"
echo "files $(LC_ALL=C ls -A "$dir" | tr '\n' ' ')"
mount -o remount,ro "$dir" || exit 78
"$writer" "$dir/Services.csv" 10 r
echo "read-only status $?"
)sh");
    QProcess run;
    run.start(unshare,
              {QStringLiteral("--user"), QStringLiteral("--map-root-user"), QStringLiteral("--mount"),
               QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"), mountPoint.path(),
               QStringLiteral(PELLORIN_ATOMIC_FILE_WRITER)});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    if (!out.contains(QStringLiteral("status ")) && (run.exitCode() == 77 || run.exitCode() == 1))
        GTEST_SKIP() << "no small file system can be mounted here: " << err.toStdString();
    ASSERT_TRUE(out.contains(QStringLiteral("status "))) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(
        QStringLiteral("The file \"Services.csv\" could not be saved: No space left on device.\nstatus 1\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("size 3000\nfirst g\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("files Services.csv filler \n"))) << out.toStdString();
    // The same disk mounted read-only says so.
    EXPECT_TRUE(out.contains(QStringLiteral(
        "The file \"Services.csv\" could not be saved: Read-only file system.\nread-only status 1\n")))
        << out.toStdString();
}

} // namespace
