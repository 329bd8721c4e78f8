/*
 * Composes mail drafts with MimeMessage and checks what an independent reader makes of them. Most
 * tests run a draft through compose() and pass the bytes to parse(), where a python3 child process
 * turns them into JSON that is compared with the draft. In that JSON parts[0] is the body, and the
 * attachments follow in draft order. The last test calls safeMimeType() directly and needs no
 * Python. Tests share no state.
 */
#include "platform/MimeMessage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads the message back with Python's own mail parser, so the file is checked by a reader that is not ours.
const char* const parserScript = R"(
import base64, email, json, sys
from email import policy
with open(sys.argv[1], 'rb') as f:
    msg = email.message_from_bytes(f.read(), policy=policy.default)
parts = []
for part in msg.iter_parts():
    parts.append({
        'type': part.get_content_type(),
        'filename': part.get_filename(),
        'disposition': part.get_content_disposition(),
        'charset': part.get_content_charset(),
        'data': base64.b64encode(part.get_payload(decode=True)).decode('ascii'),
    })
print(json.dumps({
    'type': msg.get_content_type(),
    'to': str(msg['To'] or ''),
    'subject': str(msg['Subject'] or ''),
    'bcc': str(msg['Bcc'] or ''),
    'unsent': str(msg['X-Unsent'] or ''),
    'date': str(msg['Date'] or ''),
    'defects': len(msg.defects),
    'parts': parts,
}))
)";

// An empty object stands for failure. Its missing keys read as "", 0 and an empty array, so
// expecting 0 defects or an empty bcc would still hold; the ASSERT on the number of parts is what
// stops a test then.
QJsonObject parse(const QByteArray& message) {
    QTemporaryDir dir;
    const QString path = dir.filePath("message.eml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(message) != message.size())
        return {};
    // Flushes QFile's buffer, as Python could otherwise read a file that lacks its last bytes.
    file.close();
    QProcess python;
    // After -c and the script, Python puts the next argument at sys.argv[1], where the script
    // looks for the file.
    python.start("python3", {"-c", parserScript, path});
    // The wait fails both when Python could not start and when it runs past 30 seconds; an
    // exception in the script gives a nonzero exit code instead.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        ADD_FAILURE() << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Undoes only the base64 that the script adds to carry raw bytes through JSON; the message's own
// transfer encoding is already undone by get_payload(decode=True).
QByteArray decoded(const QJsonValue& part) {
    return QByteArray::fromBase64(part.toObject().value("data").toString().toLatin1());
}

QByteArray everyByte() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    // 256 values 40 times over make 10240 bytes, with NUL, lone CR and LF, and values above 127
    // among them.
    return bytes.repeated(40);
}

TEST(MimeMessageTest, plainMessageWithAttachmentsReadsBackAsWritten) {
    MailDraft draft;
    draft.toRecipients = {"support@example.com", "ops@example.com"};
    draft.subject = "Result";
    draft.body = "Please find the attached csv file.\nSecond line.";
    draft.attachments = {{"data.csv", "text/csv", "a,b\r\n1,2\r\n"},
                         {"dump.bin", "application/octet-stream", everyByte()}};

    const QJsonObject message = parse(MimeMessage::compose(draft));
    EXPECT_EQ(message["type"].toString(), "multipart/mixed");
    EXPECT_EQ(message["to"].toString(), "support@example.com, ops@example.com");
    EXPECT_EQ(message["subject"].toString(), "Result");
    EXPECT_EQ(message["unsent"].toString(), "1");
    // The draft sets no date, so compose() has to supply one; just its presence is checked.
    EXPECT_FALSE(message["date"].toString().isEmpty());
    EXPECT_EQ(message["defects"].toInt(), 0);

    const QJsonArray parts = message["parts"].toArray();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0]["type"].toString(), "text/plain");
    EXPECT_EQ(parts[0]["charset"].toString(), "utf-8");
    // The bare LF in the body must come back as LF, not as CRLF.
    EXPECT_EQ(decoded(parts[0]), draft.body.toUtf8());

    EXPECT_EQ(parts[1]["type"].toString(), "text/csv");
    EXPECT_EQ(parts[1]["filename"].toString(), "data.csv");
    EXPECT_EQ(parts[1]["disposition"].toString(), "attachment");
    EXPECT_EQ(decoded(parts[1]), QByteArray("a,b\r\n1,2\r\n"));

    EXPECT_EQ(parts[2]["type"].toString(), "application/octet-stream");
    EXPECT_EQ(parts[2]["filename"].toString(), "dump.bin");
    EXPECT_EQ(decoded(parts[2]), everyByte());
}

