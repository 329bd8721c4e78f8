/*
 * Prepares text for display: one function replaces NULs throughout a string, the other copies a
 * bounded beginning and converts only what it keeps, so its cost follows the limit and not the
 * length of the text.
 */
#include "platform/ShownText.h"

namespace ShownText {

QString withNullsShown(const QString& text) {
    if (!text.contains(QChar::Null))
        return text;
    QString copy = text;
    copy.replace(QChar::Null, NullSymbol);
    return copy;
}

QString beginning(QStringView text, qsizetype maxUnits) {
    const bool cut = text.size() > maxUnits;
    qsizetype kept = cut ? qMax<qsizetype>(0, maxUnits) : text.size();
    // With maxUnits 4, three letters followed by an emoji would be cut after the emoji's first
    // half, so only the three letters are kept.
    if (cut && kept > 0 && text.at(kept - 1).isHighSurrogate())
        --kept;
    QString shownText;
    shownText.reserve(kept + (cut ? 1 : 0));
    for (const QChar c : text.first(kept))
        shownText.append(shown(c));
    if (cut)
        shownText.append(QChar(0x2026));
    return shownText;
}

} // namespace ShownText
