#pragma once

#include "charts/BaseChart.h"

#include <QPieSeries>

// A pie of the points with a percentage on every slice; tapping a slice that carries a child chart
// opens the child as a coloured bar chart on a further screen.
class SimplePieChart : public BaseChart {
    Q_OBJECT
public:
    enum class PieField { SliceWidth, Other };

    explicit SimplePieChart(ChartInfoPtr data, QObject* parent = nullptr);

    void renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) override;
    void reloadData() override;

    // Slice width: the record's value; any other field: the record's index.
    double numberForPlot(PieField field, qsizetype index) const;
    QString dataLabelForPlot(qsizetype index) const;
    QString legendTitleForPieChart(qsizetype index) const;
    // The drill-down: pushes a coloured bar chart of the slice's child chart when it has points.
    void pieChartSliceWasSelectedAtRecordIndex(qsizetype index);
    void plotDataLabelWasSelectedAtRecordIndex(qsizetype index);

    QPieSeries* pie() const;
    // The white text of every simple pie's labels, made once.
    static const ChartTextStyle& labelTextStyle();

signals:
    // A bar chart screen was pushed for a slice.
    void drilledDown(ViewController* host);

private:
    void fillSlices(QPieSeries* series) const;
    void labelLegend();
    void fitRadius(QChart* graph, QPieSeries* series);

    QPointer<QPieSeries> pie_;
    double radius_ = 0;
};
