#pragma once

#include <QString>
#include <optional>

// Stored server passwords: the password envelope as Base64 text, under a given password or the build's
// built-in pass phrase.
class CryptoHelper {
public:
    // Empty only when the system's random source fails.
    static QString encrypt(const QString& text, const QString& secret);
    // No text when the Base64, the header or the HMAC is not valid, or the content is not UTF-8.
    static std::optional<QString> decrypt(const QString& base64, const QString& secret);

    // Under the built-in pass phrase; every stored password is written and read with it.
    static QString encrypt(const QString& text);
    static std::optional<QString> decrypt(const QString& base64);
};
