/*
 * Formats chart values and names into display texts, with no state of its own. Values pass through
 * numberOf first where a number is printed, so unreadable input shows as 0.
 */
#include "charts/ChartLabels.h"

#include <QLocale>
#include <cmath>

QString ChartLabels::trimLabel(const QString& text, int length) {
    if (text.size() <= length)
        return text;
    // At length 18, a text of 20 characters keeps 16 and gains two dots. Lengths below 2 still
    // give "..".
    return text.left(std::max(length - 2, 0)) + QStringLiteral("..");
}

double ChartLabels::numberOf(const QVariant& value) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A text such as "nan" converts successfully, so the finite test is needed besides ok.
    return ok && std::isfinite(number) ? number : 0;
}

QString ChartLabels::pieSliceLabel(const QVariant& value) {
    return QString::asprintf("%1.0f%%", double(float(numberOf(value))));
}

QString ChartLabels::coloredBarLabel(const QString& label, const QVariant& value) {
    // Both arguments go in with one call, so a "%2" inside the label is not taken for a
    // placeholder.
    return QStringLiteral("%1 %2").arg(label, QString::asprintf("(%1.0f)", double(float(numberOf(value)))));
}

QString ChartLabels::barChartLabel(const QString& label, const QString& yLabel, bool selected) {
    return QStringLiteral("(%1, %2)").arg(selected ? label : trimLabel(label, 18), yLabel);
}

QString ChartLabels::pointLabel(const QString& label, const QString& yLabel) {
    return QStringLiteral("(%1,%2)").arg(label, yLabel);
}

QString ChartLabels::pieLegendTitle(const QString& label, const QString& yLabel, int selectedIndex,
                                    int index) {
    // Any negative index means no selection.
    if (selectedIndex < 0)
        return trimLabel(label, 18);
    if (selectedIndex == index)
        return QStringLiteral("%1, %2").arg(label, yLabel);
    return QString();
}

QString ChartLabels::axisNumber(double value, int maxFractionDigits) {
    QString text = QLocale().toString(value, 'f', std::max(maxFractionDigits, 0));
    const QChar point = QLocale().decimalPoint().front();
    // Zeros are dropped only behind a decimal point, otherwise 100 would become 1. With two
    // digits, 2.5 goes from "2.50" to "2.5", and 3 from "3.00" through "3." to "3".
    if (maxFractionDigits > 0 && text.contains(point)) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(point))
            text.chop(1);
    }
    return text;
}
