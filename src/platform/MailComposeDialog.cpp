#include "platform/MailComposeDialog.h"

#include "platform/ui/ExactPlainText.h"
#include "platform/ui/ExactTextEdit.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

MailComposeDialog::MailComposeDialog(const MailDraft& draft, QWidget* parent)
    : QDialog(parent), attachments_(draft.attachments) {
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
    layout->addWidget(body_, 1);

    if (!attachments_.isEmpty()) {
        auto* list = new QListWidget(this);
        list->setObjectName(QStringLiteral("attachments"));
        const QLocale locale;
        for (const MailAttachment& attachment : std::as_const(attachments_))
            list->addItem(QStringLiteral("%1 (%2, %3)")
                              .arg(attachment.fileName, attachment.mimeType,
                                   locale.formattedDataSize(attachment.data.size())));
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
    connect(cancel, &QPushButton::clicked, this, [this] { choose(MailComposeResult::Cancelled); });
    // Escape or the close box.
    connect(this, &QDialog::rejected, this, [this] { choose(MailComposeResult::Cancelled); });
    resize(560, 420);
}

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

void MailComposeDialog::refuse(const QString& reason) {
    refused_ = true;
    refusal_->setText(reason);
    refusal_->show();
    QAccessibleEvent said(refusal_, QAccessible::Alert);
    QAccessible::updateAccessibility(&said);
}

void MailComposeDialog::choose(MailComposeResult choice) {
    if (chosen_)
        return;
    chosen_ = true;
    refused_ = false;
    emit chosen(choice);
    if (refused_) {
        chosen_ = false;
        return;
    }
    close();
}
