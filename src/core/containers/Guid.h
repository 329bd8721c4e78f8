#pragma once

#include <QHashFunctions>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <QVariantMap>
#include <array>
#include <optional>

// A 16-byte globally unique identifier with its text forms; all zero is the empty GUID.
class Guid {
public:
    using Bytes = std::array<quint8, 16>;

    // Text form flags, added together.
    enum Format : int { Hyphens = 1, Braces = 2, Parentheses = 4, UpperCase = 8 };

    Guid() = default; // empty
    explicit Guid(const Bytes& bytes) : data_(bytes) {}
    explicit Guid(const quint8* bytePointer);
    explicit Guid(const QUuid& uuid);
    // Throws PLNException named "Guid wrong format" when the text is not a GUID.
    explicit Guid(const QString& text);

    static const Guid& emptyGuid();
    static Guid randomGuid();
    static std::optional<Guid> guidFromString(const QString& text);
    // Parses into the 16 bytes (cleared first); false when the text is not a GUID.
    static bool guidBytesFromString(const QString& text, quint8* bytes);

    const Bytes& data() const { return data_; }
    QUuid uuidBytes() const;
    void byteDataToBuffer(quint8* buffer) const;

    bool isEqual(const Guid* other) const { return other && (other == this || other->data_ == data_); }
    bool operator==(const Guid& other) const { return data_ == other.data_; }
    // Exclusive-or of the four little-endian 32-bit words.
    quint32 hash() const;
    bool isEmpty() const { return *this == emptyGuid(); }

    QString stringValueWithFormat(int flags) const;
    QString stringValue() const { return stringValueWithFormat(Hyphens); }
    QString description() const { return stringValue(); }
    QString compactStringValue() const { return stringValueWithFormat(0); }

    // Archived as the 16 bytes under "data"; anything else there reads back as the empty GUID.
    void encodeWithCoder(QVariantMap& coder) const;
    static Guid initWithCoder(const QVariantMap& coder);

private:
    Bytes data_{};
};

inline size_t qHash(const Guid& guid, size_t seed = 0) {
    return qHash(guid.hash(), seed);
}

Q_DECLARE_METATYPE(Guid)
