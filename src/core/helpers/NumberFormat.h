#pragma once

#include <QLocale>
#include <QString>

// Writes numbers by a pattern in the usual "#,##0.00" notation: "0" a digit always written, "#" a digit
// written when needed, "," the grouping position, "." the decimal separator; in the affixes "¤" stands for
// the currency symbol, "%" for the percent sign (the value is then shown times 100), "-" for the minus sign.
// Separators and symbols come from the locale unless set. Immutable use is thread-safe.
class NumberFormat {
public:
    enum Style { NoStyle = 0, DecimalStyle = 1, CurrencyStyle = 2, PercentStyle = 3 };

    explicit NumberFormat(Style style = NoStyle, const QLocale& locale = QLocale());

    Style numberStyle() const { return style_; }
    const QLocale& locale() const { return locale_; }

    // The patterns reflect the current digit settings; setting one replaces them.
    QString positiveFormat() const;
    void setPositiveFormat(const QString& pattern);
    // Only the affixes of the negative pattern are used; the digits follow the positive one.
    QString negativeFormat() const;
    void setNegativeFormat(const QString& pattern);

    int minimumIntegerDigits() const { return minimumIntegerDigits_; }
    void setMinimumIntegerDigits(int digits);
    int minimumFractionDigits() const { return minimumFractionDigits_; }
    void setMinimumFractionDigits(int digits);
    int maximumFractionDigits() const { return maximumFractionDigits_; }
    void setMaximumFractionDigits(int digits);

    bool usesGroupingSeparator() const { return groupingSize_ > 0; }
    int groupingSize() const { return groupingSize_; }
    void setGroupingSize(int size) { groupingSize_ = qMax(0, size); }
    QString groupingSeparator() const { return groupingSeparator_; }
    void setGroupingSeparator(const QString& separator) { groupingSeparator_ = separator; }
    QString decimalSeparator() const { return decimalSeparator_; }
    void setDecimalSeparator(const QString& separator) { decimalSeparator_ = separator; }
    QString currencySymbol() const { return currencySymbol_; }
    void setCurrencySymbol(const QString& symbol) { currencySymbol_ = symbol; }

    QString stringFromNumber(double value) const;

private:
    QString numberPattern() const;
    void applyNumberPattern(const QString& number);
    QString expandAffix(const QString& affix) const;
    QString localizeDigits(const QString& text) const;
    bool isPercent() const;

    Style style_;
    QLocale locale_;
    QString positivePrefix_;
    QString positiveSuffix_;
    QString negativePrefix_ = QStringLiteral("-");
    QString negativeSuffix_;
    int minimumIntegerDigits_ = 1;
    int minimumFractionDigits_ = 0;
    int maximumFractionDigits_ = 0;
    int groupingSize_ = 0;
    QString groupingSeparator_;
    QString decimalSeparator_;
    QString currencySymbol_;
};