TEST(MimeMessageTest, textsBeyondAsciiSurviveInSubjectBodyAndFileName) {
    MailDraft draft;
    draft.toRecipients = {"a@example.com"};
    draft.subject = QString::fromUtf8(
        "Übersicht der Aufträge – 日本語のテキストがとても長い件名になりました 😀 und noch mehr Text danach");
    draft.body = QString::fromUtf8("Grüße 😀");
    draft.attachments = {
        {QString::fromUtf8("Prüfbericht 日本.csv"), "text/csv", QString::fromUtf8("ä;ö").toUtf8()}};

    const QByteArray raw = MimeMessage::compose(draft);
    // Splitting at LF leaves any CR on the line, so it counts towards the 998 bytes too.
    for (const QByteArray& line : raw.split('\n'))
        EXPECT_LE(line.size(), 998);
    const QJsonObject message = parse(raw);
    EXPECT_EQ(message["subject"].toString(), draft.subject);
    const QJsonArray parts = message["parts"].toArray();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(decoded(parts[0]), draft.body.toUtf8());
    EXPECT_EQ(parts[1]["filename"].toString(), draft.attachments.first().fileName);
    EXPECT_EQ(decoded(parts[1]), draft.attachments.first().data);
}

TEST(MimeMessageTest, hostileTextsCannotAddHeadersOrLeaveTheFolder) {
    MailDraft draft;
    draft.toRecipients = {"a@example.com\r\nBcc: spy@example.com", ""};
    draft.subject = "Hello\r\nBcc: spy@example.com";
    draft.attachments = {{"../../etc/passwd", "text/plain\r\nX-Evil: 1", "x"}, {"", "text/html", "y"}};

    const QJsonObject message = parse(MimeMessage::compose(draft));
    EXPECT_EQ(message["bcc"].toString(), "");
    // The CR LF pair comes back as one space, which keeps the rest as subject text instead of a
    // new header.
    EXPECT_EQ(message["subject"].toString(), "Hello Bcc: spy@example.com");
    const QJsonArray parts = message["parts"].toArray();
    ASSERT_EQ(parts.size(), 3);
    // Just the last path component of the given name is kept.
    EXPECT_EQ(parts[1]["filename"].toString(), "passwd");
    // A type with a line break is replaced as a whole, not cut at the break to "text/plain".
    EXPECT_EQ(parts[1]["type"].toString(), "application/octet-stream");
    // An empty name gets a fallback, while the valid type beside it is kept.
    EXPECT_EQ(parts[2]["filename"].toString(), "attachment");
    EXPECT_EQ(parts[2]["type"].toString(), "text/html");
}

TEST(MimeMessageTest, emptyDraftIsStillACompleteMessage) {
    const QJsonObject message = parse(MimeMessage::compose(MailDraft{}));
    EXPECT_EQ(message["type"].toString(), "multipart/mixed");
    EXPECT_EQ(message["to"].toString(), "");
    EXPECT_EQ(message["defects"].toInt(), 0);
    const QJsonArray parts = message["parts"].toArray();
    // The body part is written even when the body is empty.
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(decoded(parts[0]), QByteArray());
}

TEST(MimeMessageTest, onlyWellFormedMimeTypesAreKept) {
    // Outer spaces are trimmed, but a parameter, a missing subtype or a line break makes the whole
    // type fall back.
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"text/csv", "text/csv"},
        {" application/vnd.ms-excel ", "application/vnd.ms-excel"},
        {"application/pdf", "application/pdf"},
        {"", "application/octet-stream"},
        {"text", "application/octet-stream"},
        {"text/plain; charset=\"x\"", "application/octet-stream"},
        {"text/plain\r\nBcc: x", "application/octet-stream"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MimeMessage::safeMimeType(c.given), QByteArray(c.kept)) << c.given;
}

} // namespace
