#pragma once

#include "platform/MailComposeResult.h"
#include "platform/MailDraft.h"

#include <QDialog>
#include <QPointer>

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

    // Something was typed: the draft is not the one the window opened with.
    bool isTouched() const;
    // Escape, Cancel and the close box: an untouched mail goes at once; a typed one asks first whether to
    // keep writing, save it as a draft or throw it away.
    void reject() override;

signals:
    // Sent for Send, Saved for Save Draft, Cancelled for Cancel, closing the window or discarding; once,
    // or again after a refusal.
    void chosen(MailComposeResult choice);

private:
    void choose(MailComposeResult choice);
    void askBeforeLeaving();

    QLabel* refusal_ = nullptr;
    QLineEdit* to_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* body_ = nullptr;
    ExactPlainText* bodyText_ = nullptr;
    QList<MailAttachment> attachments_;
    // What the keyboard goes back to when the window closes: the control the mail was asked for from.
    QPointer<QWidget> opener_;
    // The window it stood in and the name it had there: a bar rebuilt for a new width meanwhile offers
    // the same action as a new button of that name.
    QPointer<QWidget> openerWindow_;
    QString openerName_;
    // The opener, or the control that took its place.
    QWidget* openerNow() const;
    QString givenTo_;
    QString givenSubject_;
    QString givenBody_;
    bool asking_ = false;
    bool chosen_ = false;
    bool refused_ = false;
};
