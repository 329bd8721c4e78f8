#pragma once

#include "charts/BaseChart.h"
#include "charts/ChartLabelLayer.h"

#include <QStackedBarSeries>
#include <QValueAxis>

// Bars in fills that each category keeps, growing in when drawn animated; a tap selects a bar (in the
// image colour, with its full label) or clears the selection.
class BarChart : public BaseChart {
    Q_OBJECT
public:
    static const QString MainPlot;

    explicit BarChart(ChartInfoPtr data, QObject* parent = nullptr);

    QList<double> plotNumbers;
    double minValue = 0;
    double maxValue = 0;
    int selectedIndex = -1;

    void renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) override;
    void reloadData() override;

    QBrush barFillForBarPlot(qsizetype index) const;
    // Empty where no label is shown.
    QString dataLabelForPlot(qsizetype index) const;
    void barPlotBarWasSelectedAtRecordIndex(qsizetype index);
    // Labels upright above the bars, or turned a quarter with no offset on a tablet without selection.
    double labelRotation() const;
    double labelOffset() const;

    QStackedBarSeries* bars() const { return bars_.data(); }
    QValueAxis* yAxis() const { return yAxis_.data(); }
    QStringList shownLabels() const { return labels_.texts(); }

private:
    QPointer<QStackedBarSeries> bars_;
    QPointer<QValueAxis> yAxis_;
    ChartLabelLayer labels_;
};
