#pragma once

#include "platform/MailDraft.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A draft as a complete Internet message (.eml): headers, then a multipart/mixed body holding the plain
// text and every attachment in base64 under its MIME type and file name.
class MimeMessage {
public:
    MimeMessage() = delete;

    // Now, with a fresh boundary.
    static QByteArray compose(const MailDraft& draft);
    static QByteArray compose(const MailDraft& draft, const QDateTime& date, const QByteArray& boundary);

    // A header value on one line; texts beyond ASCII become UTF-8 encoded words.
    static QByteArray encodeHeaderText(const QString& text);
    // The type when it is a well-formed "type/subtype", else "application/octet-stream".
    static QByteArray safeMimeType(const QString& mimeType);
};
