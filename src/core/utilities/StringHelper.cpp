/*
 * Cuts, searches and URL-encodes texts, limiting positions and counts to the text before QString
 * sees them.
 */
#include "core/utilities/StringHelper.h"

#include "core/utilities/HTTP.h"

#include <algorithm>

QString StringHelper::UrlEncode(const QString& text) {
    return HTTP::urlEncodedString(text);
}

QString StringHelper::ExtSubStringStartFrom(const QString& text, qsizetype start, qsizetype length) {
    // A negative start becomes 0 without shortening the length.
    const qsizetype from = std::clamp<qsizetype>(start, 0, text.size());
    // Limited to what follows the start: "abcdef" from 4 with length 5 gives "ef".
    const qsizetype count = std::clamp<qsizetype>(length, 0, text.size() - from);
    return text.mid(from, count);
}

QString StringHelper::Left(const QString& text, qsizetype count) {
    return text.left(std::clamp<qsizetype>(count, 0, text.size()));
}

QString StringHelper::Right(const QString& text, qsizetype count) {
    return text.right(std::clamp<qsizetype>(count, 0, text.size()));
}

bool StringHelper::ExtContains(const QString& text, const QString& other) {
    return !other.isEmpty() && text.contains(other);
}
