/*
 * Sets up number formats and converts between dates and texts, using the C locale except for
 * percentages, which follow the default locale.
 */
#include "core/utilities/Formatter.h"

#include <QLocale>

NumberFormat Formatter::NumberFormatter() {
    NumberFormat format(NumberFormat::DecimalStyle, QLocale::c());
    format.setGroupingSize(3);
    format.setGroupingSeparator(QStringLiteral(" "));
    format.setMaximumFractionDigits(0);
    return format;
}

NumberFormat Formatter::NumberFormatterPercent() {
    NumberFormat format(NumberFormat::PercentStyle, QLocale());
    format.setMaximumFractionDigits(1);
    return format;
}

QDateTime Formatter::DateForString(const QString& text) {
    // The month is "MM" and the minute "mm"; swapping the case would misread the text.
    return QLocale::c().toDateTime(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Formatter::FormatDate(const QDateTime& date) {
    if (!date.isValid())
        return {};
    return QLocale::c().toString(date, QStringLiteral("yyyy-MM-dd"));
}
