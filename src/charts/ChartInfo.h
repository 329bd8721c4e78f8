#pragma once

#include "charts/ChartData.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

// One explicit x-axis label: its text and the tick location it stands at.
struct ChartAxisLabel {
    QString text;
    double location = 0;
};

// One chart: its titles, formatting hints, style name and points. A plain record that may be shared (a
// child chart is held by its parent slice and by the chart that shows it).
struct ChartInfo {
    QString title;
    QString ytitle;
    // The points in display order.
    QList<ChartDataPtr> chartData;
    // The chart's sorting key.
    QString chartType;
    // Free descriptor of the x axis; nothing reads it.
    QString xAxisType;
    QString xtitle;
    // A fraction-digit count for x numbers; nothing reads it.
    quint32 xDecimal = 0;
    // At most this many fraction digits in the y-axis numbers.
    quint32 yDecimal = 0;
    // The style name (ChartTheme); empty means Slate.
    QString theme;
    // Explicit x-axis labels; none means one label per point.
    std::optional<QList<ChartAxisLabel>> xAxisLabels;
};

using ChartInfoPtr = std::shared_ptr<ChartInfo>;
