#pragma once

#include <QString>
#include <QVariantMap>

// URL texts: percent escaping and splitting an http(s) address into its parts.
class HTTP {
public:
    HTTP() = delete;

    // UTF-8 percent escapes for everything but letters, digits, "-._~" and the plain apostrophe.
    static QString urlEncodedString(const QString& text);
    static QString urlDecodedString(const QString& text);
    // "protocol", "user", "password", "host", "port", "path" as far as present; empty when no http(s) URL.
    static QVariantMap SplitURL(const QString& text);
};
