/*
 * Turns a pattern into affixes and digit settings, and writes numbers from those. splitPattern
 * cuts a pattern around its digit run, applyNumberPattern reads the run into counts, and
 * numberPattern rebuilds an equivalent run from them. stringFromNumber uses the counts for the
 * digits and expands the affixes of the matching sign last. Setting a positive pattern overwrites
 * all digit settings, so individual adjustments must come after it.
 */
#include "core/helpers/NumberFormat.h"

#include <cmath>

namespace {

const QString NumberChars = QStringLiteral("#0,.");

struct PatternParts {
    QString prefix;
    QString number;
    QString suffix;
};

// Only the first run of number characters counts: "¤#,##0.00 x" splits into "¤", "#,##0.00" and "
// x". Without such a run the whole pattern becomes the prefix and the number stays empty.
PatternParts splitPattern(const QString& pattern) {
    PatternParts parts;
    qsizetype start = 0;
    while (start < pattern.size() && !NumberChars.contains(pattern.at(start)))
        ++start;
    qsizetype end = start;
    while (end < pattern.size() && NumberChars.contains(pattern.at(end)))
        ++end;
    parts.prefix = pattern.left(start);
    parts.number = pattern.mid(start, end - start);
    parts.suffix = pattern.mid(end);
    return parts;
}

// Prefix and suffix of a sample amount written by the locale, with its symbol and sign as pattern characters.
void currencyAffixes(const QLocale& locale, double sample, QString* prefix, QString* suffix,
                     int* fractionDigits) {
    const QString text = locale.toCurrencyString(sample);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit()) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Without ASCII or other digits to anchor on, the outputs keep the defaults the caller put
    // there.
    if (first < 0)
        return;
    // Storing the placeholder instead of the symbol lets a later setCurrencySymbol take effect,
    // since expandAffix fills it in at writing time.
    const QString symbol = locale.currencySymbol(QLocale::CurrencySymbol);
    auto toPattern = [&](QString affix) {
        if (!symbol.isEmpty())
            affix.replace(symbol, QStringLiteral("¤"));
        affix.replace(locale.negativeSign(), QStringLiteral("-"));
        return affix;
    };
    *prefix = toPattern(text.left(first));
    *suffix = toPattern(text.mid(last + 1));
    if (fractionDigits) {
        // For "1,234.50" the point is at 5 of 8 characters, giving 8 - 5 - 1 = 2; a currency
        // written without decimals gives 0.
        const QString digits = text.mid(first, last - first + 1);
        const qsizetype point = digits.lastIndexOf(locale.decimalPoint());
        *fractionDigits = point < 0 ? 0 : int(digits.size() - point - locale.decimalPoint().size());
    }
}

} // namespace

NumberFormat::NumberFormat(Style style, const QLocale& locale)
    : style_(style), locale_(locale), groupingSeparator_(locale.groupSeparator()),
      decimalSeparator_(locale.decimalPoint()),
      currencySymbol_(locale.currencySymbol(QLocale::CurrencySymbol)) {
    switch (style) {
    case DecimalStyle:
        setPositiveFormat(QStringLiteral("#,##0.###"));
        break;
    case PercentStyle:
        setPositiveFormat(QStringLiteral("#,##0%"));
        negativePrefix_ = QStringLiteral("-");
        // setPositiveFormat leaves the negative affixes alone, so the percent sign has to be
        // copied over for negative values.
        negativeSuffix_ = positiveSuffix_;
        break;
    case CurrencyStyle: {
        int fraction = 2;
        QString prefix = QStringLiteral("¤");
        QString suffix;
        // Formatting a sample amount reveals where this locale puts the symbol and how many
        // decimals the currency has.
        currencyAffixes(locale, 1234.5, &prefix, &suffix, &fraction);
        QString number = QStringLiteral("#,##0");
        if (fraction > 0)
            number += QLatin1Char('.') + QString(fraction, QLatin1Char('0'));
        setPositiveFormat(prefix + number + suffix);
        QString negativePrefix = QLatin1Char('-') + prefix;
        QString negativeSuffix = suffix;
        // A negative sample picks up the locale's own way of marking the sign; "-" before the
        // positive prefix is the fallback.
        currencyAffixes(locale, -1234.5, &negativePrefix, &negativeSuffix, nullptr);
        negativePrefix_ = negativePrefix;
        negativeSuffix_ = negativeSuffix;
        break;
    }
    case NoStyle:
        setPositiveFormat(QStringLiteral("0"));
        break;
    }
}

QString NumberFormat::numberPattern() const {
    const int zeros = minimumIntegerDigits_;
    // One position more than the group size guarantees a digit before the comma. With group size 3
    // and one required digit this is 4, so "###0" becomes "#,##0". Without grouping at least one
    // position remains, which gives "#" when no digit is required.
    const int positions = qMax(zeros, groupingSize_ > 0 ? groupingSize_ + 1 : qMax(zeros, 1));
    QString integer = QString(positions - zeros, QLatin1Char('#')) + QString(zeros, QLatin1Char('0'));
    if (groupingSize_ > 0)
        integer.insert(integer.size() - groupingSize_, QLatin1Char(','));
    if (maximumFractionDigits_ > 0) {
        integer += QLatin1Char('.') + QString(minimumFractionDigits_, QLatin1Char('0')) +
                   QString(maximumFractionDigits_ - minimumFractionDigits_, QLatin1Char('#'));
    }
    return integer;
}

