#pragma once

#include "platform/net/ContentDecoding.h"

#include <QByteArray>
#include <optional>

// Unpackers of the Content-Encodings "br" and "zstd", beside the zlib ones in ContentDecoding. A bridge
// that packs with these does so faster than with gzip, so a large reply reaches the client sooner.
namespace ContentDecodingFormats {

// Above ContentDecoding::ExpansionCheckThreshold of unpacked output, a body that unpacks to more than this
// many times its packed size is refused. These formats pack text much tighter than gzip does.
constexpr qsizetype MaxExpansion = 100;

// The whole of packed unpacked into out, at most maxBytes of it (0: no limit); why not when it cannot be.
// Past maxBytes it stops at once, out never holding more than one byte beyond it.
std::optional<ContentDecoding::Failure> unpackBrotli(const QByteArray& packed, QByteArray& out,
                                                     qint64 maxBytes = 0);
// Frames one after another unpack one after another, as the format allows.
std::optional<ContentDecoding::Failure> unpackZstd(const QByteArray& packed, QByteArray& out,
                                                   qint64 maxBytes = 0);

} // namespace ContentDecodingFormats
