/*
 * Lets the user edit a mail draft and reports how they want to end it. The buttons and the closing
 * paths meet in choose(), which emits chosen; a listener may call refuse() during that signal, and
 * the window then stays open for another try. Escape, Cancel and the close box pass through
 * reject(), which asks first when the text was changed. Three flags hold this together: asking_
 * while the question is up, chosen_ once a choice is being handled, and refused_ for the answer to
 * it. On closing, the keyboard goes back to the control the mail was asked for from.
 */
#include "platform/MailComposeDialog.h"

#include "platform/AlertView.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/text/ExactPlainText.h"
#include "platform/text/ExactTextEdit.h"
#include "platform/ui/OverlayFocus.h"
#include "platform/ui/ProseTextKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

MailComposeDialog::MailComposeDialog(const MailDraft& draft, QWidget* parent)
    : QDialog(parent), attachments_(draft.attachments) {
    // Asked for from a menu that is still closing, the keyboard belongs to what opened the menu.
    if (QWidget* focus = QApplication::focusWidget())
        opener_ = OverlayFocus::returnsTo(focus);
    // Asked for while a call holds the bars, the keyboard is set aside from the bar button that asked.
    else if (auto* window = qobject_cast<MainWindow*>(parent ? parent->window() : nullptr))
        opener_ = window->navigationController()->keyboardSetAside();
    if (opener_) {
        openerWindow_ = opener_->window();
        openerName_ = opener_->objectName();
    }
    setWindowTitle(tr("New Message"));
    auto* layout = new QVBoxLayout(this);
    auto* header = new QFormLayout;
    to_ = new QLineEdit(draft.toRecipients.join(QStringLiteral(", ")), this);
    to_->setObjectName(QStringLiteral("to"));
    subject_ = new QLineEdit(draft.subject, this);
    subject_->setObjectName(QStringLiteral("subject"));
    header->addRow(tr("To:"), to_);
    header->addRow(tr("Subject:"), subject_);
    layout->addLayout(header);

    body_ = new ExactTextEdit(this);
    body_->setObjectName(QStringLiteral("body"));
    // It has no caption of its own to be heard by.
    body_->setAccessibleName(tr("Message"));
    // The body goes out as written: no space or line end rewritten.
    bodyText_ = new ExactPlainText(body_);
    bodyText_->setText(draft.body);
    // A mail is prose: Tab moves on to the buttons instead of hiding tabs in what is sent.
    ProseTextKeys::install(body_);
    layout->addWidget(body_, 1);

    if (!attachments_.isEmpty()) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("attachments"));
        const QLocale locale;
        for (const MailAttachment& attachment : std::as_const(attachments_))
            list->addItem(QStringLiteral("%1 (%2, %3)")
                              .arg(attachment.fileName, attachment.mimeType,
                                   locale.formattedDataSize(attachment.data.size())));
        // Shows up to four rows and scrolls for more: two attachments get two row heights plus 8
        // pixels, ten get four plus 8.
        list->setMaximumHeight(list->sizeHintForRow(0) * std::min<int>(4, list->count()) + 8);
        list->setAccessibleName(tr("Attachments"));
        auto* caption = new QLabel(tr("Attachments:"), this);
        caption->setBuddy(list);
        layout->addWidget(caption);
        layout->addWidget(list);
    }

    refusal_ = new QLabel(this);
    refusal_->setObjectName(QStringLiteral("refusal"));
    refusal_->setWordWrap(true);
    refusal_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPalette warning = refusal_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xB0, 0x00, 0x20));
    refusal_->setPalette(warning);
    refusal_->hide();
    layout->addWidget(refusal_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* send = buttons->addButton(tr("Send"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("send"));
    send->setDefault(true);
    QPushButton* save = buttons->addButton(tr("Save Draft"), QDialogButtonBox::ActionRole);
    save->setObjectName(QStringLiteral("save"));
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("cancel"));
    layout->addWidget(buttons);

    connect(send, &QPushButton::clicked, this, [this] { choose(MailComposeResult::Sent); });
    connect(save, &QPushButton::clicked, this, [this] { choose(MailComposeResult::Saved); });
    // Goes through reject() rather than choose(), so that Cancel on a changed mail asks like
    // Escape does.
    connect(cancel, &QPushButton::clicked, this, &MailComposeDialog::reject);
    // Escape, the close box, or Cancel on an untouched or discarded mail.
    connect(this, &QDialog::rejected, this, [this] { choose(MailComposeResult::Cancelled); });
    // Closed, the window gives the keyboard back to the opener at once, not to wherever its own window
    // last had it: a menu fading behind may have left that on nothing.
    connect(this, &QDialog::finished, this, [this] {
        if (QWidget* opener = openerNow())
            opener->setFocus(Qt::OtherFocusReason);
    });
    resize(560, 420);
    // Read back from the editors, not taken from the draft: what a field makes of its text on
    // opening must not count as a change by the user.
    givenTo_ = to_->text();
    givenSubject_ = subject_->text();
    givenBody_ = bodyText_->text();
}

