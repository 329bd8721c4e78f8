#pragma once

#include <QString>
#include <QVariant>
#include <memory>

struct ChartInfo;

// One point, slice or bar of a chart. A plain record: filled by whoever builds the chart, read by the
// chart classes; nothing validates it.
struct ChartData {
    // Legend title of a slice, name of a bar, x-axis label text of a line or scatter point.
    QString label;
    // Slice size, bar height, y of a point; a number or a numeric text (as read from a reply).
    QVariant value;
    // A chart to drill into from a slice of a simple pie.
    std::shared_ptr<ChartInfo> childChart;
    // x position of a line or scatter point, and its x-axis tick location.
    QVariant xValue;
    // The data-label text shown at the point, slice or bar.
    QString yLabel;
};

using ChartDataPtr = std::shared_ptr<ChartData>;
