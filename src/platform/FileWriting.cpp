/*
 * Pushes bytes out through a Qt device and turns failures into sentences a user can read. Each
 * function stands alone and keeps no state, so reason() has to be asked while the file still holds
 * the error of the failed operation.
 */
#include "platform/FileWriting.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace FileWriting {

bool writeAll(QIODevice& device, QByteArrayView bytes) {
    // Empty input never enters the loop and counts as written. With 10 bytes of which the device
    // takes 6, the next write offers the remaining 4.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const qint64 step = device.write(bytes.data() + written, bytes.size() - written);
        // Zero has to stop the loop as well as -1: a device that takes nothing would keep it
        // turning forever.
        if (step <= 0)
            return false;
        written += qsizetype(step);
    }
    return true;
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString specialKind(unsigned mode) {
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("AtomicFile", "It is a named pipe, not a regular file");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("AtomicFile", "It is a socket, not a regular file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("AtomicFile", "It is a device, not a regular file");
    return QCoreApplication::translate("AtomicFile", "It is not a regular file");
}

QString reason(const QFileDevice& file) {
    const QString told = file.errorString();
    // Qt's text for an error it was given no reason for.
    if (!told.isEmpty() && told != QLatin1String("Unknown error"))
        return told;
    switch (file.error()) {
    case QFileDevice::OpenError:
        return QCoreApplication::translate("FileWriting", "it could not be opened");
    case QFileDevice::RenameError:
        return QCoreApplication::translate("FileWriting", "it could not take the place of the old file");
    // Borrows the system's wording for a refused permission, whatever errno holds by now.
    case QFileDevice::PermissionsError:
        return systemReason(EACCES);
    default:
        return QCoreApplication::translate("FileWriting", "not all of it could be written");
    }
}

} // namespace FileWriting
