#include "platform/AtomicFile.h"

#include "platform/FileWriting.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

namespace AtomicFile {

namespace {

ErrorInfo failure(const QString& path, int code, const QString& reason) {
    return ErrorInfo{QLatin1String(kDomain), code,
                     QCoreApplication::translate("AtomicFile", "The file \"%1\" could not be saved: %2.")
                         .arg(QFileInfo(path).fileName(), reason)};
}

ErrorInfo failure(const QString& path, const QSaveFile& file) {
    return failure(path, int(file.error()), FileWriting::reason(file));
}

// A file system that cannot sync (a pipe, some virtual ones) says so; that is no failure of the data.
bool syncedOrUnsyncable(int handle, int* error) {
    if (::fsync(handle) == 0)
        return true;
    *error = errno;
    return *error == EINVAL || *error == ENOTSUP || *error == ENOSYS;
}

} // namespace

ErrorInfo write(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // Unbuffered, so the write that meets a full disk is the one that fails. Buffered, a small file's only
    // write happens inside commit(), and Qt 6.4's commit() then reports success over the cut file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(path, file);
    if (!FileWriting::writeAll(file, data) || !file.flush()) {
        const ErrorInfo error = failure(path, file);
        file.cancelWriting();
        return error;
    }
    // commit() syncs but ignores the answer: data the disk did not take must not replace the old file.
    int syncError = 0;
    if (!syncedOrUnsyncable(file.handle(), &syncError)) {
        file.cancelWriting();
        return failure(path, QFileDevice::WriteError, FileWriting::systemReason(syncError));
    }
    if (!file.commit())
        return failure(path, file);
    return {};
}

} // namespace AtomicFile
