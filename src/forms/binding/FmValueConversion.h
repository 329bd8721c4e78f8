#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QVariant>
#include <optional>

// Turns a bound value into the type of the row property it is set on, so that a row never holds a value
// of another type: numbers and flags become text for text rows, text that reads as a number (C locale)
// becomes a number for number rows, numbers and "true"/"false"/"yes"/"no" become flags. What has no
// sensible reading (a dictionary for a text row, "abc" for a number row) is refused.
class FmValueConversion {
public:
    FmValueConversion() = delete;

    // The value as that type; nullopt when refused. A property of type QVariant takes any value.
    static std::optional<QVariant> toType(const QVariant& value, QMetaType type);

    static bool isNumberType(int typeId);

    // A date as the seconds since the epoch that ticks properties hold (fractions kept); invalid for none.
    static QVariant ticksOf(const QDateTime& date);
    static QDateTime dateFromTicks(double seconds);
};
