#include "platform/ContentDecoding.h"
#include "support/Packing.h"

#include <gtest/gtest.h>

namespace {

QByteArray listText(qsizetype size) {
    QByteArray text;
    text.reserve(size + 64);
    for (int row = 0; text.size() < size; ++row)
        text += "{\"Order\":" + QByteArray::number(row) + ",\"Value\":\"" +
                QByteArray::number(qint64(row) * 7919 % 100003) + "\"},";
    return text;
}

// The encodings a fast-packing server picks are read as gzip is, with the same kinds of refusal.
TEST(ContentDecodingFormatsTest, unpacksBrotliAndZstdAndSaysWhyWhenItCannot) {
    const QByteArray text = listText(64 * 1024);
    const QByteArray large = listText(12 * 1024 * 1024);
    const QByteArray zeros(50 * 1024 * 1024, '\0');
    QByteArray zstdBadCheck = Packing::packZstd(text);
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
            EXPECT_TRUE(body == c.expected) << body.size() << " bytes instead of " << c.expected.size();
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->reason, c.error);
        }
    }
}

} // namespace
