/*
 * Protects passwords in two separate ways. EncryptString hands the text to CryptoHelper for a
 * password envelope, while DecryptString, encrypt and decrypt all end in doCipher, the raw AES
 * step. DecryptString therefore does not read what EncryptString writes. The padding argument
 * carries the cipher options in, and on encryption it may carry a changed choice back out.
 */
#include "core/crypto/StringEncryption.h"

#include "core/crypto/CryptoHelper.h"
#include "platform/Crypto.h"

#include <QStringDecoder>

QString StringEncryption::EncryptString(const QString& text, const QString& ekey, QString* error) {
    if (ekey.size() < kKeyCharacters) {
        if (error)
            *error = QStringLiteral("The session token is too short to protect the password (%1 of %2 "
                                    "characters).")
                         .arg(ekey.size())
                         .arg(kKeyCharacters);
        return {};
    }
    const QString encrypted = CryptoHelper::encrypt(text, ekey.left(kKeyCharacters));
    if (encrypted.isEmpty() && error)
        *error = QStringLiteral("The password could not be encrypted.");
    return encrypted;
}

std::optional<QString> StringEncryption::DecryptString(const QString& text, const QString& dkey) {
    if (dkey.size() < kKeyCharacters)
        return std::nullopt;
    unsigned padding = PKCS7Padding;
    // Sixteen characters can be more than 16 bytes in UTF-8; doCipher then uses the first 16
    // bytes.
    const auto plain = StringEncryption().decrypt(text.toUtf8(), dkey.left(kKeyCharacters).toUtf8(), padding);
    if (!plain)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode() converts lazily, so the result must become a QString before hasError() means
    // anything.
    QString result = utf8.decode(*plain);
    if (utf8.hasError())
        return std::nullopt;
    return result;
}

std::optional<QByteArray> StringEncryption::encrypt(const QByteArray& data, const QByteArray& key,
                                                    unsigned& padding) const {
    return doCipher(data, key, Encrypt, padding);
}

std::optional<QByteArray> StringEncryption::decrypt(const QByteArray& data, const QByteArray& key,
                                                    unsigned& padding) const {
    return doCipher(data, key, Decrypt, padding);
}

std::optional<QByteArray> StringEncryption::doCipher(const QByteArray& data, const QByteArray& key,
                                                     Operation context, unsigned& padding) const {
    Crypto::Direction direction;
    switch (context) {
    case Encrypt:
        direction = Crypto::Direction::Encrypt;
        // 32 bytes need no padding and give NoOption; 20 bytes give PKCS7Padding and 32 bytes of
        // cipher text. Empty data also counts as whole blocks. The caller needs the value written
        // here to decrypt with the matching option.
        if ((padding & ECBMode) == 0)
            padding = data.size() % Crypto::kAesBlockSize == 0 ? NoOption : PKCS7Padding;
        break;
    case Decrypt:
        direction = Crypto::Direction::Decrypt;
        break;
    default:
        return std::nullopt;
    }
    // A shorter key would leave part of the AES-128 key undefined.
    if (key.size() < kCipherKeySize)
        return std::nullopt;
    const auto mode = (padding & ECBMode) ? Crypto::BlockMode::Ecb : Crypto::BlockMode::Cbc;
    const auto pad = (padding & PKCS7Padding) ? Crypto::Padding::Pkcs7 : Crypto::Padding::None;
    const QByteArray zeroIv(Crypto::kAesBlockSize, '\0');
    return Crypto::aes(direction, mode, key.left(kCipherKeySize), zeroIv, data, pad);
}

// StringMD5::MD5 gives the same digits in lower case, so compare the two without regard to case.
QByteArray StringEncryption::md5data(const QString& text) const {
    return Crypto::md5(text.toUtf8()).toHex().toUpper();
}
