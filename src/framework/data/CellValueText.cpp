/*
 * Turns result cells into text, either whole from a single value or shortened for display from a
 * row's cells.
 */
#include "framework/data/CellValueText.h"

#include "core/bridge/ResponseCells.h"
#include "platform/ShownText.h"

#include <QMetaType>

QString cellValueText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return {};
    // Only the listed types give text; others, such as dates and byte arrays, end in the null text
    // below.
    switch (value.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toString();
    case QMetaType::Bool:
        // QVariant's own conversion would give "true" or "false".
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return {};
    }
}

QString cellShownText(const ResponseCells& cells, qsizetype i) {
    // Text is read in place: a copy of a cell's value would copy all of a long one.
    const QStringView text = cells.text(i);
    if (!text.isNull())
        return ShownText::beginning(text);
    // Reached only when no text view exists; an empty but non-null text has already returned.
    return ShownText::beginning(cells.value(i).toString());
}
