#include "platform/AtomicFile.h"

#include "platform/FileWriting.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

std::atomic<BeforeReplaceHook> beforeReplaceHook{nullptr};

ErrorInfo failure(const QString& path, int code, const QString& reason) {
    return ErrorInfo{QLatin1String(kDomain), code,
                     QCoreApplication::translate("AtomicFile", "The file \"%1\" could not be saved: %2.")
                         .arg(QFileInfo(path).fileName(), reason)};
}

ErrorInfo systemFailure(const QString& path, int error) {
    return failure(path, error, FileWriting::systemReason(error));
}

// A file system that cannot sync (a pipe, some virtual ones) says so; that is no failure of the data.
bool syncedOrUnsyncable(int handle, int* error) {
    if (::fsync(handle) == 0)
        return true;
    *error = errno;
    return *error == EINVAL || *error == ENOTSUP || *error == ENOSYS;
}

int writeAll(int handle, const QByteArray& data) {
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t step = ::write(handle, data.constData() + written, size_t(data.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return step < 0 ? errno : ENOSPC;
        written += qsizetype(step);
    }
    return 0;
}

// The file a save lands in. A link, or a chain of them, is written through to the file it finally names,
// as an editor saving over it would, each relative link read from the folder that holds it, as the
// system reads it; the links stay links. A path that names nothing yet is the new file itself. A link
// that ends nowhere or loops is refused: writing would make a file the user never named.
int finalPath(const QByteArray& path, QByteArray* target) {
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0) {
        // A name too long, or a folder on the way that is none or may not be searched, fails the write
        // too; only a name not there yet, in a folder that is, is the new file.
        const int error = errno;
        *target = path;
        if (error != ENOENT)
            return error;
        const qsizetype slash = path.lastIndexOf('/');
        struct stat folder {};
        if (slash > 0 && ::stat(path.left(slash).constData(), &folder) != 0)
            return errno;
        return 0;
    }
    if (!S_ISLNK(entry.st_mode)) {
        *target = path;
        return 0;
    }
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return errno;
    *target = QByteArray(resolved);
    ::free(resolved);
    return 0;
}

// The final file, or what refuses the write before a byte of it is written: a link that ends nowhere or
// loops, a folder, something that is not a regular file, or a file that may not be written, which is not
// replaced behind its back.
ErrorInfo finalTarget(const QString& path, QByteArray* target) {
    if (const int error = finalPath(QFile::encodeName(path), target))
        return systemFailure(path, error);
    struct stat existing {};
    if (::stat(target->constData(), &existing) != 0)
        return {};
    if (S_ISDIR(existing.st_mode))
        return systemFailure(path, EISDIR);
    if (!S_ISREG(existing.st_mode))
        // A rename would put a regular file in the place of the pipe, device or socket that was there.
        return failure(path, EINVAL, FileWriting::specialKind(existing.st_mode));
    return ::access(target->constData(), W_OK) == 0 ? ErrorInfo{} : systemFailure(path, errno);
}

} // namespace

void setBeforeReplaceHookForTesting(BeforeReplaceHook hook) {
    beforeReplaceHook.store(hook);
}

ErrorInfo refusal(const QString& path) {
    QByteArray target;
    return finalTarget(path, &target);
}

// The new contents go into a short temporary name beside the file and replace it by one rename: the
// temporary name stays within the file system's name limit whatever the file's own name is.
ErrorInfo write(const QString& path, const QByteArray& data) {
    QByteArray targetName;
    if (ErrorInfo refused = finalTarget(path, &targetName); !refused.isNull())
        return refused;
    // Beside the final file, in the folder that really holds it.
    const qsizetype slash = targetName.lastIndexOf('/');
    const QByteArray folder = slash < 0    ? QByteArray(".")
                              : slash == 0 ? QByteArray("/")
                                           : targetName.left(slash);
    QByteArray temporary;
    int handle = -1;
    // A name of its own each time: created exclusively, and with the mode the umask leaves.
    for (int attempt = 0; handle < 0 && attempt < 100; ++attempt) {
        temporary = folder + "/.pln-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        handle = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle < 0 && errno != EEXIST)
            return systemFailure(path, errno);
    }
    if (handle < 0)
        return systemFailure(path, EEXIST);
    // An existing file keeps its permissions.
    struct stat existing {};
    if (::stat(targetName.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(handle, existing.st_mode & 07777);
    int error = writeAll(handle, data);
    // Data the disk did not take must not replace the old file.
    int syncError = 0;
    if (!error && !syncedOrUnsyncable(handle, &syncError))
        error = syncError;
    if (::close(handle) != 0 && !error)
        error = errno;
    if (const BeforeReplaceHook hook = beforeReplaceHook.load(); hook && !error)
        hook(targetName);
    // The path may have become a pipe or a socket, or a link elsewhere, while the data was written: what
    // stands there is looked at again right before the rename, which would put a file in its place.
    if (!error) {
        if (ErrorInfo refused = finalTarget(path, &targetName); !refused.isNull()) {
            ::unlink(temporary.constData());
            return refused;
        }
    }
    if (!error && ::rename(temporary.constData(), targetName.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temporary.constData());
        return systemFailure(path, error);
    }
    // The rename itself is kept only once the folder is synced; a folder that cannot be is no failure.
    const int folderHandle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderHandle >= 0) {
        ::fsync(folderHandle);
        ::close(folderHandle);
    }
    return {};
}

} // namespace AtomicFile
