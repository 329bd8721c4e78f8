#pragma once

#include "charts/ChartInfo.h"

#include <QList>
#include <QPair>

// Charts of a few points, as the unit-test screen fills them.
inline ChartInfoPtr makeChart(const QString& title, const QList<QPair<QString, QVariant>>& points,
                              const QString& theme = QString()) {
    auto info = std::make_shared<ChartInfo>();
    info->title = title;
    info->theme = theme;
    info->ytitle = QStringLiteral("Tests");
    double x = 1;
    for (const auto& [label, value] : points) {
        auto point = std::make_shared<ChartData>();
        point->label = label;
        point->value = value;
        point->xValue = x++;
        point->yLabel = value.toString();
        info->chartData.append(point);
    }
    return info;
}

// A pie of test outcomes whose Failed slice holds the failures per project.
inline ChartInfoPtr outcomesWithChild() {
    ChartInfoPtr pie = makeChart(
        QStringLiteral("Test Results"),
        {{QStringLiteral("Passed"), 60}, {QStringLiteral("Failed"), 30}, {QStringLiteral("Skipped"), 10}});
    pie->chartData.at(1)->childChart =
        makeChart(QStringLiteral("Failed"), {{QStringLiteral("Core"), 12.4}, {QStringLiteral("Web"), 18}});
    // A child without points: no drill-down.
    pie->chartData.at(2)->childChart = makeChart(QStringLiteral("Skipped"), {});
    return pie;
}
