/*
 * Seals the MD5 of a typed password for storage and recovers it for sending, accepting both sealed
 * and bare stored values.
 */
#include "core/bridge/BridgePassword.h"

#include "core/crypto/CryptoHelper.h"
#include "core/crypto/StringMD5.h"

#include <QRegularExpression>

namespace {
bool isBareMd5(const QString& text) {
    static const QRegularExpression md5(QStringLiteral("^[0-9a-f]{32}$"));
    return md5.match(text).hasMatch();
}
} // namespace

QString BridgePassword::protect(const QString& typedPassword) {
    return CryptoHelper::encrypt(StringMD5::MD5(typedPassword));
}

std::optional<QString> BridgePassword::md5ForWire(const QString& stored) {
    if (isBareMd5(stored))
        return stored;
    std::optional<QString> md5 = CryptoHelper::decrypt(stored);
    // Successful decryption is not enough: text of another shape, even upper-case hex, is refused
    // rather than sent.
    if (md5 && isBareMd5(*md5))
        return md5;
    return std::nullopt;
}
