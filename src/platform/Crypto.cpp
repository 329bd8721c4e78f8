/*
 * Encrypts, hashes, derives keys and draws random bytes through OpenSSL, with Qt byte arrays going
 * in and out and no state of its own kept between calls. The two CBC entry points only fix
 * direction and mode and pass on to aes, which picks the cipher from the key length. Functions
 * that return an optional report failure through fail; hmacSha256 and md5 carry no error text and
 * answer a failure with an empty array.
 */
#include "platform/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace {

// OpenSSL keeps a per-thread error queue; leaving entries behind would confuse the next caller.
std::nullopt_t fail(QString* error, const QString& message) {
    ERR_clear_error();
    if (error)
        *error = message;
    // The nullopt_t converts to whatever optional the caller returns, so a failure stays a single
    // return statement.
    return std::nullopt;
}

// Null for any other key length. The ciphers are static objects of the library, so nobody frees
// them.
const EVP_CIPHER* aesCipher(Crypto::BlockMode mode, qsizetype keyLength) {
    const bool cbc = mode == Crypto::BlockMode::Cbc;
    switch (keyLength) {
    case 16:
        return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
        return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32:
        return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default:
        return nullptr;
    }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(const QByteArray& data) {
    return reinterpret_cast<const unsigned char*>(data.constData());
}

// Chosen for non-const arrays: data() detaches, so OpenSSL writes into this array's own buffer and
// not into a shared one.
unsigned char* bytes(QByteArray& data) {
    return reinterpret_cast<unsigned char*>(data.data());
}

} // namespace

std::optional<QByteArray> Crypto::aes(Direction direction, BlockMode mode, const QByteArray& key,
                                      const QByteArray& iv, const QByteArray& data, Padding padding,
                                      QString* error) {
    // The length must be checked before the key reaches OpenSSL, which gets a bare pointer and
    // reads as many bytes as the cipher needs. The IV check below has the same reason.
    const EVP_CIPHER* cipher = aesCipher(mode, key.size());
    if (!cipher)
        return fail(error,
                    QStringLiteral("An AES key must be 16, 24 or 32 bytes long, not %1.").arg(key.size()));
    if (mode == BlockMode::Cbc && iv.size() != kAesBlockSize)
        return fail(error, QStringLiteral("An AES-CBC IV must be 16 bytes long, not %1.").arg(iv.size()));
    // Room for one extra block of padding must still fit the library's int lengths.
    if (data.size() > INT_MAX - 2 * kAesBlockSize)
        return fail(error, QStringLiteral("The data is too large to encrypt in one pass."));

    // Owned by the smart pointer, so each early return below frees the context along with the key
    // schedule in it.
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return fail(error, QStringLiteral("The cipher could not be set up."));
    const int encrypt = direction == Direction::Encrypt ? 1 : 0;
    const unsigned char* ivBytes = mode == BlockMode::Cbc ? bytes(iv) : nullptr;
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, bytes(key), ivBytes, encrypt) != 1)
        return fail(error, QStringLiteral("The cipher could not be set up."));
    // Padding is a setting of the initialised context, so this has to come after the init call and
    // before any data is finished.
    EVP_CIPHER_CTX_set_padding(context.get(), padding == Padding::Pkcs7 ? 1 : 0);

    // PKCS#7 adds 1 to 16 bytes. For 16 bytes of input the result is 32, which fills this buffer
    // exactly; for 20 bytes it is 32 as well, within the 36 reserved.
    QByteArray out(data.size() + kAesBlockSize, Qt::Uninitialized);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), bytes(out), &written, bytes(data), static_cast<int>(data.size())) !=
        1)
        return fail(error, QStringLiteral("The cipher failed."));
    int last = 0;
    // Writes what the update call held back, directly behind its output. For 20 padded bytes the
    // update gives 16, and this call gives the last 16 from the 4 left over.
    if (EVP_CipherFinal_ex(context.get(), bytes(out) + written, &last) != 1) {
        // With padding off, the final call fails in either direction when a partial block is left,
        // such as 4 bytes out of 20. That is why this is tested before the direction.
        if (padding == Padding::None)
            return fail(error, QStringLiteral("Without padding the data must be a multiple of 16 bytes."));
        if (direction == Direction::Decrypt)
            return fail(
                error, QStringLiteral("The decrypted data has invalid padding (wrong key or damaged data)."));
        return fail(error, QStringLiteral("The cipher failed."));
    }
    // Cuts the reserve down to the bytes really produced.
    out.truncate(written + last);
    return out;
}

std::optional<QByteArray> Crypto::aesCbcEncrypt(const QByteArray& key, const QByteArray& iv,
                                                const QByteArray& plain, Padding padding, QString* error) {
    return aes(Direction::Encrypt, BlockMode::Cbc, key, iv, plain, padding, error);
}

std::optional<QByteArray> Crypto::aesCbcDecrypt(const QByteArray& key, const QByteArray& iv,
                                                const QByteArray& cipher, Padding padding, QString* error) {
    return aes(Direction::Decrypt, BlockMode::Cbc, key, iv, cipher, padding, error);
}

// HMAC-SHA1 yields 20 bytes per block, and each block costs the full number of iterations. A
// 32-byte key therefore needs two blocks, the second cut to 12 bytes, and twice the work of a
// 20-byte key.
std::optional<QByteArray> Crypto::pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt,
                                                 int iterations, int keyLength, QString* error) {
    if (iterations < 1)
        return fail(error, QStringLiteral("PBKDF2 needs at least one round."));
    if (keyLength < 1)
        return fail(error, QStringLiteral("PBKDF2 needs a key length of at least one byte."));
    if (password.size() > INT_MAX || salt.size() > INT_MAX)
        return fail(error, QStringLiteral("The password or salt is too large."));
    QByteArray key(keyLength, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), static_cast<int>(password.size()), bytes(salt),
                               static_cast<int>(salt.size()), iterations, keyLength, bytes(key)) != 1)
        return fail(error, QStringLiteral("The key derivation failed."));
    return key;
}

QByteArray Crypto::hmacSha256(const QByteArray& key, const QByteArray& data) {
    if (key.size() > INT_MAX)
        return {};
    QByteArray mac(kSha256Size, Qt::Uninitialized);
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), static_cast<int>(key.size()), bytes(data),
              static_cast<size_t>(data.size()), bytes(mac), &length) ||
        length != kSha256Size) {
        // This path bypasses fail, so it has to empty OpenSSL's error queue itself.
        ERR_clear_error();
        return {};
    }
    return mac;
}

QByteArray Crypto::md5(const QByteArray& data) {
    QByteArray digest(kMd5Size, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_Digest(data.constData(), static_cast<size_t>(data.size()), bytes(digest), &length, EVP_md5(),
                   nullptr) != 1 ||
        length != kMd5Size) {
        ERR_clear_error();
        return {};
    }
    return digest;
}

// A count of zero succeeds with an empty array and does not touch the random source.
std::optional<QByteArray> Crypto::randomBytes(int count, QString* error) {
    if (count < 0)
        return fail(error, QStringLiteral("A negative number of random bytes was asked for."));
    QByteArray out(count, Qt::Uninitialized);
    if (count > 0 && RAND_bytes(bytes(out), count) != 1)
        return fail(error, QStringLiteral("The system's secure random source failed."));
    return out;
}

// Lengths are compared openly; only the contents take constant time. Two empty arrays count as
// equal, and hmacSha256 answers a failure with an empty array.
bool Crypto::constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}
