/*
 * Builds a complete mail message as bytes: headers, then the body as the first part, then one part
 * per attachment, all between boundary lines. Text from the draft passes through a cleaning or
 * encoding helper before it enters a header, so it can't end the header line early. Body and
 * attachment data go out as base64.
 */
#include "platform/MimeMessage.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

namespace {

const QByteArray crlf = "\r\n";

// Line breaks in a header value would start new headers.
QString oneLine(const QString& text) {
    QString line = text;
    // A whole run becomes one space: "a", CR, LF, tab, "b" gives "a b".
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n\\t]+")), QStringLiteral(" "));
    return line.trimmed();
}

// Empty text counts as plain, so an empty subject is written as it is.
bool isPlainAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

QByteArray base64Lines(const QByteArray& data) {
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // Room for the text plus a line end per line: 100 bytes encode to 136 characters, written as
    // lines of 76 and 60 with 4 bytes of line ends, 140 in all. Empty data gives no lines.
    lines.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + crlf;
    return lines;
}

// No folder part, nothing that breaks the header, never empty.
QString safeFileName(const QString& name) {
    // Backslashes become slashes first, so that a Windows path such as C:\docs\a.txt is also cut
    // down to a.txt on other systems.
    QString base = oneLine(QFileInfo(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName());
    return base.isEmpty() || base == QLatin1String("..") ? QStringLiteral("attachment") : base;
}

QByteArray quoted(const QString& ascii) {
    QByteArray text = ascii.toLatin1();
    // Backslashes go first; the other way round, those added before the quotes would be doubled
    // too.
    text.replace("\\", "\\\\");
    text.replace("\"", "\\\"");
    return '"' + text + '"';
}

// RFC 2231: utf-8''percent-encoded.
QByteArray extendedParameter(const QString& text) {
    // The listed characters stay as they are along with letters and digits; "é.txt" becomes
    // utf-8''%C3%A9.txt.
    return "utf-8''" + text.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

QByteArray attachmentPart(const MailAttachment& attachment) {
    const QString name = safeFileName(attachment.fileName);
    QByteArray part = "Content-Type: " + MimeMessage::safeMimeType(attachment.mimeType);
    if (isPlainAscii(name)) {
        part += "; name=" + quoted(name) + crlf;
        part += "Content-Disposition: attachment; filename=" + quoted(name) + crlf;
    } else {
        // The encoded name may come back folded over several lines; the folds turn into plain
        // spaces because it stands inside a quoted value here.
        part += "; name=\"" + MimeMessage::encodeHeaderText(name).replace(crlf + ' ', " ") + '"' + crlf;
        part += "Content-Disposition: attachment; filename*=" + extendedParameter(name) + crlf;
    }
    part += "Content-Transfer-Encoding: base64" + crlf + crlf;
    part += base64Lines(attachment.data);
    return part;
}

} // namespace

QByteArray MimeMessage::compose(const MailDraft& draft) {
    // Base64 has neither "-" nor "_", so no line of an encoded part can be mistaken for this
    // boundary.
    const QByteArray boundary = "=_part_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    return compose(draft, QDateTime::currentDateTime(), boundary);
}

// The boundary is placed between quotes unchanged, so the caller must pass one that is valid
// there. Even with a fixed date and boundary two results differ, as the Message-ID is new each
// time.
QByteArray MimeMessage::compose(const MailDraft& draft, const QDateTime& date, const QByteArray& boundary) {
    QStringList recipients;
    for (const QString& recipient : draft.toRecipients)
        if (const QString address = oneLine(recipient); !address.isEmpty())
            recipients.append(address);

    QByteArray message;
    message += "MIME-Version: 1.0" + crlf;
    message += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + crlf;
    message += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@localhost>" + crlf;
    if (!recipients.isEmpty())
        message += "To: " + recipients.join(QStringLiteral(", ")).toUtf8() + crlf;
    message += "Subject: " + encodeHeaderText(draft.subject) + crlf;
    // Mail programs open such a message as a draft to send rather than as received mail.
    message += "X-Unsent: 1" + crlf;
    // The second line end makes the empty line that closes the headers; each part below ends its
    // own headers the same way.
    message += "Content-Type: multipart/mixed; boundary=\"" + boundary + '"' + crlf + crlf;
    message += "This is a multi-part message in MIME format." + crlf;

    message += "--" + boundary + crlf;
    message += "Content-Type: text/plain; charset=utf-8" + crlf;
    message += "Content-Transfer-Encoding: base64" + crlf + crlf;
    message += base64Lines(draft.body.toUtf8());

    for (const MailAttachment& attachment : draft.attachments)
        message += "--" + boundary + crlf + attachmentPart(attachment);
    // The two trailing dashes mark the end of the last part.
    message += "--" + boundary + "--" + crlf;
    return message;
}

QByteArray MimeMessage::encodeHeaderText(const QString& text) {
    const QString line = oneLine(text);
    // Longer plain text is encoded as well, since encoded words can be folded over several lines.
    if (isPlainAscii(line) && line.size() <= 900)
        return line.toLatin1();
    // Encoded words of at most 45 bytes of UTF-8 each (60 in base64), never splitting a character.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < line.size();) {
        // A surrogate pair is taken as one character, so its four UTF-8 bytes stay in the same
        // word.
        const qsizetype length = line.at(i).isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = line.mid(i, length).toUtf8();
        // With "é" at two bytes, 22 of them fill 44 bytes and the 23rd starts a new word.
        if (chunk.size() + bytes.size() > 45) {
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
        i += length;
    }
    if (!chunk.isEmpty())
        words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
    // Readers drop the white space between neighbouring encoded words, so the folds don't show up
    // in the decoded text.
    return words.join(crlf + ' ');
}

QByteArray MimeMessage::safeMimeType(const QString& mimeType) {
    // Parameters don't match either: "text/plain; charset=utf-8" falls back to
    // application/octet-stream. What does match is pure ASCII, so the Latin-1 conversion loses
    // nothing.
    static const QRegularExpression wellFormed(
        QStringLiteral("^[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*/[A-Za-z0-9][A-Za-z0-9!#$&^_.+-]*$"));
    const QString type = mimeType.trimmed();
    return wellFormed.match(type).hasMatch() ? type.toLatin1()
                                             : QByteArrayLiteral("application/octet-stream");
}
