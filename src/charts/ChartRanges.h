#pragma once

#include "charts/ChartRange.h"

#include <QList>

// The axis ranges and tick intervals of the charts, as pure functions of the values shown. Every range
// they give has a positive, finite length and every interval is positive, whatever the values: no
// points, one bar of 0 or less and equal values included.
class ChartRanges {
public:
    ChartRanges() = delete;

    // Coloured bar chart, y: 0 to m + 5 below 80, else 0 to m, m being the greatest value (never below 0).
    static ChartRange coloredBarYRange(const QList<double>& values);
    // The x range enclosing bars of that width at 0 .. count - 1, widened by the factor about its middle.
    static ChartRange barXRange(qsizetype count, double barWidth, double factor);
    // Bar chart, y: a margin of one span per bar below the least value and above the greatest; kept at 0
    // when no value is negative; one bar from 0 to 1.05 times its value.
    static ChartRange barChartYRange(const QList<double>& values);
    // Bar chart, y major interval: the one value, or the span over the bar count.
    static double barChartMajorInterval(const QList<double>& values);
    // The least to the greatest value (line and scatter charts fit their plot space to their points).
    static ChartRange fitted(const QList<double>& values);
    // A 1, 2 or 5 times a power of ten that divides the length into about that many ticks.
    static double niceTickInterval(double length, int preferredTicks);
    // A range whose length is not positive and finite becomes one of length 1 around its middle (or
    // at 0 .. 1 when even that is not finite).
    static ChartRange mended(ChartRange range);
};