// "#,##0.0##" gives one required integer digit, groups of three, and one to three fraction digits.
// The group size is the distance from the last comma to the end; no comma turns grouping off.
void NumberFormat::applyNumberPattern(const QString& number) {
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString integer = point < 0 ? number : number.left(point);
    const QString fraction = point < 0 ? QString() : number.mid(point + 1).remove(QLatin1Char(','));
    minimumIntegerDigits_ = int(integer.count(QLatin1Char('0')));
    const qsizetype comma = integer.lastIndexOf(QLatin1Char(','));
    groupingSize_ = comma < 0 ? 0 : int(integer.size() - comma - 1);
    minimumFractionDigits_ = int(fraction.count(QLatin1Char('0')));
    maximumFractionDigits_ = int(fraction.size());
}

QString NumberFormat::positiveFormat() const {
    return positivePrefix_ + numberPattern() + positiveSuffix_;
}

void NumberFormat::setPositiveFormat(const QString& pattern) {
    const PatternParts parts = splitPattern(pattern);
    positivePrefix_ = parts.prefix;
    positiveSuffix_ = parts.suffix;
    applyNumberPattern(parts.number);
}

QString NumberFormat::negativeFormat() const {
    return negativePrefix_ + numberPattern() + negativeSuffix_;
}

void NumberFormat::setNegativeFormat(const QString& pattern) {
    const PatternParts parts = splitPattern(pattern);
    negativePrefix_ = parts.prefix;
    negativeSuffix_ = parts.suffix;
}

void NumberFormat::setMinimumIntegerDigits(int digits) {
    minimumIntegerDigits_ = qMax(0, digits);
}

// Both fraction setters keep the minimum at or below the maximum by moving the other bound: a
// minimum of 3 lifts a maximum of 2 to 3. numberPattern subtracts the two and relies on this.
void NumberFormat::setMinimumFractionDigits(int digits) {
    minimumFractionDigits_ = qMax(0, digits);
    maximumFractionDigits_ = qMax(maximumFractionDigits_, minimumFractionDigits_);
}

void NumberFormat::setMaximumFractionDigits(int digits) {
    maximumFractionDigits_ = qMax(0, digits);
    minimumFractionDigits_ = qMin(minimumFractionDigits_, maximumFractionDigits_);
}

// The positive affixes decide, not the style, so a decimal format given the pattern "0%" also
// multiplies by 100.
bool NumberFormat::isPercent() const {
    return positivePrefix_.contains(QLatin1Char('%')) || positiveSuffix_.contains(QLatin1Char('%'));
}

QString NumberFormat::expandAffix(const QString& affix) const {
    QString text;
    for (const QChar c : affix) {
        if (c == QChar(0x00A4))
            text += currencySymbol_;
        else if (c == QLatin1Char('%'))
            text += locale_.percent();
        else if (c == QLatin1Char('-'))
            text += locale_.negativeSign();
        else if (c != QLatin1Char('\''))
            text += c;
    }
    return text;
}

QString NumberFormat::localizeDigits(const QString& text) const {
    const QString zero = locale_.zeroDigit();
    if (zero == QLatin1String("0") || zero.isEmpty())
        return text;
    QString localized;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            localized += locale_.toString(c.digitValue());
        else
            localized += c;
    }
    return localized;
}

// With "#,##0.###", 1234.5 is first written as "1234.500", trimmed to the fraction "5", grouped
// and joined to "1,234.5" in an English locale. Rounding happens in the first step, so all later
// decisions look at the digits, not at the value.
QString NumberFormat::stringFromNumber(double value) const {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    double magnitude = std::fabs(value);
    if (isPercent())
        magnitude *= 100.0;
    QString digits =
        std::isinf(magnitude) ? QStringLiteral("∞") : QString::number(magnitude, 'f', maximumFractionDigits_);
    QString integer = digits;
    QString fraction;
    if (const qsizetype point = digits.indexOf(QLatin1Char('.')); point >= 0) {
        integer = digits.left(point);
        fraction = digits.mid(point + 1);
    }
    while (fraction.size() > minimumFractionDigits_ && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Judged on the rounded digits, so -0.001 with two decimals counts as zero and gets no minus
    // sign.
    const bool isZero = !std::isinf(magnitude) && integer.count(QLatin1Char('0')) == integer.size() &&
                        fraction.count(QLatin1Char('0')) == fraction.size();
    if (!std::isinf(magnitude)) {
        while (integer.size() > minimumIntegerDigits_ && integer.startsWith(QLatin1Char('0')))
            integer.remove(0, 1);
        if (integer.size() < minimumIntegerDigits_)
            integer.prepend(QString(minimumIntegerDigits_ - integer.size(), QLatin1Char('0')));
        // With no required digits 0.5 loses its leading zero and reads ".5", but a plain zero must
        // still show something.
        if (integer.isEmpty() && fraction.isEmpty())
            integer = QStringLiteral("0");
        if (groupingSize_ > 0) {
            // Works from the right so that earlier insertions do not shift the positions still to
            // come: 1234567 is cut at 4, then at 1. The marker stands in for the separator until
            // the digits are localized, which keeps the separator's own characters out of that
            // step.
            for (qsizetype at = integer.size() - groupingSize_; at > 0; at -= groupingSize_)
                integer.insert(at, QStringLiteral("\x01"));
        }
    }
    QString number = localizeDigits(integer).replace(QStringLiteral("\x01"), groupingSeparator_);
    if (!fraction.isEmpty())
        number += decimalSeparator_ + localizeDigits(fraction);
    const bool negative = value < 0 && !isZero;
    return negative ? expandAffix(negativePrefix_) + number + expandAffix(negativeSuffix_)
                    : expandAffix(positivePrefix_) + number + expandAffix(positiveSuffix_);
}
