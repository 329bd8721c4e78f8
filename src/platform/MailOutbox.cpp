/*
 * Turns a draft into a message file and, for sending, hands that file to the desktop. Sending and
 * saving share one write step and differ in the folder and in what follows. A failure reaches the
 * caller as a null path or a Failed result, with error code 1 for the folder, 2 for the file and 3
 * for the opening. The replaceable opener is shared static state with no lock around it.
 */
#include "platform/MailOutbox.h"

#include "platform/FileWriting.h"
#include "platform/MimeMessage.h"
#include "platform/PrivateFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

namespace {

const QString errorDomain = QStringLiteral("MailOutbox");
// Sent messages stay while the mail program may still be reading them.
constexpr qint64 keepSentSeconds = 24 * 60 * 60;

MailOutbox::Opener& replacementOpener() {
    static MailOutbox::Opener opener;
    return opener;
}

QString tr(const char* text) {
    return QCoreApplication::translate("MailOutbox", text);
}

void setError(ErrorInfo* error, int code, const QString& description) {
    // Callers that don't need the reason may pass null.
    if (error)
        *error = ErrorInfo{errorDomain, code, description};
}

QString mailFolder(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QLatin1Char('/') + name;
}

// Goes by the time of last change and touches only .eml files directly in the folder. A folder
// that doesn't exist yet lists as empty, so the first send passes through here harmlessly.
void removeOldMessages(const QString& folder) {
    const QDateTime oldest = QDateTime::currentDateTime().addSecs(-keepSentSeconds);
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.eml")}, QDir::Files);
    for (const QFileInfo& file : files)
        if (file.lastModified() < oldest)
            QFile::remove(file.absoluteFilePath());
}

} // namespace

QString MailOutbox::outboxPath() {
    return mailFolder(QStringLiteral("outbox"));
}

QString MailOutbox::draftsPath() {
    return mailFolder(QStringLiteral("drafts"));
}

QString MailOutbox::write(const MailDraft& draft, const QString& folder, ErrorInfo* error) {
    if (!PrivateFiles::makePath(folder)) {
        setError(error, 1, tr("The folder \"%1\" could not be created.").arg(folder));
        return {};
    }
    // The time goes down to the second, and eight hex digits of a fresh UUID keep apart messages
    // written within the same second.
    const QString name = QStringLiteral("mail-%1-%2.eml")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")),
                                  QUuid::createUuid().toString(QUuid::Id128).left(8));
    const QString path = QDir(folder).filePath(name);
    // The save file writes to a temporary file and takes the final name at commit, so each early
    // return below leaves no partial message under this path.
    QSaveFile file(path);
    // A message may carry logs and exported data: only this user may read it, from its first byte on.
    // A full disk cuts a write short, and the save file forgets a failed flush when it commits: a part of
    // the message must not pass for all of it.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(PrivateFiles::filePermissions()) ||
        !FileWriting::writeAll(file, MimeMessage::compose(draft)) || !file.flush() || !file.commit()) {
        setError(error, 2,
                 tr("The mail could not be written to \"%1\": %2").arg(path, FileWriting::reason(file)));
        return {};
    }
    return path;
}

MailComposeResult MailOutbox::send(const MailDraft& draft, ErrorInfo* error) {
    // The sweep runs on sending alone; saved drafts are not removed by age.
    removeOldMessages(outboxPath());
    const QString path = write(draft, outboxPath(), error);
    if (path.isNull())
        return MailComposeResult::Failed;
    // A copy is called, so an opener that itself calls setOpener doesn't destroy the function that
    // is running.
    const Opener opener = replacementOpener();
    const QUrl url = QUrl::fromLocalFile(path);
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!opened) {
        // The message was not handed over, so its file goes at once rather than waiting for the
        // sweep. After a success it has to stay, since the mail program reads it from this path.
        QFile::remove(path);
        setError(error, 3, tr("No mail program could be opened for the message."));
        return MailComposeResult::Failed;
    }
    return MailComposeResult::Sent;
}

MailComposeResult MailOutbox::save(const MailDraft& draft, ErrorInfo* error) {
    return write(draft, draftsPath(), error).isNull() ? MailComposeResult::Failed : MailComposeResult::Saved;
}

MailOutbox::Opener MailOutbox::setOpener(Opener opener) {
    Opener previous = std::move(replacementOpener());
    // The moved-from opener has no defined content until this assignment, which also makes an
    // empty argument bring back the desktop's.
    replacementOpener() = std::move(opener);
    return previous;
}
