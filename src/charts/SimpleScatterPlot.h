#pragma once

#include "charts/BaseChart.h"
#include "charts/ChartLabelLayer.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QVariantMap>

// Points joined by a line, each with its data label; tapping a point shows "(label,yLabel)" above it,
// replacing the text of the point tapped before.
class SimpleScatterPlot : public BaseChart {
    Q_OBJECT
public:
    static const QString DataSourcePlot;
    enum class Field { X, Y };

    explicit SimpleScatterPlot(ChartInfoPtr data, QObject* parent = nullptr);

    // One {"x": xValue, "y": value} per point.
    QList<QVariantMap> plotNumbers;
    // The annotation of the last tapped point; null when none shows.
    QPointer<ChartTextAnnotation> symbolTextAnnotation;

    void renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) override;
    void killGraph() override;

    qsizetype numberOfRecordsForPlot() const { return plotNumbers.size(); }
    double numberForPlot(Field field, qsizetype index) const;
    QString dataLabelForPlot(qsizetype index) const;
    void scatterPlotSymbolWasSelectedAtRecordIndex(qsizetype index);

    QScatterSeries* symbols() const { return symbols_.data(); }

private:
    QPointer<QScatterSeries> symbols_;
    QPointer<QLineSeries> line_;
    ChartLabelLayer labels_;
};
