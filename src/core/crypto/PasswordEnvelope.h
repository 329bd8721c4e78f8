#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The password envelope that stored server passwords and wire passwords share: version and options bytes,
// two PBKDF2 salts, an IV, the AES-256-CBC cipher text and an HMAC-SHA256 of the cipher text. Stored
// records and the bridge both read this layout, so it never changes.
class PasswordEnvelope {
public:
    static constexpr char kVersion = 1;
    static constexpr char kOptionPassword = 1; // keys derived from a password
    static constexpr int kSaltSize = 8;
    static constexpr int kIvSize = 16;
    static constexpr int kKeySize = 32;
    static constexpr int kHmacSize = 32;
    static constexpr int kRounds = 10000;
    static constexpr int kHeaderSize = 2 + 2 * kSaltSize + kIvSize;
    static constexpr int kMinimumSize = kHeaderSize + 16 + kHmacSize;

    // What a password contributes to the key derivation: its UTF-8 bytes cut to its length in UTF-16 units.
    static QByteArray passwordData(const QString& password);

    // The raw envelope with the given salts and IV.
    static std::optional<QByteArray> seal(const QByteArray& plain, const QString& password,
                                          const QByteArray& encryptionSalt, const QByteArray& hmacSalt,
                                          const QByteArray& iv, QString* error = nullptr);
    // The raw envelope with fresh salts and IV.
    static std::optional<QByteArray> seal(const QByteArray& plain, const QString& password,
                                          QString* error = nullptr);
    // The plain bytes; refuses a wrong header ("Unknown header"), a wrong HMAC ("HMAC Mismatch") or a
    // truncated envelope.
    static std::optional<QByteArray> open(const QByteArray& envelope, const QString& password,
                                          QString* error = nullptr);

    // The text's UTF-8 bytes sealed and written as Base64 without line breaks; empty only when the
    // random source fails.
    static QString encryptString(const QString& text, const QString& password, QString* error = nullptr);
    // The plain bytes inside a Base64 envelope; also refuses text that is not Base64.
    static std::optional<QByteArray> decryptBase64(const QString& base64, const QString& password,
                                                   QString* error = nullptr);
};
