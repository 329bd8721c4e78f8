/*
 * Unpacks brotli and zstd bodies by streaming them into a growing byte array. Both functions
 * repeat the same round: makeRoom, one decoder step, then refusal on the totals so far. The packed
 * body is handed over whole at the start, so a decoder still wanting input at its end means the
 * body was cut short. After a failure out may hold partial output and must not be used.
 */
#include "platform/net/ContentDecodingFormats.h"

#include "platform/net/ContentDecoding.h"

#include <algorithm>
#include <brotli/decode.h>
#include <memory>
#include <zstd.h>

namespace {

using Failure = ContentDecoding::Failure;

// Room for at least 64 KB more after written, growing the output as the zlib unpacker does, but never
// past one byte beyond maxBytes (0: no limit): that byte is enough to know a body passes it.
void makeRoom(QByteArray& out, qsizetype written, qsizetype packedSize, qint64 maxBytes) {
    if (out.size() - written >= 64 * 1024)
        return;
    qsizetype grown = std::max<qsizetype>({written * 2, packedSize * 4, 256 * 1024});
    // With a maxBytes of 1000 the buffer stops at 1001 bytes. After 1000 bytes one is still free,
    // and once that is filled refusal ends the loop, so a decoder is not called without room.
    if (maxBytes > 0)
        grown = std::min<qsizetype>(grown, qsizetype(maxBytes) + 1);
    if (grown > out.size())
        out.resize(grown);
}

// Measures against the input read so far, which stops a bomb before it is fully unpacked. The
// floor of 1 covers a decoder that has reported no input as read yet.
bool expandsTooFar(qsizetype written, qsizetype consumed) {
    return written > ContentDecoding::ExpansionCheckThreshold &&
           written > ContentDecodingFormats::MaxExpansion * std::max<qsizetype>(1, consumed);
}

// The largest size is checked first, so a body past it is told as too large whatever its ratio.
std::optional<Failure> refusal(qsizetype written, qsizetype consumed, qint64 maxBytes) {
    if (maxBytes > 0 && written > maxBytes)
        return ContentDecoding::pastLargestSize(maxBytes);
    if (expandsTooFar(written, consumed))
        return Failure{QStringLiteral("it unpacks to more than %1 times its size")
                           .arg(ContentDecodingFormats::MaxExpansion)};
    return std::nullopt;
}

} // namespace

std::optional<Failure> ContentDecodingFormats::unpackBrotli(const QByteArray& packed, QByteArray& out,
                                                            qint64 maxBytes) {
    // Owned by the pointer, so every return below frees the decoder.
    std::unique_ptr<BrotliDecoderState, void (*)(BrotliDecoderState*)> state(
        BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
    if (!state)
        return Failure{QStringLiteral("out of memory")};
    const auto* next = reinterpret_cast<const uint8_t*>(packed.constData());
    size_t available = size_t(packed.size());
    qsizetype written = 0;
    out.clear();
    for (;;) {
        makeRoom(out, written, packed.size(), maxBytes);
        // Worked out anew each round, because makeRoom may have moved the buffer and the decoder
        // advances the pointer it is given. next and available carry over instead, so reading
        // resumes where it stopped.
        auto* target = reinterpret_cast<uint8_t*>(out.data() + written);
        size_t room = size_t(out.size() - written);
        const size_t roomBefore = room;
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(state.get(), &available, &next, &room, &target, nullptr);
        // The decoder lowers room by what it wrote: from 262144 down to 62144 means 200000 new
        // bytes.
        written += qsizetype(roomBefore - room);
        // Comes before the result is looked at, so a body that finishes in this very step is held
        // to the limits too.
        if (std::optional<Failure> refused = refusal(written, packed.size() - qsizetype(available), maxBytes))
            return refused;
        switch (result) {
        case BROTLI_DECODER_RESULT_SUCCESS:
            // A brotli body is a single stream here; unlike gzip members, nothing may follow it.
            if (available != 0)
                return Failure{QStringLiteral("unexpected data after the end of the compressed data")};
            out.resize(written);
            return std::nullopt;
        // The output is full, so the next round enlarges it and the decoder goes on from its kept
        // state.
        case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
            continue;
        case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
            return Failure{QStringLiteral("unexpected end of data")};
        case BROTLI_DECODER_RESULT_ERROR:
        default:
            return Failure{QStringLiteral("invalid compressed data")};
        }
    }
}

std::optional<Failure> ContentDecodingFormats::unpackZstd(const QByteArray& packed, QByteArray& out,
                                                          qint64 maxBytes) {
    std::unique_ptr<ZSTD_DCtx, size_t (*)(ZSTD_DCtx*)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    if (!context)
        return Failure{QStringLiteral("out of memory")};
    // The library moves pos forward as it reads, so the same input buffer serves all rounds.
    ZSTD_inBuffer input{packed.constData(), size_t(packed.size()), 0};
    qsizetype written = 0;
    size_t hint = 0;
    out.clear();
    for (;;) {
        makeRoom(out, written, packed.size(), maxBytes);
        // Built anew each round, as makeRoom may have moved the data. Starting pos at written
        // makes the library append, and output.pos is afterwards the total and not just this
        // round's share.
        ZSTD_outBuffer output{out.data(), size_t(out.size()), size_t(written)};
        // The result is an error code, 0 at the end of a frame, or a hint at how much more input
        // is wanted, so it must be tested for an error before it is read as a number.
        hint = ZSTD_decompressStream(context.get(), &output, &input);
        // The library's own words, for a frame that needs more memory than it allows too.
        if (ZSTD_isError(hint))
            return Failure{QString::fromLatin1(ZSTD_getErrorName(hint)).toLower()};
        written = qsizetype(output.pos);
        // input.pos is what has been read so far, the counterpart of the packed size less
        // available in unpackBrotli.
        if (std::optional<Failure> refused = refusal(written, qsizetype(input.pos), maxBytes))
            return refused;
        // With all input read, room left over means nothing more is held back.
        if (input.pos == input.size && output.pos < output.size)
            break;
    }
    if (hint != 0)
        return Failure{QStringLiteral("unexpected end of data")};
    // Cuts off the spare room that makeRoom added beyond the bytes written.
    out.resize(written);
    return std::nullopt;
}
