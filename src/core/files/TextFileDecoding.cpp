#include "core/files/TextFileDecoding.h"

namespace TextFileDecoding {

namespace {

constexpr char16_t Replacement = 0xFFFD;

// Windows-1252's 0x80-0x9F; 0 where the code page has no character.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Builds the text into a buffer sized for the worst case, and keeps the first few marks.
class Writer {
public:
    Writer(DecodedText& out, const QByteArray& data, qsizetype maxUnits)
        : out_(out), data_(data), text_(maxUnits, Qt::Uninitialized), at_(text_.data()) {}

    void put(char16_t unit) { *at_++ = unit; }
    void put(char32_t scalar) {
        if (scalar < 0x10000) {
            put(char16_t(scalar));
            return;
        }
        put(char16_t(QChar::highSurrogate(scalar)));
        put(char16_t(QChar::lowSurrogate(scalar)));
    }
    void mark(qsizetype offset, qsizetype length, MarkKind kind) {
        put(Replacement);
        ++out_.markCount;
        if (out_.marks.size() < KeptMarks)
            out_.marks.append(Mark{offset, data_.mid(offset, length), kind});
    }
    void finish() {
        text_.truncate(at_ - text_.data());
        out_.text = std::move(text_);
    }

private:
    DecodedText& out_;
    const QByteArray& data_;
    QString text_;
    QChar* at_;
};

const uchar* bytesOf(const QByteArray& data) {
    return reinterpret_cast<const uchar*>(data.constData());
}

// Well-formed UTF-8 as Unicode defines it (no overlong forms, no surrogates, nothing past U+10FFFF). An
// ill-formed part is marked as one U+FFFD per maximal part that could have begun a character. Answers how
// many characters took more than one byte.
qsizetype decodeUtf8(const QByteArray& data, qsizetype from, DecodedText& out) {
    const uchar* bytes = bytesOf(data);
    const qsizetype size = data.size();
    Writer writer(out, data, size - from);
    qsizetype multibyte = 0;
    qsizetype i = from;
    while (i < size) {
        const uchar lead = bytes[i];
        if (lead < 0x80) {
            writer.put(char16_t(lead));
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80;
        uchar high = 0xBF;
        char32_t scalar = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            scalar = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            scalar = lead & 0x0F;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            scalar = lead & 0x07;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        if (length == 0) {
            writer.mark(i, 1, MarkKind::InvalidBytes);
            ++i;
            continue;
        }
        int taken = 1;
        for (; taken < length && i + taken < size; ++taken) {
            const uchar next = bytes[i + taken];
            if (next < low || next > high)
                break;
            scalar = (scalar << 6) | (next & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        if (taken == length) {
            writer.put(scalar);
            ++multibyte;
        } else {
            writer.mark(i, taken, i + taken == size ? MarkKind::CutShort : MarkKind::InvalidBytes);
        }
        i += taken;
    }
    writer.finish();
    return multibyte;
}

char32_t unitAt(const uchar* bytes, qsizetype i, int width, bool little) {
    char32_t unit = 0;
    for (int k = 0; k < width; ++k)
        unit |= char32_t(bytes[i + (little ? k : width - 1 - k)]) << (8 * k);
    return unit;
}

void decodeUtf16(const QByteArray& data, qsizetype from, bool little, DecodedText& out) {
    const uchar* bytes = bytesOf(data);
    const qsizetype size = data.size();
    Writer writer(out, data, (size - from) / 2 + 1);
    qsizetype i = from;
    for (; i + 1 < size; i += 2) {
        const auto unit = char16_t(unitAt(bytes, i, 2, little));
        if (!QChar::isSurrogate(unit)) {
            writer.put(unit);
            continue;
        }
        if (QChar::isHighSurrogate(unit) && i + 3 < size) {
            const auto next = char16_t(unitAt(bytes, i + 2, 2, little));
            if (QChar::isLowSurrogate(next)) {
                writer.put(unit);
                writer.put(next);
                i += 2;
                continue;
            }
        }
        writer.mark(i, 2, MarkKind::LoneSurrogate);
    }
    if (i < size)
        writer.mark(i, size - i, MarkKind::CutShort);
    writer.finish();
}

bool isScalar(char32_t unit) {
    return unit <= 0x10FFFF && (unit < 0xD800 || unit > 0xDFFF);
}

// Text after a UTF-32 byte order mark that is whole UTF-32: every unit a character, none cut short.
bool isUtf32(const QByteArray& data, qsizetype from, bool little) {
    if ((data.size() - from) % 4 != 0)
        return false;
    const uchar* bytes = bytesOf(data);
    for (qsizetype i = from; i < data.size(); i += 4) {
        if (!isScalar(unitAt(bytes, i, 4, little)))
            return false;
    }
    return true;
}

void decodeUtf32(const QByteArray& data, qsizetype from, bool little, DecodedText& out) {
    const uchar* bytes = bytesOf(data);
    Writer writer(out, data, (data.size() - from) / 2);
    for (qsizetype i = from; i < data.size(); i += 4)
        writer.put(unitAt(bytes, i, 4, little));
    writer.finish();
}

void decodeWindows1252(const QByteArray& data, DecodedText& out) {
    const uchar* bytes = bytesOf(data);
    Writer writer(out, data, data.size());
    for (qsizetype i = 0; i < data.size(); ++i) {
        const uchar byte = bytes[i];
        if (byte < 0x80 || byte > 0x9F) {
            writer.put(char16_t(byte));
        } else if (const char16_t mapped = windows1252High[byte - 0x80]) {
            writer.put(mapped);
        } else {
            // The five bytes the code page leaves out stand for no character at all.
            writer.mark(i, 1, MarkKind::InvalidBytes);
        }
    }
    writer.finish();
}

} // namespace

DecodedText decode(const QByteArray& data) {
    DecodedText out;
    const auto startsWith = [&data](const char* bom, qsizetype length) {
        return data.size() >= length && data.startsWith(QByteArrayView(bom, length));
    };
    const auto withMark = [&out](Encoding encoding) {
        out.encoding = encoding;
        out.byteOrderMark = true;
    };
    if (startsWith("\xEF\xBB\xBF", 3)) {
        withMark(Encoding::Utf8);
        decodeUtf8(data, 3, out);
        return out;
    }
    // FF FE 00 00 also begins UTF-16LE text whose first character is U+0000: UTF-32 only when all of it is.
    if (startsWith("\xFF\xFE\0\0", 4) && isUtf32(data, 4, true)) {
        withMark(Encoding::Utf32LE);
        decodeUtf32(data, 4, true, out);
        return out;
    }
    if (startsWith("\0\0\xFE\xFF", 4) && isUtf32(data, 4, false)) {
        withMark(Encoding::Utf32BE);
        decodeUtf32(data, 4, false, out);
        return out;
    }
    if (startsWith("\xFF\xFE", 2) || startsWith("\xFE\xFF", 2)) {
        const bool little = data.at(0) == '\xFF';
        withMark(little ? Encoding::Utf16LE : Encoding::Utf16BE);
        decodeUtf16(data, 2, little, out);
        return out;
    }
    // Text that is UTF-8 but for a few bytes (a stray byte pasted in) stays UTF-8 with those bytes marked;
    // single-byte text has hardly any valid sequences of several bytes and many that are not.
    const qsizetype multibyte = decodeUtf8(data, 0, out);
    if (out.markCount == 0 || (multibyte > 0 && out.markCount <= multibyte))
        return out;
    out = DecodedText{};
    out.encoding = Encoding::Windows1252;
    decodeWindows1252(data, out);
    return out;
}

QString encodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8:
        return QStringLiteral("UTF-8");
    case Encoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case Encoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case Encoding::Utf32LE:
        return QStringLiteral("UTF-32LE");
    case Encoding::Utf32BE:
        return QStringLiteral("UTF-32BE");
    case Encoding::Windows1252:
        return QStringLiteral("Windows-1252");
    }
    return {};
}

} // namespace TextFileDecoding
