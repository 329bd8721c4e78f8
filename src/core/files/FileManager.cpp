/*
 * Does the file work below the documents folder: listing, creating, removing, reading and writing
 * entries, and wording where a decoded text differs from its bytes. Methods that act on a named
 * entry build its path with pathOf from the parent's fullName and the name, so an outdated
 * fullName in the entry itself does no harm. Their failures leave through fail as a PLNException,
 * while createDirectoryName and writeLogFile answer a bad name or an unusable folder with a null
 * text. The state shared between calls is the information handler, guarded by a mutex.
 */
#include "core/files/FileManager.h"

#include "core/app/AppFolders.h"
#include "core/errors/PLNException.h"
#include "core/helpers/DateHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AtomicFile.h"
#include "platform/FileWriting.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex handlerMutex;
FileManager::InformationHandler informationHandler;

// Being noreturn, it lets callers check and carry on without a return: pathOf uses info right
// after its null check.
[[noreturn]] void fail(const QString& reason) {
    throw PLNException(reason);
}

// exists() follows links and is false for a link whose target is gone; the second test makes such
// a link count as taking the name.
bool somethingAt(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

void FileManager::setInformationHandler(InformationHandler handler) {
    QMutexLocker lock(&handlerMutex);
    informationHandler = std::move(handler);
}

void FileManager::showInformation(const QString& message) {
    InformationHandler handler;
    {
        // The handler is copied under the lock and called after its release, because the mutex is
        // not recursive: a handler that called setInformationHandler would otherwise block
        // forever.
        QMutexLocker lock(&handlerMutex);
        handler = informationHandler;
    }
    if (handler)
        handler(message);
    else
        qInfo().noquote() << message;
}

bool FileManager::isValidEntryName(const QString& name) {
    // "." and ".." are refused only as whole names, so "..a" passes. A slash would reach into
    // another folder, and a zero character would end the path early in system calls.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString FileManager::pathOf(const FileInfoPtr& info) {
    if (!info)
        fail(LocalizedStrings::getLocalizedString(QStringLiteral("No file was given.")));
    if (!isValidEntryName(info->name))
        fail(LocalizedStrings::getMessageWithFormat(
            QStringLiteral("\"%@\" is not a valid file or folder name."), info->name));
    // An entry without a parent stops here, so the home entry from getHomeDirectory can be listed
    // but not removed or written through this path.
    if (!info->parent || info->parent->fullName.isEmpty())
        fail(LocalizedStrings::getMessageWithFormat(QStringLiteral("The folder of \"%@\" is not known."),
                                                    info->name));
    return info->parent->fullName + QLatin1Char('/') + info->name;
}

QString FileManager::documentsDirectory() {
    return AppFolders::documentsPath();
}

FileInfoPtr FileManager::getHomeDirectory() {
    auto home = std::make_shared<FileInfo>();
    home->name = QStringLiteral("Documents");
    home->fullName = documentsDirectory();
    home->isDir = true;
    return home;
}

QList<FileInfoPtr> FileManager::getChilds(const FileInfoPtr& folder) {
    if (!folder || folder->fullName.isEmpty())
        fail(LocalizedStrings::getLocalizedString(QStringLiteral("No folder was given.")));
    const QFileInfo folderInfo(folder->fullName);
    if (!folderInfo.isDir())
        fail(LocalizedStrings::getMessageWithFormat(QStringLiteral("The folder \"%@\" does not exist."),
                                                    folder->fullName));
    // Listing needs the read right and reaching the entries needs the execute right. Without this
    // check a closed folder would look like an empty one, since entryInfoList reports no error.
    if (!folderInfo.isReadable() || !folderInfo.isExecutable())
        fail(LocalizedStrings::getMessageWithFormat(QStringLiteral("The folder \"%@\" could not be opened."),
                                                    folder->fullName));
    const QDir dir(folder->fullName);
    // Hidden adds dot files; System adds pipes, devices and links whose target is gone. The order
    // is whatever the file system gives, so callers must sort.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    QList<FileInfoPtr> children;
    children.reserve(entries.size());
    for (const QFileInfo& entry : entries) {
        auto child = std::make_shared<FileInfo>();
        child->name = entry.fileName();
        // Each child shares ownership of the folder, which therefore lives as long as any child is
        // held.
        child->parent = folder;
        child->fullName = folder->fullName + QLatin1Char('/') + child->name;
        // isDir follows links, so a link to a folder is listed as a folder, though removeFileInfo
        // deletes just the link.
        child->isDir = entry.isDir();
        children.append(child);
    }
    return children;
}

QList<FileInfoPtr> FileManager::getHomeDirectoryContents() {
    return getChilds(getHomeDirectory());
}

bool FileManager::createDirectory(const FileInfoPtr& info) {
    const QString path = pathOf(info);
    // Set before the checks below, so fullName is filled in even when the answer is false.
    info->fullName = path;
    if (somethingAt(path)) {
        showInformation(LocalizedStrings::FolderExists());
        return false;
    }
    // mkdir makes one level only; a missing parent folder ends in the exception.
    if (!QDir().mkdir(path))
        fail(LocalizedStrings::getMessageWithFormat(QStringLiteral("The folder \"%@\" could not be created."),
                                                    info->name));
    return true;
}

QString FileManager::createDirectoryName(const QString& name) {
    if (!isValidEntryName(name))
        return {};
    const QString path = documentsDirectory() + QLatin1Char('/') + name;
    if (QFileInfo(path).isDir())
        return path;
    // Whatever is found here is not a folder, so the name is taken and the answer is null.
    if (somethingAt(path) || !QDir().mkdir(path))
        return {};
    return path;
}

bool FileManager::isFileExists(const FileInfoPtr& info) {
    return somethingAt(pathOf(info));
}

void FileManager::removeFileInfo(const FileInfoPtr& info) {
    const QString path = pathOf(info);
    info->fullName = path;
    const QFileInfo entry(path);
    // An entry that is already gone counts as removed.
    if (!entry.exists() && !entry.isSymLink())
        return;
    // A link is removed itself, never what it points to.
    const bool removed =
        entry.isDir() && !entry.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    // removeRecursively keeps going past what it cannot delete, so part of the folder may be gone
    // when this is thrown.
    if (!removed)
        fail(LocalizedStrings::getMessageWithFormat(QStringLiteral("\"%@\" could not be removed."),
                                                    info->name));
}

// Written whole or not at all: a failed write leaves the file that was there as it was.
void FileManager::writeToTextFile(const FileInfoPtr& info, const QString& content) {
    const QString path = pathOf(info);
    // The bytes are UTF-8 whatever encoding the file was read in, and no byte order mark is added.
    const ErrorInfo error = AtomicFile::write(path, content.toUtf8());
    // The platform's description already names the file and says why.
    if (!error.isNull())
        fail(error.description);
}

QString FileManager::readtTextFile(const FileInfoPtr& info) {
    // Drops the encoding and the marks; a caller that may save over the file needs
    // readTextFileDecoded to warn the user.
    return readTextFileDecoded(info).text;
}

TextFileDecoding::DecodedText FileManager::readTextFileDecoded(const FileInfoPtr& info) {
    const QString path = pathOf(info);
    // Throws through fail, so an open handle must be closed before the call.
    const auto cannotRead = [&info](const QString& why) {
        fail(LocalizedStrings::getMessageWithFormat(QStringLiteral("The file \"%@\" could not be read: %@"),
                                                    info->name, why));
    };
    // Opened without waiting and read only when it is a regular file: a named pipe would hold the screen
    // until something wrote to it, and a device may give bytes without end.
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        cannotRead(FileWriting::systemReason(errno));
    struct stat entry {};
    // Asks about the open handle, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile. errno is kept at once because close may change it.
    const int statError = ::fstat(handle, &entry) == 0 ? 0 : errno;
    if (statError || !S_ISREG(entry.st_mode)) {
        ::close(handle);
        // Opening a folder read-only succeeds, so folders are turned away here with their own
        // reason.
        cannotRead(statError                ? FileWriting::systemReason(statError)
                   : S_ISDIR(entry.st_mode) ? FileWriting::systemReason(EISDIR)
                                            : FileWriting::specialKind(entry.st_mode));
    }
    QFile file;
    // On success the QFile owns the handle and closes it even when an exception leaves the method;
    // on failure it is still ours to close.
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        cannotRead(file.errorString());
    }
    const QByteArray data = file.readAll();
    // readAll returns what it got before an error, so only this check tells a broken read from a
    // short file.
    if (file.error() != QFileDevice::NoError)
        fail(LocalizedStrings::getMessageWithFormat(QStringLiteral("The file \"%@\" could not be read: %@"),
                                                    info->name, file.errorString()));
    return TextFileDecoding::decode(data);
}

