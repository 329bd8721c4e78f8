/*
 * Writes numbers with a fixed count of decimals by fetching a shared format and letting it do the
 * writing. Both styles meet in getFormatter, which limits the digit count, looks it up in the
 * style's cache and builds a missing format there.
 */
#include "core/helpers/NumberHelper.h"

namespace {

// Keys hold only the digit count, so decimal and currency formats need separate caches or they
// would answer for each other.
NumberFormatCache& decimalCache() {
    static NumberFormatCache cache;
    return cache;
}

NumberFormatCache& currencyCache() {
    static NumberFormatCache cache;
    return cache;
}

// Far more digits than a double holds are useless and would make huge patterns.
constexpr quint64 MaxFractionDigits = 20;

} // namespace

QString NumberHelper::getStringWithDecimal(double value, quint64 fractionDigits) {
    return getNumberFormatterWithDecimal(fractionDigits)->stringFromNumber(value);
}

QString NumberHelper::getCurrencyWithDecimal(double value, quint64 fractionDigits) {
    return getCurrencyFormatterWithDecimal(fractionDigits)->stringFromNumber(value);
}

NumberFormatPtr NumberHelper::getNumberFormatterWithDecimal(quint64 fractionDigits) {
    return getFormatter(decimalCache(), fractionDigits, NumberFormat::DecimalStyle);
}

NumberFormatPtr NumberHelper::getCurrencyFormatterWithDecimal(quint64 fractionDigits) {
    return getFormatter(currencyCache(), fractionDigits, NumberFormat::CurrencyStyle);
}

QString NumberHelper::getCurrencySymbol() {
    // The symbol does not depend on the digit count, so 0 is as good as any.
    return getCurrencyFormatterWithDecimal(0)->currencySymbol();
}

NumberFormatPtr NumberHelper::getFormatter(NumberFormatCache& cache, quint64 fractionDigits,
                                           NumberFormat::Style style) {
    // Limited before the key is made, so 25 and 20 share one entry.
    const quint64 digits = qMin(fractionDigits, MaxFractionDigits);
    return cache.formatterForKey(QString::number(digits), [digits, style] {
        NumberFormat format(style);
        format.setMaximumFractionDigits(int(digits));
        // Both patterns are read before either is set. For two decimals "#,##0.###" is cut to
        // "#,##0.##" and rewritten to "#,##0.00", which makes minimum and maximum equal.
        const QString positive = getFormat(format.positiveFormat());
        const QString negative = getFormat(format.negativeFormat());
        format.setPositiveFormat(positive);
        format.setNegativeFormat(negative);
        return format;
    });
}

QString NumberHelper::getFormat(const QString& pattern) {
    // Only the digit run is rewritten, so a symbol after the number ("#,##0 ¤") keeps its place.
    static const QString numberChars = QStringLiteral("#0,.");
    qsizetype start = 0;
    while (start < pattern.size() && !numberChars.contains(pattern.at(start)))
        ++start;
    qsizetype end = start;
    while (end < pattern.size() && numberChars.contains(pattern.at(end)))
        ++end;
    const QString number = pattern.mid(start, end - start);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    QString integer = point < 0 ? number : number.left(point);
    integer.replace(QLatin1Char('0'), QLatin1Char('#'));
    // After the zeros have become "#", the last position turns back into the one required digit:
    // "#,##0" goes through "#,###" and "#,##". An empty run ends up as "0".
    integer.chop(1);
    integer += QLatin1Char('0');
    if (point >= 0) {
        QString fraction = number.mid(point + 1);
        fraction.replace(QLatin1Char('#'), QLatin1Char('0'));
        integer += QLatin1Char('.') + fraction;
    }
    return pattern.left(start) + integer + pattern.mid(end);
}
