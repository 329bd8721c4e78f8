/*
 * Builds a labelled x axis in two steps: labelsOf gathers, sorts and trims the labels, and
 * makeAxis puts them on a new QCategoryAxis. The steps are tied by order: makeAxis skips a label
 * that does not lie beyond the last one placed, so it needs its input ascending by location.
 */
#include "charts/ChartAxisLabels.h"

#include "charts/ChartLabels.h"

#include <QCategoryAxis>
#include <algorithm>
#include <cmath>

QList<ChartAxisLabel> ChartAxisLabels::labelsOf(const ChartInfo& info, int trimLength) {
    QList<ChartAxisLabel> labels;
    if (info.xAxisLabels) {
        labels = *info.xAxisLabels;
    } else {
        for (const ChartDataPtr& point : info.chartData)
            if (point)
                labels.append({point->label, ChartLabels::numberOf(point->xValue)});
    }
    // NaN would break the ordering the sort depends on, so such labels go first.
    labels.removeIf([](const ChartAxisLabel& label) { return !std::isfinite(label.location); });
    // Stability decides which text wins at a shared location: makeAxis keeps the one given first.
    std::stable_sort(labels.begin(), labels.end(), [](const ChartAxisLabel& a, const ChartAxisLabel& b) {
        return a.location < b.location;
    });
    if (trimLength > 0)
        for (ChartAxisLabel& label : labels)
            label.text = ChartLabels::trimLabel(label.text, trimLength);
    return labels;
}

QCategoryAxis* ChartAxisLabels::makeAxis(const QList<ChartAxisLabel>& labels, const ChartTextStyle& style,
                                         int angle) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsFont(style.font);
    axis->setLabelsColor(style.color);
    axis->setLabelsAngle(angle);
    QStringList used;
    double last = -std::numeric_limits<double>::infinity();
    for (const ChartAxisLabel& label : labels) {
        // One label per location, and Qt wants every label text once: repeats get invisible marks.
        if (label.location <= last)
            continue;
        QString text = label.text;
        // Zero-width spaces are added until the text is unique, so a third "Jan" carries two.
        while (used.contains(text))
            text += QChar(0x200B);
        used.append(text);
        axis->append(text, label.location);
        last = label.location;
    }
    return axis;
}
