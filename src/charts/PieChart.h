#pragma once

#include "charts/BaseChart.h"

#include <QPieSeries>
#include <QVariantAnimation>

// A pie whose slices keep their random colours, with a legend, a turn when it is drawn animated, and
// slices that a tap selects (pulled out, in the image colour, with their full name) or deselects.
class PieChart : public BaseChart {
    Q_OBJECT
public:
    static const QString MainPlot;

    explicit PieChart(ChartInfoPtr data, QObject* parent = nullptr);

    int selectedIndex = -1;
    bool piePlotIsRotating = false;

    void renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) override;
    void reloadData() override;

    double sliceWidth(qsizetype index) const { return yAtIndex(index); }
    // Empty where no label is shown.
    QString dataLabelForPlot(qsizetype index) const;
    QString legendTitleForPieChart(qsizetype index) const;
    QColor sliceFillForPieChart(qsizetype index) const;
    double radialOffsetForPieChart(qsizetype index) const;
    // Selects the slice, or clears the selection when it was the selected one.
    void pieChartSliceWasSelectedAtRecordIndex(qsizetype index);
    void plotDataLabelWasSelectedAtRecordIndex(qsizetype index);
    // The pie's centre as fractions of the plot area, by device and orientation.
    QPointF centreAnchor() const;

    QPieSeries* pie() const { return pie_.data(); }

private:
    void createLegend(QChart* graph);
    void startRotation(QPieSeries* series);

    QPointer<QPieSeries> pie_;
    double radius_ = 0;
};
