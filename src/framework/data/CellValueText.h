#pragma once

#include <QString>
#include <QVariant>

class ResponseCells;

// The text of a result cell as searches and exported CSV see it: a string as it is, a number in decimal,
// a flag as "1" or "0"; a null text for null and anything else.
QString cellValueText(const QVariant& value);

// The text a grid shows and speaks for a row's cell: the beginning of a long value, NULs as U+2400; a
// number or flag as its value's text.
QString cellShownText(const ResponseCells& cells, qsizetype i);
