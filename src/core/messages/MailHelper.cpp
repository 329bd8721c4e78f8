/*
 * Builds a mail draft with at most one attachment and hands it to the platform's composer. Each
 * public call first asks whether the machine can send mail, then fills a draft and passes it to
 * present(), which opens the composer and routes the outcome back. Nothing is kept between calls,
 * and a call that stops early shows a message without notifying the view controller.
 */
#include "core/messages/MailHelper.h"

#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/MailComposeDelegate.h"
#include "platform/MailComposer.h"

#include <QFile>
#include <QObject>
#include <QPointer>

namespace {

bool canSendMail() {
    if (MailComposer::current()->canSendMail())
        return true;
    MessageHelper::ShowMessage(LocalizedStrings::MailNotConfigured(), false);
    return false;
}

MailDraft draftFor(const QString& to, const QString& subject, const QString& body) {
    MailDraft draft;
    // Appending an empty text would give the draft one blank recipient instead of none.
    if (!to.isEmpty())
        draft.toRecipients.append(to);
    draft.subject = subject;
    draft.body = body;
    return draft;
}

// The result goes to the view controller when it listens and is still there.
void present(const MailDraft& draft, QObject* viewController) {
    MailComposer* composer = MailComposer::current();
    QPointer<QObject> listener(viewController);
    const bool listens = dynamic_cast<MailComposeDelegate*>(viewController) != nullptr;
    // The callback may run after the view controller is gone, so it holds a QPointer, which turns
    // null when the object is destroyed, and not the raw pointer.
    composer->compose(draft, [composer, listener, listens](MailComposeResult result, const ErrorInfo& error) {
        if (!listens || !listener)
            return;
        // The cast is done again on the live pointer, because a delegate pointer kept from before
        // would not turn null with the object.
        if (auto* delegate = dynamic_cast<MailComposeDelegate*>(listener.data()))
            delegate->mailComposeController(composer, result, error);
    });
}

} // namespace

void MailHelper::sendEmailTo(const QString& to, const QString& subject, const QString& body,
                             QObject* ViewController) {
    if (!canSendMail())
        return;
    present(draftFor(to, subject, body), ViewController);
}

void MailHelper::sendEmailToWithAttachment(const QString& to, const QString& subject, const QString& body,
                                           QObject* ViewController) {
    if (!canSendMail())
        return;
    MailDraft draft = draftFor(to, subject, LocalizedStrings::AttachedCSV());
    // Lossy on purpose: what UTF-8 cannot hold (a lone surrogate) becomes "?" rather than losing the mail.
    draft.attachments.append({QStringLiteral("data.csv"), QStringLiteral("text/csv"), body.toUtf8()});
    present(draft, ViewController);
}

void MailHelper::sendEmailToWithFile(const QString& to, const QString& subject, const QString& filePath,
                                     QObject* ViewController, const QString& mime) {
    // Checked before the file is touched, so a user without mail set up sees that message and not
    // a file error.
    if (!canSendMail())
        return;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageHelper::ShowMessage(LocalizedStrings::getMessageWithFormat(
                                       QStringLiteral("The file \"%@\" could not be read."), filePath),
                                   true);
        return;
    }
    MailDraft draft = draftFor(to, subject, QStringLiteral("Debug Info"));
    // The whole content is read into the draft here, so later changes to the file do not reach the
    // mail.
    draft.attachments.append({QStringLiteral("debug.log"), mime, file.readAll()});
    present(draft, ViewController);
}

void MailHelper::sendEmailToWithFile(const QString& to, const QString& subject, const QByteArray& data,
                                     const QString& mime, const QString& fileName, QObject* ViewController) {
    if (!canSendMail())
        return;
    MailDraft draft = draftFor(to, subject, QString());
    draft.attachments.append({fileName, mime, data});
    present(draft, ViewController);
}
