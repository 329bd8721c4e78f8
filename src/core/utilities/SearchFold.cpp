/*
 * Compares texts by a folded form: both sides go through the same folding, so case and accents
 * cannot make them differ.
 */
#include "core/utilities/SearchFold.h"

QString SearchFold::folded(const QString& text) {
    // Splits "É" into "E" and a combining accent, which the loop then drops.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
            category == QChar::Mark_Enclosing)
            continue;
        result.append(c);
    }
    return result.toCaseFolded();
}

bool SearchFold::contains(const QString& text, const QString& needle) {
    if (needle.isEmpty())
        return false;
    return folded(text).contains(folded(needle));
}
