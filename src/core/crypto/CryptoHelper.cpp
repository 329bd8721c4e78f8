/*
 * Turns text into a Base64 password envelope and back, adding the UTF-8 check on the way out. The
 * overloads without a secret pass the pass phrase set by the build, so text stored under one
 * phrase cannot be read by a build with another.
 */
#include "core/crypto/CryptoHelper.h"

#include "core/crypto/PasswordEnvelope.h"

#include <QStringDecoder>

#ifndef PELLORIN_PASS_PHRASE
#error "PELLORIN_PASS_PHRASE must be set by the build"
#endif

namespace {

QString builtInPassPhrase() {
    return QStringLiteral(PELLORIN_PASS_PHRASE);
}

} // namespace

QString CryptoHelper::encrypt(const QString& text, const QString& secret) {
    return PasswordEnvelope::encryptString(text, secret);
}

std::optional<QString> CryptoHelper::decrypt(const QString& base64, const QString& secret) {
    const auto plain = PasswordEnvelope::decryptBase64(base64, secret);
    if (!plain)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder converts lazily, when its result becomes a QString; hasError() therefore has to
    // be asked after this line.
    QString text = utf8.decode(*plain);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

QString CryptoHelper::encrypt(const QString& text) {
    return encrypt(text, builtInPassPhrase());
}

std::optional<QString> CryptoHelper::decrypt(const QString& base64) {
    return decrypt(base64, builtInPassPhrase());
}
