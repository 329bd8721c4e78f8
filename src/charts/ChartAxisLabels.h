#pragma once

#include "charts/ChartInfo.h"
#include "charts/ChartTextStyle.h"

class QCategoryAxis;

// An x axis with labels only where given: the ChartInfo's explicit labels, or each point's label at its
// x. Its ticks and grid lines stand at the label locations.
class ChartAxisLabels {
public:
    ChartAxisLabels() = delete;

    // The labels in location order; texts trimmed to trimLength when it is positive.
    static QList<ChartAxisLabel> labelsOf(const ChartInfo& info, int trimLength);
    static QCategoryAxis* makeAxis(const QList<ChartAxisLabel>& labels, const ChartTextStyle& style,
                                   int angle);
};
