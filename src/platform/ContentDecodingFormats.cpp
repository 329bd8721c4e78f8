/*
 * Unpacks complete brotli and zstd bodies held in memory into one growing buffer. Both unpackers
 * loop in the same way: make room, decode a step, count what was written, and give up once the
 * output is too large for the input consumed. Only success trims the buffer to its real length, so
 * after a returned reason its contents must not be used.
 */
#include "platform/ContentDecodingFormats.h"

#include "platform/ContentDecoding.h"

#include <algorithm>
#include <brotli/decode.h>
#include <memory>
#include <zstd.h>

namespace {

// Room for at least 64 KB more after written, growing the output as the zlib unpacker does.
void makeRoom(QByteArray& out, qsizetype written, qsizetype packedSize) {
    // For 1,000 packed bytes the first call gives 262,144 bytes. Once more than 196,608 are
    // written the buffer grows again, for example from 200,000 written to 400,000. It never
    // shrinks here, so decoded bytes are kept.
    if (out.size() - written < 64 * 1024)
        out.resize(std::max<qsizetype>({written * 2, packedSize * 4, 256 * 1024}));
}

bool expandsTooFar(qsizetype written, qsizetype consumed) {
    // Measured against the input consumed so far, so a body can be stopped midway: after 1,000
    // bytes read, more than 100,000 written is too much, provided the threshold is passed as well.
    // Zero bytes consumed count as one.
    return written > ContentDecoding::ExpansionCheckThreshold &&
           written > ContentDecodingFormats::MaxExpansion * std::max<qsizetype>(1, consumed);
}

QString tooFar() {
    return QStringLiteral("it unpacks to more than %1 times its size")
        .arg(ContentDecodingFormats::MaxExpansion);
}

} // namespace

std::optional<QString> ContentDecodingFormats::unpackBrotli(const QByteArray& packed, QByteArray& out) {
    std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    if (!state)
        return QStringLiteral("out of memory");
    const auto* next = reinterpret_cast<const uint8_t*>(packed.constData());
    size_t available = size_t(packed.size());
    qsizetype written = 0;
    out.clear();
    for (;;) {
        makeRoom(out, written, packed.size());
        // Worked out afresh on each pass, because growing the buffer may have moved it.
        auto* target = reinterpret_cast<uint8_t*>(out.data() + written);
        size_t room = size_t(out.size() - written);
        const size_t roomBefore = room;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(state.get(), &available, &next, &room, &target, nullptr);
        // The decoder lowers room by what it wrote, so the difference is this step's output:
        // 262,144 before and 62,144 after means 200,000 bytes.
        written += qsizetype(roomBefore - room);
        if (expandsTooFar(written, packed.size() - qsizetype(available)))
            return tooFar();
        switch (result) {
        // One stream must fill the whole body; leftover bytes are an error here, while zstd reads
        // on into a following frame.
        case BROTLI_DECODER_RESULT_SUCCESS:
            if (available != 0)
                return QStringLiteral("unexpected data after the end of the compressed data");
            out.resize(written);
            return std::nullopt;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            continue;
        // All the input was offered at once, so a wish for more means the body was cut short.
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return QStringLiteral("unexpected end of data");
        case BROTLI_DECODER_RESULT_ERROR:
        default:
            return QStringLiteral("invalid compressed data");
        }
    }
}

std::optional<QString> ContentDecodingFormats::unpackZstd(const QByteArray& packed, QByteArray& out) {
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context)
        return QStringLiteral("out of memory");
    ZSTD_inBuffer input{packed.constData(), size_t(packed.size()), 0};
    qsizetype written = 0;
    size_t hint = 0;
    out.clear();
    for (;;) {
        makeRoom(out, written, packed.size());
        // Starting at written makes the library append behind the earlier output. Its position
        // then counts from the start of the buffer, which is why written is assigned below and not
        // added to.
        ZSTD_outBuffer output{out.data(), size_t(out.size()), size_t(written)};
        hint = ZSTD_decompressStream(context.get(), &output, &input);
        // The library's own words, for a frame that needs more memory than it allows too.
        if (ZSTD_isError(hint))
            return QString::fromLatin1(ZSTD_getErrorName(hint)).toLower();
        written = qsizetype(output.pos);
        if (expandsTooFar(written, qsizetype(input.pos)))
            return tooFar();
        // With all input read, room left over means nothing more is held back.
        if (input.pos == input.size && output.pos < output.size)
            break;
    }
    // The library returns zero once a frame is fully decoded and flushed; a body cut off inside a
    // frame leaves the hint above zero.
    if (hint != 0)
        return QStringLiteral("unexpected end of data");
    out.resize(written);
    return std::nullopt;
}
