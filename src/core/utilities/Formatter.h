#pragma once

#include "core/helpers/NumberFormat.h"

#include <QDateTime>
#include <QString>

// Fixed-format number and date texts that do not depend on the user's locale.
class Formatter {
public:
    Formatter() = delete;

    // Whole numbers grouped by three with a blank: 1234567 -> "1 234 567".
    static NumberFormat NumberFormatter();
    // Percent in the user's locale, at most one fraction digit.
    static NumberFormat NumberFormatterPercent();
    // Parses "yyyy-MM-dd HH:mm:ss" as local time; invalid when it does not match.
    static QDateTime DateForString(const QString& text);
    // "yyyy-MM-dd"; empty for an invalid date.
    static QString FormatDate(const QDateTime& date);
    static double NumberWithDouble(double value) { return value; }
};
