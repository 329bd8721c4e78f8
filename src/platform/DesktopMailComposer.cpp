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
    QObject::connect(dialog, &MailComposeDialog::chosen, dialog,
                     [dialog, completion = std::move(completion)](MailComposeResult choice) {
                         ErrorInfo error;
                         MailComposeResult result = choice;
                         if (choice == MailComposeResult::Sent)
                             result = MailOutbox::send(dialog->draft(), &error);
                         else if (choice == MailComposeResult::Saved)
                             result = MailOutbox::save(dialog->draft(), &error);
                         if (completion)
                             completion(result, error);
                     });
    dialog->open();
}
