/*
 * Seals bytes under a password and opens them again. An envelope is a version byte, an options
 * byte, two salts, the IV, the ciphertext and an HMAC, in that order, and seal() and open() must
 * agree on it. Sealing derives two keys, encrypts, then computes the HMAC; opening cuts the parts
 * out, derives the same keys from the stored salts, compares the HMAC and then decrypts. The
 * string functions add Base64 around this.
 */
#include "core/crypto/PasswordEnvelope.h"

#include "platform/Crypto.h"

namespace {

// Returning nullopt lets a caller report and leave in one statement, whatever its optional holds;
// a null error pointer is accepted.
std::nullopt_t fail(QString* error, const QString& message) {
    if (error)
        *error = message;
    return std::nullopt;
}

struct Keys {
    QByteArray encryption;
    QByteArray hmac;
};

// One password gives two separate keys because each derivation has its own salt. PBKDF2 runs twice
// for each envelope sealed or opened, which is where most of the work lies.
std::optional<Keys> deriveKeys(const QString& password, const QByteArray& encryptionSalt,
                               const QByteArray& hmacSalt, QString* error) {
    const QByteArray secret = PasswordEnvelope::passwordData(password);
    auto encryption = Crypto::pbkdf2HmacSha1(secret, encryptionSalt, PasswordEnvelope::kRounds,
                                             PasswordEnvelope::kKeySize, error);
    if (!encryption)
        return std::nullopt;
    auto hmac = Crypto::pbkdf2HmacSha1(secret, hmacSalt, PasswordEnvelope::kRounds,
                                       PasswordEnvelope::kKeySize, error);
    if (!hmac)
        return std::nullopt;
    return Keys{*encryption, *hmac};
}

} // namespace

QByteArray PasswordEnvelope::passwordData(const QString& password) {
    return password.toUtf8().left(password.size());
}

std::optional<QByteArray> PasswordEnvelope::seal(const QByteArray& plain, const QString& password,
                                                 const QByteArray& encryptionSalt, const QByteArray& hmacSalt,
                                                 const QByteArray& iv, QString* error) {
    // The envelope stores no lengths, so salts or an IV of another size would shift everything
    // that open() cuts out by position.
    if (encryptionSalt.size() != kSaltSize || hmacSalt.size() != kSaltSize)
        return fail(error, QStringLiteral("Each envelope salt must be 8 bytes long."));
    if (iv.size() != kIvSize)
        return fail(error, QStringLiteral("The envelope IV must be 16 bytes long."));
    const auto keys = deriveKeys(password, encryptionSalt, hmacSalt, error);
    if (!keys)
        return std::nullopt;
    const auto cipher = Crypto::aesCbcEncrypt(keys->encryption, iv, plain, Crypto::Padding::Pkcs7, error);
    if (!cipher)
        return std::nullopt;
    // The HMAC is taken over the ciphertext, the same bytes that open() checks before it decrypts.
    const QByteArray mac = Crypto::hmacSha256(keys->hmac, *cipher);
    // A result of the wrong length must not be appended, since open() takes the last kHmacSize
    // bytes as the HMAC.
    if (mac.size() != kHmacSize)
        return fail(error, QStringLiteral("The envelope HMAC could not be computed."));

    QByteArray envelope;
    envelope.reserve(kHeaderSize + cipher->size() + kHmacSize);
    envelope.append(kVersion).append(kOptionPassword);
    envelope.append(encryptionSalt).append(hmacSalt).append(iv);
    envelope.append(*cipher).append(mac);
    return envelope;
}

// Fresh random salts and a fresh IV make two envelopes of the same text and password differ; the
// reader finds them in the header.
std::optional<QByteArray> PasswordEnvelope::seal(const QByteArray& plain, const QString& password,
                                                 QString* error) {
    const auto encryptionSalt = Crypto::randomBytes(kSaltSize, error);
    const auto hmacSalt = Crypto::randomBytes(kSaltSize, error);
    const auto iv = Crypto::randomBytes(kIvSize, error);
    if (!encryptionSalt || !hmacSalt || !iv)
        return std::nullopt;
    return seal(plain, password, *encryptionSalt, *hmacSalt, *iv, error);
}

std::optional<QByteArray> PasswordEnvelope::open(const QByteArray& envelope, const QString& password,
                                                 QString* error) {
    // The emptiness test comes first because at(0) needs at least one byte.
    if (envelope.isEmpty() || envelope.at(0) != kVersion)
        return fail(error, QStringLiteral("Unknown header"));
    // Without the password bit there would be no salts to read.
    if (envelope.size() < 2 || (envelope.at(1) & kOptionPassword) == 0)
        return fail(error, QStringLiteral("Unknown header"));
    // The cuts below count on a full header and a full HMAC being there.
    if (envelope.size() < kMinimumSize)
        return fail(error, QStringLiteral("The envelope is too short."));

    // With 8-byte salts and a 16-byte IV, the encryption salt lies at bytes 2 to 9, the HMAC salt
    // at 10 to 17 and the IV at 18 to 33.
    const QByteArray encryptionSalt = envelope.mid(2, kSaltSize);
    const QByteArray hmacSalt = envelope.mid(2 + kSaltSize, kSaltSize);
    const QByteArray iv = envelope.mid(2 + 2 * kSaltSize, kIvSize);
    const QByteArray cipher = envelope.mid(kHeaderSize, envelope.size() - kHeaderSize - kHmacSize);
    const QByteArray mac = envelope.right(kHmacSize);

    // A wrong password is not noticed here: it yields other keys and shows up as an HMAC mismatch
    // below.
    const auto keys = deriveKeys(password, encryptionSalt, hmacSalt, error);
    if (!keys)
        return std::nullopt;
    // Authenticate before decrypting, so damaged data never reaches the padding check.
    if (!Crypto::constantTimeEquals(Crypto::hmacSha256(keys->hmac, cipher), mac))
        return fail(error, QStringLiteral("HMAC Mismatch"));
    return Crypto::aesCbcDecrypt(keys->encryption, iv, cipher, Crypto::Padding::Pkcs7, error);
}

// An empty result means failure, even for empty text, whose envelope still has a header and an
// HMAC.
QString PasswordEnvelope::encryptString(const QString& text, const QString& password, QString* error) {
    const auto envelope = seal(text.toUtf8(), password, error);
    if (!envelope)
        return {};
    return QString::fromLatin1(envelope->toBase64());
}

std::optional<QByteArray> PasswordEnvelope::decryptBase64(const QString& base64, const QString& password,
                                                          QString* error) {
    // The abort option refuses text with foreign characters, line breaks included, which the
    // default decoding would skip.
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail(error, QStringLiteral("The password envelope is not valid Base64 text."));
    return open(*decoded, password, error);
}
