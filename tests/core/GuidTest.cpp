/*
 * Pins down how a Guid turns into text, platform UUID, raw bytes and archive, and how it is read
 * back from each. Nearly all tests share one constant sample, so the expected strings, hash and
 * buffers can be derived from its sixteen bytes. Bad input has two outcomes: the static readers
 * report failure, while the constructor throws.
 */
#include "core/containers/Guid.h"
#include "core/errors/PLNException.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// All sixteen bytes differ, so a swapped or reversed byte shows up in any comparison.
const Guid::Bytes SampleBytes = {0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef,
                                 0xfe, 0xdc, 0xba, 0x98, 0x76, 0x54, 0x32, 0x10};
const Guid Sample(SampleBytes);

TEST(GuidTest, writesTheTextForms) {
    // The flags add up: 1 sets hyphens, 2 braces, 4 parentheses and 8 capital letters. So 11 = 8 +
    // 2 + 1 gives capitals in braces with hyphens, and 6 = 2 + 4 shows that braces win over
    // parentheses.
    const std::pair<int, const char*> cases[] = {
        {0, "0123456789abcdeffedcba9876543210"},        {1, "01234567-89ab-cdef-fedc-ba9876543210"},
        {2, "{0123456789abcdeffedcba9876543210}"},      {4, "(0123456789abcdeffedcba9876543210)"},
        {6, "{0123456789abcdeffedcba9876543210}"},      {8, "0123456789ABCDEFFEDCBA9876543210"},
        {11, "{01234567-89AB-CDEF-FEDC-BA9876543210}"}, {13, "(01234567-89AB-CDEF-FEDC-BA9876543210)"},
    };
    for (const auto& [flags, expected] : cases)
        EXPECT_EQ(Sample.stringValueWithFormat(flags), QString::fromLatin1(expected)) << flags;
    EXPECT_EQ(Sample.stringValue(), Sample.stringValueWithFormat(1));
    EXPECT_EQ(Sample.description(), Sample.stringValue());
    EXPECT_EQ(Sample.compactStringValue().size(), 32);
}

TEST(GuidTest, everyTextFormReadsBack) {
    // Runs through all sixteen flag sums, including those with both bracket bits set.
    for (int flags = 0; flags < 16; ++flags) {
        const std::optional<Guid> parsed = Guid::guidFromString(Sample.stringValueWithFormat(flags));
        ASSERT_TRUE(parsed.has_value()) << flags;
        EXPECT_EQ(*parsed, Sample) << flags;
    }
    const Guid random = Guid::randomGuid();
    EXPECT_EQ(Guid(random.stringValue()), random);
    EXPECT_NE(random, Guid::randomGuid());
}

TEST(GuidTest, refusesTextsThatAreNoGuid) {
    const QString hyphenated = Sample.stringValue();
    QString movedHyphen = hyphenated;
    // Swaps the first hyphen with its neighbour's place: the text keeps its 36 characters and four
    // hyphens, but one stands at index 9 instead of 8.
    movedHyphen[8] = QLatin1Char('a');
    movedHyphen[9] = QLatin1Char('-');
    const QString bad[] = {
        QString(),
        QStringLiteral(""),
        movedHyphen,
        hyphenated.left(35),
        QStringLiteral("g") + hyphenated.mid(1),
        QStringLiteral("{") + Sample.compactStringValue() + QStringLiteral(")"),
        QStringLiteral("(") + Sample.compactStringValue(),
        Sample.compactStringValue() + QStringLiteral("0"),
    };
    for (const QString& text : bad) {
        EXPECT_FALSE(Guid::guidFromString(text).has_value()) << text.toStdString();
        quint8 bytes[16];
        // The 0xff filling makes clearing visible: for a null or empty text the buffer must come
        // back zeroed even though the call fails. For the other texts only the failure is checked.
        std::fill(std::begin(bytes), std::end(bytes), quint8(0xff));
        EXPECT_FALSE(Guid::guidBytesFromString(text, bytes));
        if (text.isEmpty()) {
            EXPECT_TRUE(std::all_of(std::begin(bytes), std::end(bytes), [](quint8 b) { return b == 0; }));
        }
    }
}

TEST(GuidTest, constructingFromABadTextThrowsNamedException) {
    try {
        Guid guid(QStringLiteral("nope"));
        FAIL() << "no exception";
    } catch (const PLNException& error) {
        EXPECT_EQ(error.name(), QStringLiteral("Guid wrong format"));
        EXPECT_EQ(error.reason(), QStringLiteral("The string nope is not a value guid"));
    }
}

// The hash is the XOR of four 32-bit words read with the lowest byte first, so bytes 01 23 45 67
// count as 0x67452301. Words one and four give 0x77777777, as do words two and three, so the
// result for this sample is 0.
TEST(GuidTest, comparesAndHashesByBytes) {
    const Guid same(SampleBytes.data());
    EXPECT_TRUE(Sample.isEqual(&same));
    EXPECT_TRUE(Sample.isEqual(&Sample));
    EXPECT_FALSE(Sample.isEqual(nullptr));
    EXPECT_FALSE(Sample.isEqual(&Guid::emptyGuid()));
    // 0x67452301 ^ 0xefcdab89 ^ 0x98badcfe ^ 0x10325476
    EXPECT_EQ(Sample.hash(), 0x67452301u ^ 0xefcdab89u ^ 0x98badcfeu ^ 0x10325476u);
    EXPECT_TRUE(Guid().isEmpty());
    EXPECT_FALSE(Sample.isEmpty());
    // Compares addresses: each call must return the same shared object.
    EXPECT_EQ(&Guid::emptyGuid(), &Guid::emptyGuid());
    QSet<Guid> set{Sample, same, Guid()};
    EXPECT_EQ(set.size(), 2);
}

TEST(GuidTest, convertsToAndFromThePlatformUuid) {
    const QUuid uuid = Sample.uuidBytes();
    EXPECT_EQ(uuid.toString(QUuid::WithoutBraces), Sample.stringValue());
    EXPECT_EQ(Guid(uuid), Sample);
    quint8 buffer[16] = {};
    Sample.byteDataToBuffer(buffer);
    EXPECT_TRUE(std::equal(std::begin(buffer), std::end(buffer), SampleBytes.begin()));
}

TEST(GuidTest, archiveKeepsOnlySixteenBytes) {
    QVariantMap archive;
    Sample.encodeWithCoder(archive);
    EXPECT_EQ(Guid::initWithCoder(archive), Sample);

    // One byte short, so decoding falls back to the empty Guid.
    archive.insert(QStringLiteral("data"), QByteArray(15, 'x'));
    EXPECT_TRUE(Guid::initWithCoder(archive).isEmpty());
    // Sixteen characters, yet a string and not a byte array, so the length alone is not enough.
    archive.insert(QStringLiteral("data"), QStringLiteral("0123456789abcdef"));
    EXPECT_TRUE(Guid::initWithCoder(archive).isEmpty());
    EXPECT_TRUE(Guid::initWithCoder({}).isEmpty());
}

} // namespace
