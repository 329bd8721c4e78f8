#pragma once

#include <QBrush>
#include <QList>

class QStackedBarSeries;
class QValueAxis;

// Bars that each take their own fill: Qt Charts fills a bar set in one brush, so every bar is a set of
// its own that holds its value at its index and 0 elsewhere, stacked.
class ChartBarSeries {
public:
    ChartBarSeries() = delete;

    // Bars at 0 .. count - 1, white outlines of width 1, of that width (a fraction of the interval).
    static QStackedBarSeries* make(const QList<double>& values, double barWidth);
    // The bar whose set that is, or -1.
    static int barIndex(QStackedBarSeries* series, const QObject* set);
    static void setFill(QStackedBarSeries* series, int index, const QBrush& fill);
    // The axis under that many bars: a tick at each, no minor ticks, no labels; its pens are the chart's.
    static QValueAxis* makeXAxis(qsizetype count);
};
