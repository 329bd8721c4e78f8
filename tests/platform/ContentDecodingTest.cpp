/*
 * Checks ContentDecoding::decode as its callers use it: it takes the encoding name and a body,
 * unpacks the body in place, and returns a Failure when it refuses. The first test passes no
 * largest size and covers names, joined members, damage and the ratio rule. The second passes a
 * small largest size and checks that gzip, both forms of deflate, brotli and zstd are all held to
 * it. A Failure carries a reason to show and a tooLarge flag that sets the size limit apart from
 * other refusals.
 */
#include "platform/net/ContentDecoding.h"
#include "support/Packing.h"

#include <gtest/gtest.h>

namespace {

// Text of about size bytes that packs about as well as a reply of rows does.
QByteArray rowsText(qsizetype size) {
    QByteArray text;
    // The loop stops after the row that reaches size, and a row is at most 37 bytes long, so 64
    // spare bytes mean the text never has to grow again.
    text.reserve(size + 64);
    for (int row = 0; text.size() < size; ++row)
        text += "{\"Order\":" + QByteArray::number(row) + ",\"Value\":\"" +
                QByteArray::number(qint64(row) * 7919 % 100003) + "\"},";
    return text;
}

TEST(ContentDecodingTest, unpacksWhatItClaimsAndSaysWhyWhenItCannot) {
    const QByteArray text = rowsText(64 * 1024);
    QByteArray badCheck = Packing::pack(text);
    // A gzip member ends with four bytes of CRC-32 and four of length, so size - 6 is the third
    // CRC byte. The packed data before it is untouched and unpacks in full; the mismatch shows
    // when the sums are compared at the end.
    badCheck[badCheck.size() - 6] = char(badCheck[badCheck.size() - 6] ^ 0x55); // inside the CRC
    const QByteArray zeros(50 * 1024 * 1024, '\0');
    const QByteArray large = rowsText(12 * 1024 * 1024);
    struct Case {
        const char* name;
        QByteArray encoding;
        QByteArray body;
        QByteArray expected; // when it can be read
        QString error;       // when it cannot
    };
    const Case cases[] = {
        {"no encoding", "", text, text, {}},
        {"identity", "identity", text, text, {}},
        {"gzip, any case and spacing", " GZip ", Packing::pack(text), text, {}},
        {"x-gzip", "x-gzip", Packing::pack(text), text, {}},
        {"two gzip members one after the other",
         "gzip",
         Packing::pack(text) + Packing::pack("tail"),
         text + "tail",
         {}},
        {"an empty body", "gzip", {}, {}, {}},
        {"a large reply that packs well", "gzip", Packing::pack(large), large, {}},
        {"not gzip at all", "gzip", text, {}, "incorrect header check"},
        {"cut short", "gzip", Packing::pack(text).left(40), {}, "unexpected end of data"},
        {"a wrong check sum", "gzip", badCheck, {}, "incorrect data check"},
        {"bytes after the end",
         "gzip",
         Packing::pack(text) + "junk",
         {},
         "unexpected data after the end of the compressed data"},
        {"a bomb", "gzip", Packing::pack(zeros), {}, "it unpacks to more than 40 times its size"},
        {"deflate cut short",
         "deflate",
         Packing::pack(text, Packing::Format::Zlib).left(40),
         {},
         "unexpected end of data"},
        {"two encodings",
         "gzip, gzip",
         Packing::pack(Packing::pack(text)),
         {},
         "the encoding gzip, gzip was not asked for"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // decode() writes its result into the body it is given, so it gets a copy and the table
        // row stays as it was.
        QByteArray body = c.body;
        const std::optional<ContentDecoding::Failure> failure = ContentDecoding::decode(c.encoding, body);
        if (c.error.isEmpty()) {
            ASSERT_FALSE(failure.has_value()) << failure->reason.toStdString();
            EXPECT_TRUE(body == c.expected) << body.size() << " bytes instead of " << c.expected.size();
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->reason, c.error);
            // Damage, an encoding that was not asked for and even the ratio rule leave the flag
            // unset; it is kept for bodies that pass the largest size.
            EXPECT_FALSE(failure->tooLarge);
        }
    }
}

// The largest size counts unpacked bytes, across every member, whatever the packed size or the ratio.
TEST(ContentDecodingTest, refusesABodyOnceItUnpacksPastTheLargestSize) {
    const qint64 largest = 256 * 1024;
    // The rows end at a row boundary, so they are cut to 262145 bytes, one past the limit, and
    // exact is the first 262144 of them. In the two-member case the single "x" brings the total to
    // 262145 as well.
    const QByteArray text = rowsText(largest + 1).left(largest + 1);
    const QByteArray exact = text.left(largest);
    struct Case {
        const char* name;
        QByteArray encoding;
        QByteArray body;
        bool tooLarge;
    };
    // The zeros unpack to 2 MiB from a tiny body, so they would break the ratio rule too; the flag
    // must still say that the size was the reason. The two deflate rows share one encoding name,
    // so decode() has to tell the zlib form from the bare one by itself.
    const Case cases[] = {
        {"exactly the largest size", "gzip", Packing::pack(exact), false},
        {"one byte past it", "gzip", Packing::pack(text), true},
        {"past it in the second member", "gzip", Packing::pack(exact) + Packing::pack("x"), true},
        {"zlib deflate past it", "deflate", Packing::pack(text, Packing::Format::Zlib), true},
        {"bare deflate past it", "deflate", Packing::pack(text, Packing::Format::BareDeflate), true},
        {"zeros far past it", "gzip", Packing::pack(QByteArray(8 * largest, '\0')), true},
        {"brotli past it", "br", Packing::packBrotli(text), true},
        {"zstd past it", "zstd", Packing::packZstd(text), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body = c.body;
        const std::optional<ContentDecoding::Failure> failure =
            ContentDecoding::decode(c.encoding, body, largest);
        if (!c.tooLarge) {
            ASSERT_FALSE(failure.has_value()) << failure->reason.toStdString();
            EXPECT_EQ(body, exact);
        } else {
            ASSERT_TRUE(failure.has_value());
            EXPECT_TRUE(failure->tooLarge) << failure->reason.toStdString();
        }
    }
}

} // namespace