// Finds who gets the keyboard now, or null when nobody suitable is left, in which case the focus
// is not moved by hand.
QWidget* MailComposeDialog::openerNow() const {
    const auto usable = [this](QWidget* widget) {
        return widget && widget->isVisible() && widget->isEnabled() && widget->window() != this;
    };
    if (usable(opener_))
        return opener_.data();
    if (opener_ || !openerWindow_ || openerName_.isEmpty())
        return nullptr;
    // Several widgets may bear the name; the first that is visible, enabled and reachable by Tab
    // is taken.
    for (QWidget* widget : openerWindow_->findChildren<QWidget*>(openerName_))
        if (usable(widget) && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    return nullptr;
}

// Compares contents, so text that was typed and then removed again leaves the mail untouched.
bool MailComposeDialog::isTouched() const {
    return to_->text() != givenTo_ || subject_->text() != givenSubject_ || bodyText_->text() != givenBody_;
}

void MailComposeDialog::reject() {
    // A second Escape while the question is up must not open another one.
    if (asking_)
        return;
    // chosen_ is set when choose() closes the window itself, which leads back here; asking again
    // then would hold up a mail already dealt with.
    if (chosen_ || !isVisible() || !isTouched()) {
        QDialog::reject();
        return;
    }
    askBeforeLeaving();
}

void MailComposeDialog::askBeforeLeaving() {
    asking_ = true;
    auto* question = new AlertView(tr("Close this mail?"), tr("What you wrote has not been sent."), nullptr,
                                   tr("Keep Writing"), {tr("Save Draft"), tr("Discard")});
    // Both are guarded pointers, since the dialog or the field may be gone by the time the
    // question is answered.
    const QPointer<QWidget> writing = focusWidget();
    const QPointer<MailComposeDialog> self(this);
    question->setCompletion([self, writing](int index) {
        if (!self)
            return;
        // Cleared before acting on the answer, so that the close after a successful save is not
        // turned away by reject().
        self->asking_ = false;
        if (index == 1) {
            self->choose(MailComposeResult::Saved);
        } else if (index == 2) {
            QDialog* dialog = self.data();
            // Calls the base version directly: this class's reject() would find the mail still
            // changed and ask once more. The rejected signal then reports Cancelled.
            dialog->QDialog::reject();
        } else if (writing && writing->isVisible()) {
            // Back to where the user was writing.
            self->activateWindow();
            writing->setFocus(Qt::OtherFocusReason);
        }
    });
    question->show();
}

// Splits the recipients at commas and semicolons and drops blank parts: "one, two;; " gives "one"
// and "two". Subject and body are taken as they stand, and the attachments are those the window
// opened with.
MailDraft MailComposeDialog::draft() const {
    MailDraft edited;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString& part : to_->text().split(separators, Qt::SkipEmptyParts))
        if (const QString address = part.trimmed(); !address.isEmpty())
            edited.toRecipients.append(address);
    edited.subject = subject_->text();
    edited.body = bodyText_->text();
    edited.attachments = attachments_;
    return edited;
}

// Has an effect on the choice only while chosen is being emitted, because choose() reads refused_
// right after the signal returns.
void MailComposeDialog::refuse(const QString& reason) {
    refused_ = true;
    refusal_->setText(reason);
    refusal_->show();
    // Announces the reason to screen readers, as the keyboard focus does not move to the label.
    QAccessibleEvent said(refusal_, QAccessible::Alert);
    QAccessible::updateAccessibility(&said);
}

void MailComposeDialog::choose(MailComposeResult choice) {
    if (chosen_)
        return;
    // Set before the signal, so that a second click or a close during its handling does not report
    // another choice. refused_ is reset so that an earlier refusal does not count against this
    // choice.
    chosen_ = true;
    refused_ = false;
    emit chosen(choice);
    // Listeners must be connected directly: a queued one would call refuse() after the window had
    // already closed.
    if (refused_) {
        chosen_ = false;
        return;
    }
    close();
}
