/*
 * Checks that brotli and zstd bodies unpack to what was packed, and that bodies which cannot be
 * read are refused with the exact reason. The bodies are packed on the spot by the Packing
 * helpers. The first test goes through ContentDecoding::decode, which picks the format from the
 * encoding name and unpacks the body in place. The second calls the two unpack functions directly
 * with a small largest size and a separate output buffer. Both walk a table whose rows expect
 * either an output or a refusal.
 */
#include "platform/net/ContentDecodingFormats.h"
#include "support/Packing.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Adds whole rows until the text holds at least size bytes, so it can run over by part of a row; a
// caller that needs an exact length cuts it with left(). The values jump from row to row (0, 7919,
// 15838), which keeps the text from packing so tightly that the ratio rule would refuse it.
QByteArray listText(qsizetype size) {
    QByteArray text;
    text.reserve(size + 64);
    // The product needs 64 bits: 12 MiB of text takes more than 380000 rows, and row * 7919 passes
    // the largest int at row 271182.
    for (int row = 0; text.size() < size; ++row)
        text += "{\"Order\":" + QByteArray::number(row) + ",\"Value\":\"" +
                QByteArray::number(qint64(row) * 7919 % 100003) + "\"},";
    return text;
}

// The encodings a fast-packing server picks are read as gzip is, with the same kinds of refusal.
TEST(ContentDecodingFormatsTest, unpacksBrotliAndZstdAndSaysWhyWhenItCannot) {
    const QByteArray text = listText(64 * 1024);
    const QByteArray large = listText(12 * 1024 * 1024);
    // To stay within 100 times its packed size, this would have to pack to at least 524288 bytes;
    // equal bytes pack to far less.
    const QByteArray zeros(50 * 1024 * 1024, '\0');
    QByteArray zstdBadCheck = Packing::packZstd(text);
    // XOR with a value other than zero is sure to change the byte. Halfway in, the damage leaves
    // the start of the frame readable, so the refusal differs from that of a body that was never
    // zstd.
    zstdBadCheck[zstdBadCheck.size() / 2] = char(zstdBadCheck[zstdBadCheck.size() / 2] ^ 0x55);
    struct Case {
        const char* name;
        QByteArray encoding;
        QByteArray body;
        QByteArray expected; // when it can be read
        QString error;       // when it cannot
    };
    const Case cases[] = {
        {"brotli, any case", " BR ", Packing::packBrotli(text), text, {}},
        {"zstd", "zstd", Packing::packZstd(text), text, {}},
        {"a large brotli reply", "br", Packing::packBrotli(large), large, {}},
        {"a large zstd reply", "zstd", Packing::packZstd(large), large, {}},
        {"two zstd frames one after the other",
         "zstd",
         Packing::packZstd(text) + Packing::packZstd("tail"),
         text + "tail",
         {}},
        {"an empty body", "zstd", {}, {}, {}},
        {"brotli cut short", "br", Packing::packBrotli(text).left(40), {}, "unexpected end of data"},
        {"zstd cut short", "zstd", Packing::packZstd(text).left(40), {}, "unexpected end of data"},
        {"brotli with bytes after the end",
         "br",
         Packing::packBrotli(text) + "junk",
         {},
         "unexpected data after the end of the compressed data"},
        {"not brotli at all", "br", text, {}, "invalid compressed data"},
        {"not zstd at all", "zstd", text, {}, "unknown frame descriptor"},
        {"a damaged zstd frame", "zstd", zstdBadCheck, {}, "data corruption detected"},
        {"a brotli bomb", "br", Packing::packBrotli(zeros), {}, "it unpacks to more than 100 times its size"},
        {"a zstd bomb", "zstd", Packing::packZstd(zeros), {}, "it unpacks to more than 100 times its size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body = c.body;
        const std::optional<ContentDecoding::Failure> failure = ContentDecoding::decode(c.encoding, body);
        if (c.error.isEmpty()) {
            ASSERT_FALSE(failure.has_value()) << failure->reason.toStdString();
            // Compared inside EXPECT_TRUE so that a mismatch prints the two sizes and not
            // megabytes of content.
            EXPECT_TRUE(body == c.expected) << body.size() << " bytes instead of " << c.expected.size();
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->reason, c.error);
        }
    }
}

// A body is refused as soon as it unpacks past the largest size, so its buffer never holds more than one byte
// beyond it: a small packed body with a ratio under the bomb rule cannot take memory far past the limit.
TEST(ContentDecodingFormatsTest, stopsUnpackingOnceTheBodyPassesTheLargestSize) {
    const qint64 largest = 300001; // not a size the buffer grows to by itself
    const QByteArray rows = listText(4 * 1024 * 1024);
    const QByteArray exact = rows.left(largest);
    const QByteArray zeros(64 * 1024 * 1024, '\0');
    using Unpack =
        std::function<std::optional<ContentDecoding::Failure>(const QByteArray&, QByteArray&, qint64)>;
    // Called without decode() in between, so the output buffer can still be looked at after a
    // refusal.
    const Unpack brotli = ContentDecodingFormats::unpackBrotli;
    const Unpack zstd = ContentDecodingFormats::unpackZstd;
    struct Case {
        const char* name;
        Unpack unpack;
        QByteArray body;
        bool tooLarge;
    };
    const Case cases[] = {
        {"brotli, exactly the largest size", brotli, Packing::packBrotli(exact), false},
        {"zstd, exactly the largest size", zstd, Packing::packZstd(exact), false},
        {"brotli, one byte past it", brotli, Packing::packBrotli(rows.left(largest + 1)), true},
        {"zstd, one byte past it", zstd, Packing::packZstd(rows.left(largest + 1)), true},
        {"brotli rows far past it", brotli, Packing::packBrotli(rows), true},
        {"zstd rows far past it", zstd, Packing::packZstd(rows), true},
        {"zstd, past it in the second frame", zstd, Packing::packZstd(exact) + Packing::packZstd("x"), true},
        // Past the largest size long before the ratio rule looks, so it is told as too large.
        {"brotli zeros", brotli, Packing::packBrotli(zeros), true},
        {"zstd zeros", zstd, Packing::packZstd(zeros), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh buffer for each case, since its size is checked even when the body is refused.
        // With the second frame's "x", 300001 + 1 = 300002 bytes is the most it may hold.
        QByteArray out;
        const std::optional<ContentDecoding::Failure> failure = c.unpack(c.body, out, largest);
        if (!c.tooLarge) {
            ASSERT_FALSE(failure.has_value()) << failure->reason.toStdString();
            EXPECT_TRUE(out == exact) << out.size() << " bytes instead of " << exact.size();
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_TRUE(failure->tooLarge) << failure->reason.toStdString();
            EXPECT_EQ(failure->reason, "it unpacks to more than 300001 bytes");
            EXPECT_LE(out.size(), largest + 1);
        }
    }
}

} // namespace
