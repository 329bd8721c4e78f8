#pragma once

#include <QString>
#include <QVariant>

// The texts the charts show, as pure functions.
class ChartLabels {
public:
    ChartLabels() = delete;

    // A text longer than n characters becomes its first n - 2 characters and "..".
    static QString trimLabel(const QString& text, int length);
    // A point's number: a number, or a numeric text as a reply gives it; anything else counts as 0.
    static double numberOf(const QVariant& value);
    // A simple pie slice: its value without fraction digits and a percent sign ("33%").
    static QString pieSliceLabel(const QVariant& value);
    // A coloured bar: "label (value)", the value without fraction digits.
    static QString coloredBarLabel(const QString& label, const QVariant& value);
    // A bar chart's bar: "(label, yLabel)", the label trimmed to 18 unless the bar is selected.
    static QString barChartLabel(const QString& label, const QString& yLabel, bool selected);
    // The line cursor's and the scatter annotation's "(label,yLabel)".
    static QString pointLabel(const QString& label, const QString& yLabel);
    // A pie chart's legend title: the label trimmed to 18 with no selection; with one, "label, yLabel"
    // for the selected slice and nothing for the others.
    static QString pieLegendTitle(const QString& label, const QString& yLabel, int selectedIndex, int index);
    // An axis number with at most that many fraction digits, trailing zeros dropped.
    static QString axisNumber(double value, int maxFractionDigits);
};
