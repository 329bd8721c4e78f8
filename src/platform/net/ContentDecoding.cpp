/*
 * Turns a packed reply body into plain bytes, choosing the unpacker by the header's value. decode
 * settles absent and unknown encodings first, hands brotli and zstd to ContentDecodingFormats and
 * runs gzip and deflate through inflateAll, with a second try for deflate. inflateAll calls zlib
 * in a loop, growing the output and checking its size and expansion after each step. The body is
 * replaced only after unpacking has succeeded.
 */
#include "platform/net/ContentDecoding.h"

#include "platform/net/ContentDecodingFormats.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace {

// zlib: 15 bits of window, +32 to take a zlib or a gzip header, negative for bare deflate data.
constexpr int kZlibOrGzip = 15 + 32;
constexpr int kBareDeflate = -15;

// Looks only at input already fed to zlib; fewer than two bytes count as no further member.
bool startsAnotherGzipMember(const Bytef* next, uInt available) {
    return available >= 2 && next[0] == 0x1f && next[1] == 0x8b;
}

using Failure = ContentDecoding::Failure;

Failure because(const QString& reason) {
    return Failure{reason, false};
}

// The whole of packed, unpacked into out, at most maxBytes of it (0: no limit); why not when it cannot be.
std::optional<Failure> inflateAll(const QByteArray& packed, int windowBits, qint64 maxBytes,
                                  QByteArray& out) {
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        return because(QStringLiteral("out of memory"));
    // Declared only after inflateInit2 has succeeded, so each return below frees zlib's state
    // exactly once.
    struct End {
        z_stream* s;
        ~End() { inflateEnd(s); }
    } end{&stream};

    const auto* input = reinterpret_cast<const Bytef*>(packed.constData());
    qsizetype inputLeft = packed.size();
    qsizetype written = 0;
    out.clear();
    // zlib counts its input in a uInt, so a body longer than UINT_MAX goes in by pieces, the next
    // one only when the last is used up.
    auto feed = [&] {
        if (stream.avail_in == 0 && inputLeft > 0) {
            stream.next_in = const_cast<Bytef*>(input);
            stream.avail_in = uInt(std::min<qsizetype>(inputLeft, UINT_MAX));
            input += stream.avail_in;
            inputLeft -= stream.avail_in;
        }
    };
    // Bytes zlib has really read: with 1000 bytes fed at once and 300 still in avail_in, 1000 - 0
    // - 300 = 700.
    auto consumed = [&] { return packed.size() - inputLeft - qsizetype(stream.avail_in); };

    for (;;) {
        feed();
        // A 10 KB body starts with a 256 KB buffer, and once that is full it doubles to 512 KB.
        // With a maxBytes of 100000 the buffer stops at 100001 bytes; filling the last one is
        // refused below, so inflate is not called without room.
        if (out.size() - written < 64 * 1024) {
            qsizetype grown = std::max<qsizetype>({written * 2, packed.size() * 4, 256 * 1024});
            // One byte past the largest size is enough to know a body passes it.
            if (maxBytes > 0)
                grown = std::min<qsizetype>(grown, qsizetype(maxBytes) + 1);
            if (grown > out.size())
                out.resize(grown);
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + written);
        stream.avail_out = uInt(std::min<qsizetype>(out.size() - written, UINT_MAX));
        const uInt room = stream.avail_out;
        const int status = inflate(&stream, Z_NO_FLUSH);
        written += room - stream.avail_out;

        // Checked before the expansion, so that a body breaking both rules is reported as
        // tooLarge, which decode looks at afterwards.
        if (maxBytes > 0 && written > maxBytes)
            return ContentDecoding::pastLargestSize(maxBytes);
        // Compares with the input read so far, so a bomb is stopped midway: 11 MB out of 200 KB is
        // refused, as 40 times 200 KB is about 8 MB, while 11 MB out of 300 KB passes.
        if (written > ContentDecoding::ExpansionCheckThreshold &&
            written > ContentDecoding::MaxExpansion * std::max<qsizetype>(1, consumed()))
            return because(QStringLiteral("it unpacks to more than %1 times its size")
                               .arg(ContentDecoding::MaxExpansion));

        switch (status) {
        case Z_OK:
            // All input is read and room was left over, so zlib holds nothing back and the stream
            // was cut short. With the output full there may be more to come, and the loop goes on.
            if (stream.avail_in == 0 && inputLeft == 0 && stream.avail_out != 0)
                return because(QStringLiteral("unexpected end of data"));
            continue;
        case Z_BUF_ERROR:
            // No progress was possible: either out of input or out of room; room is added above.
            if (stream.avail_in == 0 && inputLeft == 0)
                return because(QStringLiteral("unexpected end of data"));
            continue;
        case Z_STREAM_END:
            // The stream may end just where a fed piece ends; feeding again shows whether the body
            // goes on.
            feed();
            if (stream.avail_in == 0) {
                out.resize(written);
                return std::nullopt;
            }
            // gzip allows several members one after another; anything else after the end is not data.
            if (windowBits == kZlibOrGzip && startsAnotherGzipMember(stream.next_in, stream.avail_in) &&
                inflateReset(&stream) == Z_OK)
                continue;
            // Also reached by a bare deflate stream with anything after its end, since only gzip
            // can have further members.
            return because(QStringLiteral("unexpected data after the end of the compressed data"));
        case Z_NEED_DICT:
            return because(QStringLiteral("it needs a preset dictionary"));
        case Z_MEM_ERROR:
            return because(QStringLiteral("out of memory"));
        default:
            return because(stream.msg ? QString::fromLatin1(stream.msg)
                                      : QStringLiteral("invalid compressed data"));
        }
    }
}

} // namespace

