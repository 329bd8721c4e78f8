#pragma once

#include "charts/BaseChart.h"

#include <QStackedBarSeries>
#include <QValueAxis>

// Vertical bars in random gradient colours (new ones at every redraw), each labelled with its name and
// value, over a y axis from 0.
class ColoredBarChart : public BaseChart {
    Q_OBJECT
public:
    enum class BarField { BarTip, BarLocation, Other };

    explicit ColoredBarChart(ChartInfoPtr data, QObject* parent = nullptr);

    // Every point's value, in order, taken once at creation.
    QList<double> plotNumbers;

    void renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) override;

    // Tips: the values in the range; locations: the record indexes; anything else: none.
    QList<double> numbersForPlot(BarField field, qsizetype first, qsizetype count) const;
    // A new random gradient on every call.
    QBrush barFillForBarPlot(qsizetype index) const;
    QString dataLabelForPlot(qsizetype index) const;
    // The dark brown text of every coloured bar chart's labels, made once.
    static const ChartTextStyle& labelTextStyle();

    QStackedBarSeries* bars() const { return bars_.data(); }
    QValueAxis* yAxis() const { return yAxis_.data(); }

private:
    QPointer<QStackedBarSeries> bars_;
    QPointer<QValueAxis> yAxis_;
};
