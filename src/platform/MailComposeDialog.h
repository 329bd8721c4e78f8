#pragma once

#include "platform/MailComposeResult.h"
#include "platform/MailDraft.h"

#include <QDialog>

class ExactPlainText;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The compose window: recipients, subject, plain text and the attached files, with Send, Save Draft and
// Cancel. It only edits; what sending means is the composer's business.
class MailComposeDialog : public QDialog {
    Q_OBJECT
public:
    explicit MailComposeDialog(const MailDraft& draft, QWidget* parent = nullptr);

    // The draft as the user left it.
    MailDraft draft() const;
    // What was chosen could not be done: the window stays, the draft as the user left it, says why and
    // waits for another choice.
    void refuse(const QString& reason);

signals:
    // Sent for Send, Saved for Save Draft, Cancelled for Cancel or closing the window; once, or again after
    // a refusal.
    void chosen(MailComposeResult choice);

private:
    void choose(MailComposeResult choice);

    QLabel* refusal_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    ExactPlainText* bodyText_ = nullptr;
    QList<MailAttachment> attachments_;
    bool chosen_ = false;
    bool refused_ = false;
};
