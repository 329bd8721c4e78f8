/*
 * Builds the bars as an n by n grid of stacked sets, with an x axis to match. For the values 4, 7
 * and 2, set 1 holds 0, 7, 0, so the sets never pile up on each other. Set order equals bar order,
 * and barIndex and setFill rely on that.
 */
#include "charts/ChartBarSeries.h"

#include "charts/ChartRanges.h"

#include <QBarSet>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>

QStackedBarSeries* ChartBarSeries::make(const QList<double>& values, double barWidth) {
    auto* series = new QStackedBarSeries;
    series->setBarWidth(barWidth);
    for (qsizetype i = 0; i < values.size(); ++i) {
        auto* set = new QBarSet(QString::number(i));
        for (qsizetype j = 0; j < values.size(); ++j)
            set->append(j == i ? values.at(i) : 0.0);
        set->setPen(QPen(Qt::white, 1));
        series->append(set);
    }
    return series;
}

int ChartBarSeries::barIndex(QStackedBarSeries* series, const QObject* set) {
    if (!series)
        return -1;
    const QList<QBarSet*> sets = series->barSets();
    for (qsizetype i = 0; i < sets.size(); ++i)
        if (sets.at(i) == set)
            return int(i);
    return -1;
}

void ChartBarSeries::setFill(QStackedBarSeries* series, int index, const QBrush& fill) {
    if (!series || index < 0 || index >= series->count())
        return;
    series->barSets().at(index)->setBrush(fill);
}

QValueAxis* ChartBarSeries::makeXAxis(qsizetype count) {
    auto* axis = new QValueAxis;
    // Three bars give -0.44375 to 2.44375: their extent of 2.75, grown by 1.05 about its middle at
    // 1.
    const ChartRange range = ChartRanges::barXRange(count, 0.75, 1.05);
    axis->setRange(range.location, range.end());
    axis->setTickType(QValueAxis::TicksDynamic);
    // The anchor keeps ticks on the whole-number bar positions although the range starts at a
    // fraction.
    axis->setTickAnchor(0);
    axis->setTickInterval(1);
    axis->setMinorTickCount(0);
    axis->setLabelsVisible(false);
    return axis;
}