namespace {

QString markedBytesText(const QByteArray& bytes) {
    QStringList each;
    // The uchar cast keeps bytes from 0x80 up from turning negative, and padding gives two digits:
    // the bytes E2 and 05 become "0xE2 0x05".
    for (const char byte : bytes)
        each << QStringLiteral("0x") +
                    QString::number(uchar(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper();
    return each.join(QLatin1Char(' '));
}

QString describeReadingMark(const TextFileDecoding::Mark& mark) {
    using TextFileDecoding::MarkKind;
    const QString offset = QString::number(mark.offset);
    switch (mark.kind) {
    case MarkKind::LoneSurrogate:
        return LocalizedStrings::getMessageWithFormat(
            QStringLiteral("half a surrogate pair (%@) at offset %@"), markedBytesText(mark.bytes), offset);
    case MarkKind::CutShort:
        return LocalizedStrings::getMessageWithFormat(
            QStringLiteral("an incomplete character (%@) at offset %@"), markedBytesText(mark.bytes), offset);
    case MarkKind::InvalidBytes:
        break;
    }
    return LocalizedStrings::getMessageWithFormat(mark.bytes.size() == 1
                                                      ? QStringLiteral("the byte %@ at offset %@")
                                                      : QStringLiteral("the bytes %@ at offset %@"),
                                                  markedBytesText(mark.bytes), offset);
}

} // namespace

QString FileManager::describeInexactReading(const QString& name,
                                            const TextFileDecoding::DecodedText& decoded) {
    if (decoded.isExact())
        return {};
    QStringList places;
    for (const TextFileDecoding::Mark& mark : decoded.marks)
        places << describeReadingMark(mark);
    QString where = places.join(QStringLiteral(", "));
    // marks holds at most KeptMarks (3) entries while markCount counts them all: with 5 marks,
    // three places are listed, followed by " and 2 more".
    if (decoded.markCount > decoded.marks.size())
        where += LocalizedStrings::getMessageWithFormat(
            QStringLiteral(" and %@ more"), QString::number(decoded.markCount - decoded.marks.size()));
    return LocalizedStrings::getMessageWithFormat(
        QStringLiteral("\"%@\" was read as %@, but some of it is no text in that encoding: %@. It is shown "
                       "as \uFFFD, and saving over the file writes that character in its place."),
        name, TextFileDecoding::encodingName(decoded.encoding), where);
}

QString FileManager::writeLogFile(const QString& name, const QString& content) {
    if (!isValidEntryName(name))
        return {};
    const QString folder = createDirectoryName(QStringLiteral("logs"));
    if (folder.isNull())
        return {};
    // Locale date texts may hold a slash, which cannot stand in a file name.
    QString stamp = DateHelper::getDateTimeString(QDateTime::currentDateTime());
    stamp.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Both values go in with one arg call, so a "%2" inside name is not replaced. A second log
    // with the same name and stamp replaces the first.
    const QString path = folder + QLatin1Char('/') + QStringLiteral("%1_%2.txt").arg(name, stamp);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content.toUtf8());
        // The content reaches the path only here, and a failed write makes commit fail too. The
        // path is returned either way, so it does not prove that the file exists.
        file.commit();
    }
    return path;
}