Failure ContentDecoding::pastLargestSize(qint64 maxBytes) {
    return Failure{QStringLiteral("it unpacks to more than %1 bytes").arg(maxBytes), true};
}

std::optional<Failure> ContentDecoding::decode(const QByteArray& contentEncoding, QByteArray& body,
                                               qint64 maxBytes) {
    // Header values compare without regard to case or outer spaces. A list such as "gzip, br"
    // matches no single name and is refused.
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    if (encoding.isEmpty() || encoding == "identity")
        return std::nullopt;
    if (encoding != "gzip" && encoding != "x-gzip" && encoding != "deflate" && encoding != "br" &&
        encoding != "zstd")
        return because(
            QStringLiteral("the encoding %1 was not asked for").arg(QString::fromLatin1(encoding.left(40))));
    // A reply without a body, as to a HEAD request, can still name an encoding; the unpackers
    // would report it as cut short.
    if (body.isEmpty())
        return std::nullopt;

    QByteArray out;
    std::optional<Failure> failure;
    if (encoding == "br" || encoding == "zstd") {
        failure = encoding == "br" ? ContentDecodingFormats::unpackBrotli(body, out, maxBytes)
                                   : ContentDecodingFormats::unpackZstd(body, out, maxBytes);
    } else {
        failure = inflateAll(body, kZlibOrGzip, maxBytes, out);
    }
    // "deflate" ought to carry a zlib header, but some servers send the bare stream.
    if (failure && !failure->tooLarge && encoding == "deflate") {
        // Unpacks from the start into a buffer of its own, as the first try may have left partial
        // output in out. A first try that ended as too large is not repeated, because its header
        // was evidently accepted.
        QByteArray bare;
        const std::optional<Failure> bareFailure = inflateAll(body, kBareDeflate, maxBytes, bare);
        if (!bareFailure) {
            failure.reset();
            out = std::move(bare);
        } else if (bareFailure->tooLarge) {
            // When both tries fail, the first reason is kept, unless the bare stream proved valid
            // enough to pass the size limit.
            failure = bareFailure;
        }
    }
    if (failure)
        return failure;
    body = std::move(out);
    return std::nullopt;
}
