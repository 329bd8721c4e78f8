#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Unpacks an HTTP reply body sent under a Content-Encoding. The client asks for these encodings itself
// and unpacks on the background pool, so a body that is not what it claims fails with zlib's reason.
class ContentDecoding {
public:
    // The Accept-Encoding the client sends: those a server packs fastest first, as the network layer
    // offers them when it unpacks by itself, so a bridge packs a reply no slower for this client.
    static QByteArray acceptedEncodings() { return QByteArrayLiteral("zstd, br, gzip, deflate"); }

    // Above this much unpacked output, a body that unpacks to more than MaxExpansion times its packed
    // size is refused as a compression bomb.
    static constexpr qsizetype ExpansionCheckThreshold = 10 * 1024 * 1024;
    static constexpr qsizetype MaxExpansion = 40;

    // Why a body could not be unpacked.
    struct Failure {
        QString reason;
        bool tooLarge = false; // it unpacks to more than the largest size asked for
    };
    // The failure of a body that unpacks past maxBytes, whatever its encoding.
    static Failure pastLargestSize(qint64 maxBytes);

    // Replaces body by its unpacked bytes as contentEncoding (the header's value) says; no encoding or
    // "identity" leaves it alone. maxBytes > 0 refuses a body once it unpacks past that many bytes, so a
    // small packed body cannot grow without bound. Returns why it could not, body then being unspecified.
    static std::optional<Failure> decode(const QByteArray& contentEncoding, QByteArray& body,
                                         qint64 maxBytes = 0);
};
