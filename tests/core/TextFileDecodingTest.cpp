#include "core/files/TextFileDecoding.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using TextFileDecoding::Encoding;
using TextFileDecoding::MarkKind;

QByteArray bytes(const char* text, qsizetype length) {
    return QByteArray(text, length);
}

QByteArray utf16(const QString& text, bool little) {
    QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return encoder.encode(text);
}

QByteArray utf32(const QString& text, bool little) {
    QStringEncoder encoder(little ? QStringConverter::Utf32LE : QStringConverter::Utf32BE);
    return encoder.encode(text);
}

std::string spelt(const QString& text) {
    std::string out;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += char(c.unicode());
        else
            out += QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
    }
    return out;
}

// Files as other programs write them, and a few that are not quite what they claim: a byte order mark
// decides; else UTF-8 when it is, or nearly is; else Windows-1252. What is no character shows as U+FFFD
// and is marked where it stands in the file.
TEST(TextFileDecodingTest, readsEachKindOfFileAsItIsAndMarksWhatIsNoText) {
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const struct {
        const char* name;
        QByteArray data;
        QString text;
        Encoding encoding;
        bool byteOrderMark;
        std::vector<std::pair<qint64, QByteArray>> marks;
        MarkKind kind = MarkKind::InvalidBytes;
    } cases[] = {
        {"valid UTF-8",
         "SELECT 'caf\xc3\xa9' -- \xe2\x80\x9c\xf0\x9f\x98\x80",
         QString::fromUtf16(u"SELECT 'caf\u00e9' -- \u201c") + emoji,
         Encoding::Utf8,
         false,
         {}},
        {"UTF-8 with one stray byte",
         "SELECT 'caf\xc3\xa9';\r\n-- \xff\r\n",
         QString::fromUtf16(u"SELECT 'caf\u00e9';\r\n-- \uFFFD\r\n"),
         Encoding::Utf8,
         false,
         {{20, "\xff"}}},
        {"a UTF-8 byte order mark and an invalid byte",
         "\xef\xbb\xbfSELECT \xff",
         QString::fromUtf16(u"SELECT \uFFFD"),
         Encoding::Utf8,
         true,
         {{10, "\xff"}}},
        {"the same without the mark",
         "SELECT \xff",
         QString::fromUtf16(u"SELECT \u00ff"),
         Encoding::Windows1252,
         false,
         {}},
        {"UTF-8 whose last character is cut short",
         "caf\xc3\xa9 \xe2\x82",
         QString::fromUtf16(u"caf\u00e9 \uFFFD"),
         Encoding::Utf8,
         false,
         {{6, "\xe2\x82"}},
         MarkKind::CutShort},
        {"Windows-1252 quotes, dashes and the ellipsis",
         "\x93quoted\x94 \x96 caf\xe9\x85 \x80",
         QString::fromUtf16(u"\u201cquoted\u201d \u2013 caf\u00e9\u2026 \u20ac"),
         Encoding::Windows1252,
         false,
         {}},
        {"a byte Windows-1252 has no character for",
         "a\x81"
         "b\x9d",
         QString::fromUtf16(u"a\uFFFDb\uFFFD"),
         Encoding::Windows1252,
         false,
         {{1, "\x81"}, {3, "\x9d"}}},
        {"single-byte text with one sequence that happens to be UTF-8",
         "\xc3\xa9 caf\xe9 na\xefve \xe0",
         QString::fromUtf16(u"\u00c3\u00a9 caf\u00e9 na\u00efve \u00e0"),
         Encoding::Windows1252,
         false,
         {}},
        {"UTF-16LE",
         "\xff\xfe" + utf16(QStringLiteral("SELECT 1") + emoji, true),
         QStringLiteral("SELECT 1") + emoji,
         Encoding::Utf16LE,
         true,
         {}},
        {"UTF-16BE",
         "\xfe\xff" + utf16(QStringLiteral("SELECT 2"), false),
         QStringLiteral("SELECT 2"),
         Encoding::Utf16BE,
         true,
         {}},
        {"UTF-16LE with a lone surrogate",
         bytes("\xff\xfe"
               "a\0\x00\xd8"
               "b\0",
               8),
         QString::fromUtf16(u"a\uFFFDb"),
         Encoding::Utf16LE,
         true,
         {{4, bytes("\x00\xd8", 2)}},
         MarkKind::LoneSurrogate},
        {"UTF-16BE with a low surrogate first",
         bytes("\xfe\xff\xdc\x00\0a", 6),
         QString::fromUtf16(u"\uFFFDa"),
         Encoding::Utf16BE,
         true,
         {{2, bytes("\xdc\x00", 2)}},
         MarkKind::LoneSurrogate},
        {"UTF-16LE with an odd last byte",
         bytes("\xff\xfe"
               "a\0b",
               5),
         QString::fromUtf16(u"a\uFFFD"),
         Encoding::Utf16LE,
         true,
         {{4, "b"}},
         MarkKind::CutShort},
        {"UTF-16LE whose first character is U+0000",
         "\xff\xfe" + utf16(QChar(0) + QStringLiteral("SELECT"), true),
         QChar(0) + QStringLiteral("SELECT"),
         Encoding::Utf16LE,
         true,
         {}},
        {"UTF-32LE",
         "\xff\xfe" + bytes("\0\0", 2) + utf32(QStringLiteral("S") + emoji, true),
         QStringLiteral("S") + emoji,
         Encoding::Utf32LE,
         true,
         {}},
        {"UTF-32BE",
         bytes("\0\0\xfe\xff", 4) + utf32(QStringLiteral("SELECT"), false),
         QStringLiteral("SELECT"),
         Encoding::Utf32BE,
         true,
         {}},
        {"an empty file", "", QString(), Encoding::Utf8, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFileDecoding::DecodedText decoded = TextFileDecoding::decode(c.data);
        EXPECT_EQ(spelt(decoded.text), spelt(c.text));
        EXPECT_EQ(TextFileDecoding::encodingName(decoded.encoding),
                  TextFileDecoding::encodingName(c.encoding));
        EXPECT_EQ(decoded.byteOrderMark, c.byteOrderMark);
        EXPECT_EQ(decoded.markCount, qint64(c.marks.size()));
        EXPECT_EQ(decoded.isExact(), c.marks.empty());
        ASSERT_EQ(decoded.marks.size(), qsizetype(c.marks.size()));
        for (size_t k = 0; k < c.marks.size(); ++k) {
            EXPECT_EQ(decoded.marks.at(k).offset, c.marks[k].first);
            EXPECT_EQ(decoded.marks.at(k).bytes.toHex().toStdString(),
                      c.marks[k].second.toHex().toStdString());
            EXPECT_EQ(decoded.marks.at(k).kind, c.kind);
        }
    }
}

// Many bad bytes are all counted, but only the first few are kept to be told.
TEST(TextFileDecodingTest, keepsTheFirstMarksAndCountsThemAll) {
    QByteArray data = "\xef\xbb\xbf";
    for (int i = 0; i < 1000; ++i)
        data += "x\xff";
    const TextFileDecoding::DecodedText decoded = TextFileDecoding::decode(data);
    EXPECT_EQ(decoded.markCount, 1000);
    ASSERT_EQ(decoded.marks.size(), TextFileDecoding::KeptMarks);
    EXPECT_EQ(decoded.marks.last().offset, 3 + 2 * (TextFileDecoding::KeptMarks - 1) + 1);
}

// ---- against a plain reference ----

// Whether the bytes are the UTF-8 of one Unicode scalar value, checked with Qt's encoder.
std::optional<char32_t> wholeCharacter(const QByteArray& candidate) {
    const auto lead = uchar(candidate.at(0));
    const qsizetype length = candidate.size();
    char32_t value = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (qsizetype k = 1; k < length; ++k)
        value = (value << 6) | (uchar(candidate.at(k)) & 0x3F);
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    const QString back = QString::fromUcs4(&value, 1);
    if (back.toUtf8() != candidate)
        return std::nullopt;
    return value;
}

// The reference reading of UTF-8: the longest whole character at each place, else one U+FFFD for the
// longest start of one (at least a byte). Slow and plain on purpose.
QString referenceUtf8(const QByteArray& data, qsizetype* marks, qsizetype* multibyte) {
    QString out;
    *marks = 0;
    *multibyte = 0;
    qsizetype i = 0;
    while (i < data.size()) {
        bool taken = false;
        for (qsizetype length = 4; length >= 1 && !taken; --length) {
            if (i + length > data.size())
                continue;
            if (const auto character = wholeCharacter(data.mid(i, length))) {
                out += QString::fromUcs4(&*character, 1);
                *multibyte += length > 1 ? 1 : 0;
                i += length;
                taken = true;
            }
        }
        if (taken)
            continue;
        // The longest start that some character's bytes begin with.
        qsizetype start = 1;
        for (qsizetype length = 2; length <= 3 && i + length <= data.size(); ++length) {
            bool begins = false;
            for (qsizetype whole = length + 1; whole <= 4 && !begins; ++whole)
                begins = wholeCharacter(data.mid(i, length) + QByteArray(whole - length, '\x80')).has_value();
            if (!begins)
                break;
            start = length;
        }
        out += QChar(0xFFFD);
        ++*marks;
        i += start;
    }
    return out;
}

QString referenceWindows1252(const QByteArray& data, qsizetype* marks) {
    QStringDecoder decoder("windows-1252");
    *marks = 0;
    QString out;
    for (const char byte : data) {
        const auto value = uchar(byte);
        if (value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D) {
            out += QChar(0xFFFD);
            ++*marks;
        } else {
            out += decoder.decode(QByteArray(1, byte));
        }
    }
    return out;
}

QByteArray randomBytes(QRandomGenerator& random, qsizetype length) {
    QByteArray data(length, Qt::Uninitialized);
    for (char& byte : data)
        byte = char(random.bounded(256));
    return data;
}

// UTF-8 of random characters from every range, with a few random bytes put in now and then.
QByteArray nearlyUtf8(QRandomGenerator& random) {
    QString text;
    const int count = random.bounded(1, 60);
    for (int k = 0; k < count; ++k) {
        const char32_t ranges[][2] = {
            {0x20, 0x7E}, {0xA0, 0x7FF}, {0x800, 0xD7FF}, {0xE000, 0xFFFF}, {0x10000, 0x10FFFF}};
        const auto& range = ranges[random.bounded(5)];
        const auto value = char32_t(random.bounded(quint32(range[0]), quint32(range[1]) + 1));
        text += QString::fromUcs4(&value, 1);
    }
    QByteArray data = text.toUtf8();
    const int stray = random.bounded(3);
    for (int k = 0; k < stray; ++k)
        data.insert(random.bounded(data.size() + 1), char(random.bounded(0x80, 256)));
    return data;
}

// Random files, nearly UTF-8 or bytes at random, read as the plain reference reads them: UTF-8 when its
// bad parts are no more than its characters of several bytes, else Windows-1252. Whatever reads without a
// mark writes back to the same bytes.
TEST(TextFileDecodingTest, randomFilesReadAsThePlainReferenceReadsThem) {
    if (!QStringDecoder("windows-1252").isValid())
        GTEST_SKIP() << "this Qt has no Windows-1252 decoder to compare with";
    QRandomGenerator random(20240611);
    for (int round = 0; round < 3000; ++round) {
        QByteArray data = round % 2 ? nearlyUtf8(random) : randomBytes(random, random.bounded(0, 40));
        // No byte order mark here: those decide by themselves.
        while (data.startsWith("\xef\xbb\xbf") || data.startsWith("\xff\xfe") ||
               data.startsWith("\xfe\xff") || data.startsWith(QByteArray("\0\0\xfe\xff", 4)))
            data.remove(0, 1);
        SCOPED_TRACE(data.toHex().toStdString());
        qsizetype marks = 0;
        qsizetype multibyte = 0;
        QString expected = referenceUtf8(data, &marks, &multibyte);
        Encoding encoding = Encoding::Utf8;
        if (marks > 0 && marks > multibyte) {
            expected = referenceWindows1252(data, &marks);
            encoding = Encoding::Windows1252;
        }
        const TextFileDecoding::DecodedText decoded = TextFileDecoding::decode(data);
        ASSERT_EQ(spelt(decoded.text), spelt(expected));
        ASSERT_EQ(decoded.encoding, encoding);
        ASSERT_EQ(decoded.markCount, marks);
        if (decoded.isExact()) {
            QStringEncoder back(encoding == Encoding::Utf8 ? "UTF-8" : "windows-1252");
            ASSERT_EQ(QByteArray(back.encode(decoded.text)).toHex(), data.toHex());
        }
    }
}

// Random UTF-16 after its byte order mark: pairs and lone halves, sometimes an odd last byte. Every lone
// half and odd byte is marked; a file without them writes back to the same bytes.
TEST(TextFileDecodingTest, randomUtf16MarksEachLoneHalfAndWritesBackWhenWhole) {
    QRandomGenerator random(7);
    for (int round = 0; round < 2000; ++round) {
        const bool little = round % 2 == 0;
        QString text;
        qsizetype lone = 0;
        const int count = random.bounded(0, 30);
        for (int k = 0; k < count; ++k) {
            const int kind = random.bounded(10);
            if (kind == 0) {
                const auto half = char16_t(random.bounded(0xD800, 0xE000));
                // A high half followed by a low one would be a pair.
                if (QChar::isHighSurrogate(half) && k + 1 < count)
                    ++k, text += QChar(half), text += QChar(u'x');
                else
                    text += QChar(half);
                ++lone;
            } else if (kind == 1) {
                const auto value = char32_t(random.bounded(0x10000, 0x110000));
                text += QString::fromUcs4(&value, 1);
            } else {
                text += QChar(char16_t(random.bounded(0x20, 0xD800)));
            }
        }
        QByteArray data = QByteArray(little ? "\xff\xfe" : "\xfe\xff");
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            data.append(little ? low : high).append(little ? high : low);
        }
        // A file whose first character is U+0000 after FF FE could be UTF-32; this one is not about that.
        if (data.startsWith(QByteArray("\xff\xfe\0\0", 4)))
            continue;
        const bool odd = random.bounded(4) == 0;
        if (odd)
            data += 'z';
        SCOPED_TRACE(data.toHex().toStdString());
        const TextFileDecoding::DecodedText decoded = TextFileDecoding::decode(data);
        ASSERT_EQ(decoded.encoding, little ? Encoding::Utf16LE : Encoding::Utf16BE);
        ASSERT_EQ(decoded.markCount, lone + (odd ? 1 : 0));
        ASSERT_EQ(decoded.text.size(), text.size() + (odd ? 1 : 0));
        if (decoded.isExact()) {
            ASSERT_EQ(utf16(decoded.text, little).toHex(), data.mid(2).toHex());
        }
    }
}

} // namespace
