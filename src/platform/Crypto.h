#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Ciphers, digests, key derivation and random bytes over OpenSSL libcrypto. Every call is a pure function
// of its input; bad input (wrong key length, bad padding, sizes out of range) gives std::nullopt and a
// sentence in *error, never a crash.
class Crypto {
public:
    enum class Padding { None, Pkcs7 };
    enum class Direction { Encrypt, Decrypt };
    enum class BlockMode { Cbc, Ecb };

    static constexpr int kAesBlockSize = 16;
    static constexpr int kMd5Size = 16;
    static constexpr int kSha256Size = 32;

    // AES; the key length (16, 24 or 32 bytes) picks AES-128, -192 or -256. CBC needs a 16-byte IV, ECB
    // ignores it. Without padding the data must be a whole number of blocks.
    static std::optional<QByteArray> aes(Direction direction, BlockMode mode, const QByteArray& key,
                                         const QByteArray& iv, const QByteArray& data, Padding padding,
                                         QString* error = nullptr);

    static std::optional<QByteArray> aesCbcEncrypt(const QByteArray& key, const QByteArray& iv,
                                                   const QByteArray& plain, Padding padding = Padding::Pkcs7,
                                                   QString* error = nullptr);
    static std::optional<QByteArray> aesCbcDecrypt(const QByteArray& key, const QByteArray& iv,
                                                   const QByteArray& cipher, Padding padding = Padding::Pkcs7,
                                                   QString* error = nullptr);

    // PBKDF2 with HMAC-SHA1 as pseudo-random function.
    static std::optional<QByteArray> pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt,
                                                    int iterations, int keyLength, QString* error = nullptr);

    // 32 bytes; empty only when the library itself fails.
    static QByteArray hmacSha256(const QByteArray& key, const QByteArray& data);

    // 16 bytes; empty only when the library itself fails.
    static QByteArray md5(const QByteArray& data);

    // Bytes from the system's secure random source.
    static std::optional<QByteArray> randomBytes(int count, QString* error = nullptr);

    // Compares without leaking where the first difference is; for MACs.
    static bool constantTimeEquals(const QByteArray& a, const QByteArray& b);
};
