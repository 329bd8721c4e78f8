/*
 * Creates folders and files that only their owner can use, and strips group and other access from
 * existing paths. Both creating calls ask for the narrow mode at creation, then set it again. They
 * return true when the right kind of thing already exists, and otherwise put the reason in the
 * optional error text.
 */
#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

} // namespace

bool PrivateFiles::makePath(const QString& path, QString* error) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The missing folders, innermost first.
    QStringList missing;
    // With only /a present, /a/b/c yields /a/b, then /a/b/c, so each mkdir finds its parent. A
    // dangling link counts as not existing, hence the separate check that stops there.
    for (QString folder = absolute; !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink();) {
        missing.prepend(folder);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    for (const QString& folder : std::as_const(missing)) {
        const QByteArray native = QFile::encodeName(folder);
        // Made owner-only from the start, so no other user can open it for a moment.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
            setError(error, QStringLiteral("%1: %2").arg(folder, systemError()));
            return false;
        }
        // The umask may have taken owner bits too.
        QFile::setPermissions(folder, folderPermissions());
    }
    if (!QFileInfo(absolute).isDir()) {
        setError(error, QStringLiteral("%1: not a folder").arg(absolute));
        return false;
    }
    return true;
}

// An existing regular file is success, with its contents and mode untouched.
bool PrivateFiles::createFile(const QString& path, QString* error) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
        return true;
    }
    // Saved at once, because the QFileInfo check below may overwrite errno.
    const int openError = errno;
    if (openError == EEXIST && QFileInfo(path).isFile())
        return true;
    setError(error, QStringLiteral("%1: %2").arg(
                        path, openError == EEXIST ? QStringLiteral("not a file")
                                                  : QString::fromLocal8Bit(std::strerror(openError))));
    return false;
}

bool PrivateFiles::restrictToOwner(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions current = info.permissions();
    if (!(current & others))
        return true;
    // Masking only removes bits: 0644 becomes 0600 and 0550 becomes 0500, so a read-only file
    // stays read-only.
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    return QFile::setPermissions(path, current & owner);
}
