/*
 * Packs a whole buffer in a single call, as gzip, zlib, bare deflate, brotli or zstd. Each
 * function allocates the library's worst-case size, compresses into it, then cuts the array to the
 * bytes written. A failure comes back as an empty array, which empty input does not, since even
 * that packs to a few bytes.
 */
#pragma once

#include <QByteArray>
#include <brotli/encode.h>
#include <zlib.h>
#include <zstd.h>

// Packs bytes as a server would before sending them under a Content-Encoding.
namespace Packing {

// Values are zlib's windowBits: 15 is a 32 KB window, 16 more asks for a gzip wrapper, a negative
// sign for no header or checksum.
enum class Format { Gzip = 15 + 16, Zlib = 15, BareDeflate = -15 };

inline QByteArray pack(const QByteArray& data, Format format = Format::Gzip) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, int(format), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray();
}

// As a server packing with brotli's fastest setting.
inline QByteArray packBrotli(const QByteArray& data) {
    // Goes in as the room available and comes back as the length written.
    size_t size = BrotliEncoderMaxCompressedSize(size_t(data.size()));
    QByteArray out(qsizetype(size), '\0');
    if (!BrotliEncoderCompress(1, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_TEXT, size_t(data.size()),
                               reinterpret_cast<const uint8_t*>(data.constData()), &size,
                               reinterpret_cast<uint8_t*>(out.data())))
        return {};
    out.resize(qsizetype(size));
    return out;
}

// As a server packing with zstd's default level.
inline QByteArray packZstd(const QByteArray& data) {
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(data.size()))), '\0');
    const size_t size =
        ZSTD_compress(out.data(), size_t(out.size()), data.constData(), size_t(data.size()), 3);
    if (ZSTD_isError(size))
        return {};
    out.resize(qsizetype(size));
    return out;
}

} // namespace Packing
