#pragma once

#include <QString>

// The MD5 digest of a text, as bridge passwords are stored and sent.
class StringMD5 {
public:
    // The MD5 of text's UTF-8 bytes as 32 lower-case hexadecimal digits.
    static QString MD5(const QString& text);
};
