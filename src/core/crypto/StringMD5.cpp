/*
 * Hashes a text's UTF-8 bytes and returns lower-case hexadecimal digits.
 */
#include "core/crypto/StringMD5.h"

#include "platform/Crypto.h"

QString StringMD5::MD5(const QString& text) {
    return QString::fromLatin1(Crypto::md5(text.toUtf8()).toHex());
}
