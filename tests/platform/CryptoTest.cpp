/*
 * Pins the Crypto functions to published test vectors and to their rules for refusing input. MD5,
 * HMAC, PBKDF2 and AES results are compared as hex with the standards' values, so an error shared
 * by both directions of a cipher cannot hide behind a round trip. The remaining tests cover
 * padding, bad arguments, random bytes and comparison. Functions that can fail return an optional,
 * and some also fill an error text through a last pointer argument that may be left out.
 */
#include "platform/Crypto.h"

#include <gtest/gtest.h>

namespace {

// fromHex skips characters that are not hex digits instead of failing, so a mistyped vector shows
// up as a failed comparison or a wrong key length, not as an error here.
QByteArray hex(const char* digits) {
    return QByteArray::fromHex(digits);
}

// RFC 1321, appendix A.5.
TEST(CryptoTest, md5MatchesRfc1321Vectors) {
    // The lengths matter as MD5 works in 64-byte blocks. The 62-character input needs 62 + 1 + 8 =
    // 71 bytes with its padding and length, so it spills into a second block; the 80-character one
    // fills more than a block by itself.
    const struct {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // toHex writes lower-case digits, so the expected digests must be lower case too.
    for (const auto& c : cases)
        EXPECT_EQ(Crypto::md5(QByteArray(c.input)).toHex(), QByteArray(c.digest)) << c.input;
}

// RFC 4231, test cases 1-4, 6 and 7 (case 5 is a truncated MAC).
TEST(CryptoTest, hmacSha256MatchesRfc4231Vectors) {
    // SHA-256 has a 64-byte block. Keys of 4, 20 and 25 bytes are filled up with zeros to that
    // size, while the 131-byte keys are hashed to 32 bytes first, so both ways of preparing a key
    // are covered.
    const struct {
        QByteArray key;
        QByteArray data;
        const char* mac;
    } cases[] = {
        {QByteArray(20, '\x0b'), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?",
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {QByteArray(20, '\xaa'), QByteArray(50, '\xdd'),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {hex("0102030405060708090a0b0c0d0e0f10111213141516171819"), QByteArray(50, '\xcd'),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {QByteArray(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {QByteArray(131, '\xaa'),
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
         "to be hashed before being used by the HMAC algorithm.",
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Crypto::hmacSha256(c.key, c.data).toHex(), QByteArray(c.mac)) << c.data.constData();
}

// RFC 6070 (the 16,777,216-round case is left out for time).
TEST(CryptoTest, pbkdf2HmacSha1MatchesRfc6070Vectors) {
    // SHA-1 yields 20 bytes at a time, so a 25-byte key takes a second block cut to 5 bytes, and a
    // 16-byte key is one block cut short. The last row gives its lengths outright because a plain
    // literal would end at the zero byte, leaving "pass" and "sa".
    const struct {
        QByteArray password;
        QByteArray salt;
        int rounds;
        int length;
        const char* key;
    } cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        const auto key = Crypto::pbkdf2HmacSha1(c.password, c.salt, c.rounds, c.length);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->toHex(), QByteArray(c.key)) << c.password.constData() << " " << c.rounds;
    }
}

// Zero rounds and a zero key length are both refused rather than answered with an empty key. The
// second call leaves out the error pointer, which must not be needed for a refusal.
TEST(CryptoTest, pbkdf2RefusesNoRoundsOrNoKey) {
    QString error;
    EXPECT_FALSE(Crypto::pbkdf2HmacSha1("password", "salt", 0, 20, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(Crypto::pbkdf2HmacSha1("password", "salt", 1, 0).has_value());
}

// NIST SP 800-38A, F.1.1, F.2.1, F.2.3 and F.2.5: four blocks, no padding.
TEST(CryptoTest, aesMatchesSp80038aVectorsBothWays) {
    // The ECB row is handed this IV as well. ECB does not use one, so the result must still equal
    // the published value.
    const QByteArray iv = hex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = hex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                 "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const struct {
        const char* name;
        Crypto::BlockMode mode;
        // The key's length alone picks the variant: 16 bytes for AES-128, 24 for AES-192 and 32
        // for AES-256.
        QByteArray key;
        QByteArray cipher;
    } cases[] = {
        {"ECB-AES128", Crypto::BlockMode::Ecb, hex("2b7e151628aed2a6abf7158809cf4f3c"),
         hex("3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
             "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4")},
        {"CBC-AES128", Crypto::BlockMode::Cbc, hex("2b7e151628aed2a6abf7158809cf4f3c"),
         hex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
             "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7")},
        {"CBC-AES192", Crypto::BlockMode::Cbc, hex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b"),
         hex("4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
             "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd")},
        {"CBC-AES256", Crypto::BlockMode::Cbc,
         hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4"),
         hex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
             "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto encrypted =
            Crypto::aes(Crypto::Direction::Encrypt, c.mode, c.key, iv, plain, Crypto::Padding::None);
        ASSERT_TRUE(encrypted.has_value());
        EXPECT_EQ(encrypted->toHex(), c.cipher.toHex());
        // Decrypts the published cipher text and not the result above, so each direction is
        // checked on its own.
        const auto decrypted =
            Crypto::aes(Crypto::Direction::Decrypt, c.mode, c.key, iv, c.cipher, Crypto::Padding::None);
        ASSERT_TRUE(decrypted.has_value());
        EXPECT_EQ(decrypted->toHex(), plain.toHex());
    }
}

TEST(CryptoTest, pkcs7AddsAWholeBlockToAlignedDataAndRoundTrips) {
    const QByteArray key(32, 'k');
    const QByteArray iv(16, 'i');
    for (int length : {0, 1, 15, 16, 17, 32, 100}) {
        const QByteArray plain(length, 'p');
        const auto cipher = Crypto::aesCbcEncrypt(key, iv, plain);
        ASSERT_TRUE(cipher.has_value());
        // PKCS#7 adds 1 to 16 bytes, never none. Lengths 0 and 15 give 16 bytes, 16 and 17 give
        // 32, and 100 gives (6 + 1) * 16 = 112. No padding argument is passed, so this also holds
        // the default to PKCS#7.
        EXPECT_EQ(cipher->size(), (length / 16 + 1) * 16) << length;
        EXPECT_EQ(Crypto::aesCbcDecrypt(key, iv, *cipher), plain) << length;
    }
}

TEST(CryptoTest, refusesBadCipherInputWithAMessage) {
    // The bad padding row must decrypt with the same key and IV that made zeroEnding. Others would
    // give arbitrary bytes, which might happen to end like valid padding.
    const QByteArray key(16, 'k');
    const QByteArray iv(16, '\0');
    // A block whose last byte is 0 can never carry valid PKCS#7 padding.
    const QByteArray zeroEnding =
        *Crypto::aesCbcEncrypt(key, iv, QByteArray(16, '\0'), Crypto::Padding::None);
    const struct {
        const char* name;
        Crypto::Direction direction;
        QByteArray key;
        QByteArray iv;
        QByteArray data;
        Crypto::Padding padding;
    } cases[] = {
        {"empty key", Crypto::Direction::Encrypt, {}, iv, "data", Crypto::Padding::Pkcs7},
        {"15-byte key", Crypto::Direction::Encrypt, QByteArray(15, 'k'), iv, "data", Crypto::Padding::Pkcs7},
        {"33-byte key", Crypto::Direction::Decrypt, QByteArray(33, 'k'), iv, QByteArray(16, 'c'),
         Crypto::Padding::Pkcs7},
        {"short IV", Crypto::Direction::Encrypt, key, QByteArray(8, '\0'), "data", Crypto::Padding::Pkcs7},
        {"unaligned without padding", Crypto::Direction::Encrypt, key, iv, "data", Crypto::Padding::None},
        {"cipher not whole blocks", Crypto::Direction::Decrypt, key, iv, QByteArray(17, 'c'),
         Crypto::Padding::Pkcs7},
        {"bad padding", Crypto::Direction::Decrypt, key, iv, zeroEnding, Crypto::Padding::Pkcs7},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by an earlier row cannot pass for this
        // one's.
        QString error;
        EXPECT_FALSE(Crypto::aes(c.direction, Crypto::BlockMode::Cbc, c.key, c.iv, c.data, c.padding, &error)
                         .has_value())
            << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(CryptoTest, randomBytesHaveTheAskedLengthAndDiffer) {
    const auto a = Crypto::randomBytes(32);
    const auto b = Crypto::randomBytes(32);
    ASSERT_TRUE(a.has_value());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(a->size(), 32);
    // Two draws of 32 bytes are equal by chance once in 2^256, so a match means the bytes are not
    // random.
    EXPECT_NE(*a, *b);
    // An empty optional does not equal an empty array, so asking for zero bytes must succeed with
    // nothing in it, while a negative count is refused.
    EXPECT_EQ(Crypto::randomBytes(0), QByteArray());
    EXPECT_FALSE(Crypto::randomBytes(-1).has_value());
}

TEST(CryptoTest, constantTimeEqualsComparesContentAndLength) {
    EXPECT_TRUE(Crypto::constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(Crypto::constantTimeEquals("abc", "abd"));
    // The shorter text is a prefix of the longer one, so a comparison that stopped at the shorter
    // length would wrongly call them equal.
    EXPECT_FALSE(Crypto::constantTimeEquals("abc", "abcd"));
    EXPECT_TRUE(Crypto::constantTimeEquals({}, {}));
}

} // namespace
