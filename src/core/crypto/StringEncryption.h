#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Passwords on the wire: the password envelope keyed by the first 16 characters of a bridge token, plus
// the raw AES-128 cipher with an all-zero IV and the MD5 digests the bridge expects.
class StringEncryption {
public:
    // Cipher option bits, in and out of the raw cipher.
    enum CipherOption : unsigned {
        NoOption = 0,
        PKCS7Padding = 1,
        ECBMode = 2,
    };
    enum Operation : int {
        Encrypt = 0,
        Decrypt = 1,
    };

    static constexpr int kKeyCharacters = 16;
    static constexpr int kCipherKeySize = 16;

    // The envelope of text under the first 16 characters of ekey. A key shorter than that cannot key the
    // envelope: the result is then empty (which a real envelope never is) and *error says why.
    static QString EncryptString(const QString& text, const QString& ekey, QString* error = nullptr);

    // The inverse of encrypt(): text's UTF-8 bytes (not Base64) deciphered under the UTF-8 bytes of the
    // key's first 16 characters with PKCS#7 padding. No text for a short key, a failed cipher or bytes that
    // are not UTF-8.
    static std::optional<QString> DecryptString(const QString& text, const QString& dkey);

    std::optional<QByteArray> encrypt(const QByteArray& data, const QByteArray& key, unsigned& padding) const;
    std::optional<QByteArray> decrypt(const QByteArray& data, const QByteArray& key, unsigned& padding) const;

    // AES-128 (first 16 bytes of key; fewer are refused) with an all-zero IV over the whole data. On
    // encryption, unless ECB mode is asked for, padding becomes PKCS#7 exactly when the data is not a
    // whole number of blocks. No result when the cipher fails or the operation is unknown.
    std::optional<QByteArray> doCipher(const QByteArray& data, const QByteArray& key, Operation context,
                                       unsigned& padding) const;

    // The ASCII bytes of the MD5 of text's UTF-8 bytes, as 32 upper-case hexadecimal digits.
    QByteArray md5data(const QString& text) const;
};
