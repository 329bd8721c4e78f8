#pragma once

#include "core/helpers/NumberFormatCache.h"

#include <QString>

// Number texts in the user's locale with a fixed number of fraction digits, and the cached formats behind
// them (one per digit count and style).
class NumberHelper {
public:
    NumberHelper() = delete;

    static QString getStringWithDecimal(double value, quint64 fractionDigits);
    static QString getCurrencyWithDecimal(double value, quint64 fractionDigits);

    static NumberFormatPtr getNumberFormatterWithDecimal(quint64 fractionDigits);
    static NumberFormatPtr getCurrencyFormatterWithDecimal(quint64 fractionDigits);
    static QString getCurrencySymbol();

    // The cached format for that many fraction digits, made on first use with the style (decimal or
    // currency) and patterns rewritten by getFormat so that exactly that many digits are written.
    static NumberFormatPtr getFormatter(NumberFormatCache& cache, quint64 fractionDigits,
                                        NumberFormat::Style style);

    // At least one integer digit and every fraction position required: "#,##0.##" -> "#,##0.00".
    static QString getFormat(const QString& pattern);
};
