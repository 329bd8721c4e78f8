/*
 * Checks that text sealed into a Base64 envelope comes back unchanged under the same password and
 * gives no text under another. Calls without a password use a built-in pass phrase, which must
 * behave as a password of its own. Decryption returns an optional, so a refusal (nullopt) stays
 * distinct from a decrypted empty text.
 */
#include "core/crypto/CryptoHelper.h"
#include "core/crypto/PasswordEnvelope.h"

#include <gtest/gtest.h>

namespace {

TEST(CryptoHelperTest, textsRoundTripUnderAPassword) {
    const QString texts[] = {QString(), QStringLiteral("p@ssw0rd"), QStringLiteral("Grüße, 日本語 🙂"),
                             QString(1000, QChar(u'x'))};
    for (const QString& text : texts) {
        const QString envelope = CryptoHelper::encrypt(text, QStringLiteral("secret"));
        ASSERT_FALSE(envelope.isEmpty());
        EXPECT_EQ(CryptoHelper::decrypt(envelope, QStringLiteral("secret")), text) << text.size();
    }
}

TEST(CryptoHelperTest, sameTextTwiceGivesDifferentEnvelopesThatBothDecrypt) {
    const QString first = CryptoHelper::encrypt(QStringLiteral("p@ssw0rd"));
    const QString second = CryptoHelper::encrypt(QStringLiteral("p@ssw0rd"));
    EXPECT_NE(first, second);
    EXPECT_EQ(CryptoHelper::decrypt(first), QStringLiteral("p@ssw0rd"));
    EXPECT_EQ(CryptoHelper::decrypt(second), QStringLiteral("p@ssw0rd"));
}

TEST(CryptoHelperTest, emptyPasswordMakesOneBlockEnvelopeOf112Characters) {
    const QString envelope = CryptoHelper::encrypt(QString());
    EXPECT_EQ(envelope.size(), 112);
    EXPECT_FALSE(envelope.contains(QLatin1Char('\n')));
    // The three parts add up to 82 bytes. Base64 turns each started group of three bytes into four
    // characters, so 28 groups give the 112 characters checked above.
    EXPECT_EQ(QByteArray::fromBase64(envelope.toLatin1()).size(), 34 + 16 + 32);
    const auto decrypted = CryptoHelper::decrypt(envelope);
    ASSERT_TRUE(decrypted.has_value());
    EXPECT_TRUE(decrypted->isEmpty());
}

TEST(CryptoHelperTest, builtInPassPhraseIsNotInterchangeableWithOtherPasswords) {
    EXPECT_EQ(CryptoHelper::decrypt(CryptoHelper::encrypt(QStringLiteral("x")), QStringLiteral("other")),
              std::nullopt);
    EXPECT_EQ(CryptoHelper::decrypt(CryptoHelper::encrypt(QStringLiteral("x"), QStringLiteral("other"))),
              std::nullopt);
}

TEST(CryptoHelperTest, contentThatIsNotUtf8GivesNoText) {
    // Sealing raw bytes skips the text conversion in encrypt. The password matches and 0xff never
    // occurs in UTF-8, so it is the decoding that has to refuse.
    const auto sealed = PasswordEnvelope::seal(QByteArray("\xff\xfe\xfd"), QStringLiteral("secret"));
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(CryptoHelper::decrypt(QString::fromLatin1(sealed->toBase64()), QStringLiteral("secret")),
              std::nullopt);
}

} // namespace
