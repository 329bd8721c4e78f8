/*
 * Escapes and unescapes URL texts through QUrl, and takes http(s) addresses apart with one regular
 * expression whose groups become map entries.
 */
#include "core/utilities/HTTP.h"

#include <QRegularExpression>
#include <QUrl>

QString HTTP::urlEncodedString(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("'")));
}

QString HTTP::urlDecodedString(const QString& text) {
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QVariantMap HTTP::SplitURL(const QString& text) {
    static const QRegularExpression url(
        QStringLiteral(
            "^(https?)://(?:([^:@/]+)(?::([^@/]*))?@)?([A-Za-z0-9.-]+)(?::([0-9]+))?((?:/[^/]*)+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    QVariantMap parts;
    const QRegularExpressionMatch match = url.match(text);
    if (!match.hasMatch())
        return parts;
    // The order must follow the capture groups, as group n is stored under key n - 1.
    const char* keys[] = {"protocol", "user", "password", "host", "port", "path"};
    for (int group = 1; group <= 6; ++group) {
        // Optional parts that did not occur get no key.
        if (match.hasCaptured(group))
            parts.insert(QString::fromLatin1(keys[group - 1]), match.captured(group));
    }
    return parts;
}
