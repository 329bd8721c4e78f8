#pragma once

#include <QByteArray>
#include <zlib.h>

// Packs bytes as a server would before sending them under a Content-Encoding.
namespace Packing {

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

} // namespace Packing
