/*
 * Shows a compose window and, once the user has chosen, sends or saves what the window then holds.
 * The completion is held back while sending or saving fails, so it can run long after compose has
 * returned.
 */
#include "platform/DesktopMailComposer.h"

#include "platform/MailComposeDialog.h"
#include "platform/MailHandlerProbe.h"
#include "platform/MailOutbox.h"

#include <QApplication>

bool DesktopMailComposer::canSendMail() {
    return MailHandlerProbe::hasMailHandler();
}

void DesktopMailComposer::compose(const MailDraft& draft, Completion completion) {
    auto* dialog = new MailComposeDialog(draft, QApplication::activeWindow());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The connection stays in place after a refusal, so a further choice by the user goes through
    // the same steps again. Any choice other than Sent or Saved passes straight to the completion
    // with a default error.
    QObject::connect(dialog, &MailComposeDialog::chosen, dialog,
                     [dialog, completion = std::move(completion)](MailComposeResult choice) {
                         ErrorInfo error;
                         MailComposeResult result = choice;
                         if (choice == MailComposeResult::Sent)
                             result = MailOutbox::send(dialog->draft(), &error);
                         else if (choice == MailComposeResult::Saved)
                             result = MailOutbox::save(dialog->draft(), &error);
                         // A full disk or no mail program must not cost the user what they wrote.
                         if (result == MailComposeResult::Failed) {
                             // Returning here skips the completion.
                             dialog->refuse(error.description);
                             return;
                         }
                         if (completion)
                             completion(result, error);
                     });
    dialog->open();
}
