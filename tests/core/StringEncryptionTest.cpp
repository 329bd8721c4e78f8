/*
 * Pins two layers of encryption and the MD5 digests. The static string calls take a session token,
 * use its first 16 characters as the key and produce text that CryptoHelper can open. The byte
 * calls run AES-128, in CBC mode unless ECB is asked for, and use the option argument in both
 * directions: it goes in as a request and comes out as the padding really applied. The caller
 * keeps that option for decrypt, which otherwise leaves the padding in the data. Failures show as
 * empty strings or std::nullopt.
 */
#include "core/crypto/StringEncryption.h"
#include "core/crypto/CryptoHelper.h"
#include "core/crypto/StringMD5.h"

#include <gtest/gtest.h>

namespace {

// Much longer than 16 characters, so the tests can tell the cut key from the whole token.
const QString kToken = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

TEST(StringEncryptionTest, encryptStringKeysTheEnvelopeWithTheFirstSixteenCharacters) {
    const QString wire = StringEncryption::EncryptString(QStringLiteral("s3cret"), kToken);
    ASSERT_FALSE(wire.isEmpty());
    EXPECT_EQ(CryptoHelper::decrypt(wire, kToken.left(16)), QStringLiteral("s3cret"));
    // Only the first 16 characters count.
    EXPECT_EQ(CryptoHelper::decrypt(wire, kToken.left(16) + QStringLiteral("anything")), std::nullopt);
    // CryptoHelper does not cut the key itself, so the whole token fails where its first 16
    // characters succeed.
    EXPECT_EQ(CryptoHelper::decrypt(wire, kToken), std::nullopt);
    // Two tokens that differ only after the 16th character lead to the same key.
    const QString sameStart = kToken.left(16) + QStringLiteral("-other-session");
    EXPECT_EQ(CryptoHelper::decrypt(StringEncryption::EncryptString(QStringLiteral("s3cret"), sameStart),
                                    kToken.left(16)),
              QStringLiteral("s3cret"));
}

TEST(StringEncryptionTest, passwordUnderOneSessionTokenCannotBeReadWithAnother) {
    const QString wire = StringEncryption::EncryptString(QStringLiteral("s3cret"), kToken);
    const QString otherToken = QStringLiteral("0123456789abcdef0123456789abcdef");
    // A wrong key gives no value at all, not garbled text.
    EXPECT_EQ(CryptoHelper::decrypt(wire, otherToken.left(16)), std::nullopt);
}

TEST(StringEncryptionTest, tokenShorterThanSixteenCharactersGivesEmptyResultAndReason) {
    // The lengths are 0, 3 and 15, the last being one short of the limit.
    for (const QString& key : {QString(), QStringLiteral("abc"), QStringLiteral("0123456789abcde")}) {
        QString error;
        EXPECT_TRUE(StringEncryption::EncryptString(QStringLiteral("s3cret"), key, &error).isEmpty())
            << key.size();
        EXPECT_FALSE(error.isEmpty()) << key.size();
    }
    // With a key of exactly 16 characters even an empty text encrypts to something non-empty, so
    // an empty result can stand for failure alone.
    QString error;
    EXPECT_FALSE(
        StringEncryption::EncryptString(QString(), QStringLiteral("0123456789abcdef"), &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
}

// Encryption picks its own padding: PKCS#7 exactly for data that is not whole blocks, unless ECB is asked
// for.
TEST(StringEncryptionTest, encryptionChoosesPaddingFromTheDataLength) {
    const QByteArray key("0123456789abcdef");
    // In CBC mode the length decides, whatever was asked: 16 bytes are whole blocks, so padding is
    // switched off and 16 come out, while 17 are padded to 32. In ECB mode the request stands: 16
    // bytes with padding gain a full extra block and become 32, and 5 bytes without padding fail.
    const struct {
        int length;
        unsigned optionIn;
        bool succeeds;
        unsigned optionOut;
        int outLength;
    } cases[] = {
        {0, StringEncryption::PKCS7Padding, true, StringEncryption::NoOption, 0},
        {5, StringEncryption::NoOption, true, StringEncryption::PKCS7Padding, 16},
        {16, StringEncryption::PKCS7Padding, true, StringEncryption::NoOption, 16},
        {17, StringEncryption::NoOption, true, StringEncryption::PKCS7Padding, 32},
        {16, StringEncryption::ECBMode | StringEncryption::PKCS7Padding, true,
         StringEncryption::ECBMode | StringEncryption::PKCS7Padding, 32},
        {5, StringEncryption::ECBMode, false, StringEncryption::ECBMode, 0},
    };
    for (const auto& c : cases) {
        // encrypt writes its choice back into this argument, so each case works on its own copy.
        unsigned option = c.optionIn;
        const auto out = StringEncryption().encrypt(QByteArray(c.length, 'x'), key, option);
        EXPECT_EQ(out.has_value(), c.succeeds) << c.length << " " << c.optionIn;
        EXPECT_EQ(option, c.optionOut) << c.length << " " << c.optionIn;
        // The output length is compared only on success; the 0 in the failing row plays no part.
        if (out) {
            EXPECT_EQ(out->size(), c.outLength) << c.length << " " << c.optionIn;
        }
    }
}

TEST(StringEncryptionTest, cipherIsAes128CbcWithZeroIv) {
    const QByteArray key("0123456789abcdef");
    const StringEncryption cipher;
    unsigned option = StringEncryption::NoOption;
    // Made with: openssl enc -aes-128-cbc -K <key> -iv 00..00
    EXPECT_EQ(cipher.encrypt("hello", key, option)->toHex(), QByteArray("674c7ef38e78cabd9cec9c125823a639"));
    // The option arrives as PKCS7Padding from the call before. Sixteen bytes of data switch it
    // off, so one block comes out with no padding block behind it; the next call switches it on
    // again for its 5 bytes.
    EXPECT_EQ(cipher.encrypt("0123456789abcdef", key, option)->toHex(),
              QByteArray("72727e881edcfd0100a718687909b565"));
    // A longer key uses its first 16 bytes, as the AES-128 key size says.
    EXPECT_EQ(cipher.encrypt("hello", key + "tail", option)->toHex(),
              QByteArray("674c7ef38e78cabd9cec9c125823a639"));
}

TEST(StringEncryptionTest, decryptReversesEncryptWithTheOptionItWasGiven) {
    const QByteArray key("0123456789abcdef");
    const StringEncryption cipher;
    unsigned option = StringEncryption::NoOption;
    // Eight bytes do not fill a block, so encrypt adds eight of padding and says so through
    // option; decrypt needs that same value to take them off again.
    const auto encrypted = cipher.encrypt("p@ssword", key, option);
    ASSERT_TRUE(encrypted.has_value());
    ASSERT_EQ(option, StringEncryption::PKCS7Padding);
    EXPECT_EQ(cipher.decrypt(*encrypted, key, option), QByteArray("p@ssword"));
    unsigned none = StringEncryption::NoOption;
    EXPECT_EQ(cipher.decrypt(*encrypted, key, none)->size(), 16); // padding left in place
    EXPECT_EQ(none, StringEncryption::NoOption);
}

TEST(StringEncryptionTest, cipherRefusesShortKeysAndUnknownOperations) {
    const StringEncryption cipher;
    unsigned option = StringEncryption::PKCS7Padding;
    EXPECT_FALSE(cipher.doCipher("data", QByteArray("short"), StringEncryption::Encrypt, option).has_value());
    EXPECT_FALSE(cipher.doCipher("data", QByteArray(), StringEncryption::Decrypt, option).has_value());
    // The cast makes an operation that is neither Encrypt nor Decrypt; the key is long enough
    // here, so the refusal must come from the operation.
    EXPECT_FALSE(cipher
                     .doCipher("data", QByteArray("0123456789abcdef"),
                               static_cast<StringEncryption::Operation>(2), option)
                     .has_value());
    // Set again because the calls above take option by reference and may have changed it.
    option = StringEncryption::PKCS7Padding;
    // Seventeen bytes cannot be AES-CBC output, which comes in whole blocks of 16.
    EXPECT_FALSE(cipher.decrypt(QByteArray(17, 'c'), QByteArray("0123456789abcdef"), option).has_value());
}

TEST(StringEncryptionTest, decryptStringRefusesShortKeysAndTextThatIsNoCipher) {
    EXPECT_EQ(StringEncryption::DecryptString(QStringLiteral("anything"), QStringLiteral("short")),
              std::nullopt);
    // The token is long enough in this call and the next, so the text alone is what gets refused.
    EXPECT_EQ(StringEncryption::DecryptString(QStringLiteral("not a cipher"), kToken), std::nullopt);
    EXPECT_EQ(StringEncryption::DecryptString(QString(), kToken), std::nullopt);
}

TEST(StringEncryptionTest, md5DigestsHashUtf8BytesInTheirCase) {
    const StringEncryption helper;
    // md5data gives upper-case hex and StringMD5 lower-case, so digests from the two cannot be
    // compared without matching the case first.
    EXPECT_EQ(helper.md5data(QString()), QByteArray("D41D8CD98F00B204E9800998ECF8427E"));
    EXPECT_EQ(StringMD5::MD5(QString()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    // The word has 5 characters but 7 bytes in UTF-8, so hashing it in another encoding would give
    // a different digest.
    EXPECT_EQ(StringMD5::MD5(QStringLiteral("Grüße")), QStringLiteral("49c5f675b49037b6044b803ac9d1a6d7"));
    EXPECT_EQ(helper.md5data(QStringLiteral("Grüße")), QByteArray("49C5F675B49037B6044B803AC9D1A6D7"));
}

} // namespace
