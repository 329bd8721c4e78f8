/*
 * Converts between 16 raw bytes, QUuid, text and an archive map. Bytes are kept in the order in
 * which their digits appear in the text, and both the parser and the formatter rely on that. The
 * text constructor and guidFromString() share guidBytesFromString() and differ in how they report
 * bad text: one throws, the other returns no value.
 */
#include "core/containers/Guid.h"

#include "core/errors/PLNException.h"

#include <QByteArray>
#include <cstring>

namespace {

int hexValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// The pointer must lead to at least 16 readable bytes; a null pointer gives the empty GUID.
Guid::Guid(const quint8* bytePointer) {
    if (bytePointer)
        std::memcpy(data_.data(), bytePointer, data_.size());
}

Guid::Guid(const QUuid& uuid) {
    // The RFC 4122 form is big-endian, so its bytes follow the order of the text digits;
    // uuidBytes() relies on the same form for the way back.
    const QByteArray raw = uuid.toRfc4122();
    std::memcpy(data_.data(), raw.constData(), data_.size());
}

Guid::Guid(const QString& text) {
    if (!guidBytesFromString(text, data_.data())) {
        throw PLNException(QStringLiteral("Guid wrong format"),
                           QStringLiteral("The string %1 is not a value guid").arg(text));
    }
}

const Guid& Guid::emptyGuid() {
    static const Guid empty;
    return empty;
}

Guid Guid::randomGuid() {
    return Guid(QUuid::createUuid());
}

std::optional<Guid> Guid::guidFromString(const QString& text) {
    Bytes bytes{};
    if (!guidBytesFromString(text, bytes.data()))
        return std::nullopt;
    return Guid(bytes);
}

bool Guid::guidBytesFromString(const QString& text, quint8* bytes) {
    if (!bytes)
        return false;
    // Clearing comes before the checks, as the digits are merged in with OR below. After a failure
    // the buffer may hold the digits read so far.
    std::memset(bytes, 0, 16);
    if (text.isEmpty())
        return false;
    const qsizetype length = text.size();
    const QChar first = text.at(0);
    qsizetype hyphenBase = 0;
    if (first == QLatin1Char('(') || first == QLatin1Char('{')) {
        const QChar closing = first == QLatin1Char('(') ? QLatin1Char(')') : QLatin1Char('}');
        // The brackets add two characters to the plain lengths: 32 + 2 = 34 without hyphens, 36 +
        // 2 = 38 with them.
        if ((length != 34 && length != 38) || text.at(length - 1) != closing)
            return false;
        hyphenBase = 1;
    } else if (length != 32 && length != 36) {
        return false;
    }
    // An opening bracket shifts the hyphens by one, from 8, 13, 18, 23 to 9, 14, 19, 24.
    if (length - 2 * hyphenBase == 36) {
        for (const qsizetype at : {8, 13, 18, 23}) {
            if (text.at(at + hyphenBase) != QLatin1Char('-'))
                return false;
        }
    }
    int digit = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('-') || c == QLatin1Char('{') || c == QLatin1Char('}') ||
            c == QLatin1Char('(') || c == QLatin1Char(')'))
            continue;
        const int value = hexValue(c);
        // The digit limit keeps the write below inside the 16 bytes.
        if (value < 0 || digit >= 32)
            return false;
        // The first digit of a pair is the high half: "3f" gives 0x30, then 0x30 | 0x0f = 0x3f.
        bytes[digit / 2] |= quint8(digit % 2 == 0 ? value << 4 : value);
        ++digit;
    }
    return digit >= 31;
}

QUuid Guid::uuidBytes() const {
    return QUuid::fromRfc4122(
        QByteArrayView(reinterpret_cast<const char*>(data_.data()), qsizetype(data_.size())));
}

void Guid::byteDataToBuffer(quint8* buffer) const {
    if (buffer)
        std::memcpy(buffer, data_.data(), data_.size());
}

quint32 Guid::hash() const {
    quint32 result = 0;
    for (size_t word = 0; word < 4; ++word) {
        const size_t at = word * 4;
        // The words are put together byte by byte, so the result does not depend on the machine's
        // byte order. Bytes 01 02 00 00 as the first word give 0x0201.
        result ^= quint32(data_[at]) | quint32(data_[at + 1]) << 8 | quint32(data_[at + 2]) << 16 |
                  quint32(data_[at + 3]) << 24;
    }
    return result;
}

QString Guid::stringValueWithFormat(int flags) const {
    const char* digits = (flags & UpperCase) ? "0123456789ABCDEF" : "0123456789abcdef";
    QString text;
    text.reserve(38);
    // Braces win when both bracket flags are set; the closing test below must keep the same order.
    if (flags & Braces)
        text += QLatin1Char('{');
    else if (flags & Parentheses)
        text += QLatin1Char('(');
    for (size_t i = 0; i < data_.size(); ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give digit groups of 8-4-4-4-12.
        if ((flags & Hyphens) && (i == 4 || i == 6 || i == 8 || i == 10))
            text += QLatin1Char('-');
        text += QLatin1Char(digits[data_[i] >> 4]);
        text += QLatin1Char(digits[data_[i] & 0x0F]);
    }
    if (flags & Braces)
        text += QLatin1Char('}');
    else if (flags & Parentheses)
        text += QLatin1Char(')');
    return text;
}

void Guid::encodeWithCoder(QVariantMap& coder) const {
    coder.insert(QStringLiteral("data"),
                 QByteArray(reinterpret_cast<const char*>(data_.data()), qsizetype(data_.size())));
}

Guid Guid::initWithCoder(const QVariantMap& coder) {
    const QVariant stored = coder.value(QStringLiteral("data"));
    // The stored type must be exactly QByteArray; a text that could be converted to one is
    // refused.
    if (stored.metaType() != QMetaType::fromType<QByteArray>())
        return Guid();
    const QByteArray data = stored.toByteArray();
    // The pointer constructor reads 16 bytes without knowing the length, so it has to be checked
    // here.
    if (data.size() != 16)
        return Guid();
    return Guid(reinterpret_cast<const quint8*>(data.constData()));
}
