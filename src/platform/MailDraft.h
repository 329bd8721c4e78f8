#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One file carried by a mail.
struct MailAttachment {
    QString fileName;
    QString mimeType;
    QByteArray data;
};

// What the mail composer opens with; the user may change it before sending.
struct MailDraft {
    QStringList toRecipients;
    QString subject;
    // Plain text.
    QString body;
    QList<MailAttachment> attachments;
};
