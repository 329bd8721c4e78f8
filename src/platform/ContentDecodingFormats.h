#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Unpackers of the Content-Encodings "br" and "zstd", beside the zlib ones in ContentDecoding. A bridge
// that packs with these does so faster than with gzip, so a large reply reaches the client sooner.
namespace ContentDecodingFormats {

// Above ContentDecoding::ExpansionCheckThreshold of unpacked output, a body that unpacks to more than this
// many times its packed size is refused. These formats pack text much tighter than gzip does.
constexpr qsizetype MaxExpansion = 100;

// The whole of packed unpacked into out; why not when it cannot be.
std::optional<QString> unpackBrotli(const QByteArray& packed, QByteArray& out);
// Frames one after another unpack one after another, as the format allows.
std::optional<QString> unpackZstd(const QByteArray& packed, QByteArray& out);

} // namespace ContentDecodingFormats
