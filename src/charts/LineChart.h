#pragma once

#include "charts/BaseChart.h"
#include "charts/ChartLabelLayer.h"

#include <QLineSeries>
#include <QScatterSeries>

// A line through the points with a cursor: pressing shows a vertical line over the value span at the
// nearest point (pressing again hides it), dragging moves it, and letting go snaps it onto the point.
class LineChart : public BaseChart {
    Q_OBJECT
public:
    static const QString MainPlot;
    static const QString TouchPlot;
    enum class Field { X, Y };

    explicit LineChart(ChartInfoPtr data, QObject* parent = nullptr);

    double touchPlotX = 0;
    quint32 touchIndex = 0;
    // The points with the least and the greatest value; null without points.
    ChartDataPtr minYValue;
    ChartDataPtr maxYValue;

    void renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) override;
    void reloadData() override;

    qsizetype numberOfRecordsForPlot(const QString& identifier) const;
    double numberForPlot(const QString& identifier, Field field, qsizetype index) const;
    // Empty where no label is shown.
    QString dataLabelForPlot(const QString& identifier, qsizetype index) const;

    bool isCursorShown() const;
    // Plot-space touches, in plot coordinates.
    void touchDown(QPointF plotPoint);
    void touchDragged(QPointF plotPoint);
    void touchUp();
    // Moves the cursor to the point nearest the touch's x.
    void handleTouch(QPointF plotPoint);

    QLineSeries* mainPlot() const { return mainPlot_.data(); }
    QLineSeries* touchPlot() const { return touchPlot_.data(); }
    QStringList shownLabels() const { return labels_.texts(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createXAxis(QChart* graph);
    void createYAxis(QChart* graph);
    void createMainPlot(QChart* graph);
    void createTouchPlot(QChart* graph);
    void setCursorShown(bool shown);
    void reloadCursor();
    void reloadLabels();

    QPointer<QLineSeries> mainPlot_;
    QPointer<QScatterSeries> symbols_;
    QPointer<QLineSeries> touchPlot_;
    QPointer<QAbstractAxis> xAxis_;
    QPointer<QAbstractAxis> yAxis_;
    ChartLabelLayer labels_;
};
