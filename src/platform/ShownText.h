#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// Text as a cell or a text view shows and speaks it. A NUL would end the text for screen readers (and
// everything said after it in the same name), so it shows as U+2400 SYMBOL FOR NULL. A cell lays out and
// speaks only the beginning of a long value: laying out or announcing megabytes stalls the UI thread and
// costs many times the text in memory. The value itself is left whole wherever it is kept.
namespace ShownText {

inline constexpr QChar NullSymbol{char16_t(0x2400)};
// Units of a value a cell shows; a cell is a line of a grid, so this is far more than fits.
inline constexpr qsizetype CellUnits = 4096;

inline QChar shown(QChar c) {
    return c == QChar::Null ? NullSymbol : c;
}

// The text with every NUL shown as the symbol; shared, not copied, when it has none.
QString withNullsShown(const QString& text);
// At most maxUnits of the text's beginning, with "…" after it when the text goes on (never between the
// halves of a surrogate pair), NULs shown.
QString beginning(QStringView text, qsizetype maxUnits = CellUnits);

} // namespace ShownText
