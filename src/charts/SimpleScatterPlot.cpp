/*
 * Draws the records as round symbols joined by a line on a category x axis and a numeric y axis,
 * with a text at each point. The coordinates are copied once at construction, and the line,
 * symbols, labels and tap lookup all read that copy, while the label texts are looked up in the
 * chart data when needed. A press on a symbol is traced back to its record, whose annotation
 * replaces the previous one. Tearing down removes the texts before the graph.
 */
#include "charts/SimpleScatterPlot.h"

#include "charts/ChartAxisLabels.h"
#include "charts/ChartRanges.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QValueAxis>

const QString SimpleScatterPlot::DataSourcePlot = QStringLiteral("Data Source Plot");

SimpleScatterPlot::SimpleScatterPlot(ChartInfoPtr data, QObject* parent)
    : BaseChart(std::move(data), parent) {
    // Records added to the chart data later do not appear in plotNumbers, so the number of points
    // stays as it was at construction.
    for (qsizetype i = 0; i < numberOfRecords(); ++i)
        plotNumbers.append({{QStringLiteral("x"), xAtIndex(i)}, {QStringLiteral("y"), yAtIndex(i)}});
}

void SimpleScatterPlot::renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) {
    Q_UNUSED(theme);
    Q_UNUSED(animated);
    QChart* graph = openGraph(hostingView);
    graph->setMargins(QMargins(20, 0, 10, 75));
    graph->legend()->hide();

    QCategoryAxis* x =
        ChartAxisLabels::makeAxis(ChartAxisLabels::labelsOf(*plotData, 0), tickStyle(), labelAngle(51.0));
    applyStyletoXAxis(x);
    x->setLabelsAngle(labelAngle(51.0));
    auto* y = new QValueAxis;
    // Only %1 is replaced, leaving a printf format for the axis: yDecimal 2 gives "%.2f".
    y->setLabelFormat(QStringLiteral("%.%1f").arg(plotData->yDecimal));
    applyStyletoYAxis(y);
    graph->addAxis(x, Qt::AlignBottom);
    graph->addAxis(y, Qt::AlignLeft);

    auto* line = new QLineSeries;
    QPen pen = majorGridLineStyle();
    pen.setWidthF(3);
    line->setPen(pen);
    auto* symbols = new QScatterSeries;
    symbols->setName(DataSourcePlot);
    symbols->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    symbols->setMarkerSize(7);
    symbols->setColor(imageColor());
    symbols->setBorderColor(darkImageColor());
    QList<double> xs;
    QList<double> ys;
    for (qsizetype i = 0; i < numberOfRecordsForPlot(); ++i) {
        const QPointF point(numberForPlot(Field::X, i), numberForPlot(Field::Y, i));
        line->append(point);
        symbols->append(point);
        xs.append(point.x());
        ys.append(point.y());
    }
    // Series are drawn in the order they are added, so the symbols lie on top of the line.
    graph->addSeries(line);
    graph->addSeries(symbols);
    const ChartRange xRange = ChartRanges::fitted(xs).expanded(1.15);
    const ChartRange yRange = ChartRanges::fitted(ys).expanded(1.15);
    x->setRange(xRange.location, xRange.end());
    y->setRange(yRange.location, yRange.end());
    // Both series need the same two axes; otherwise the symbols would not sit on the corners of
    // the line.
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(symbols)}) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
    line_ = line;
    symbols_ = symbols;
    connect(symbols, &QScatterSeries::pressed, this, [this](const QPointF& point) {
        // The signal delivers the point's value and no index, so the record is searched by its
        // coordinates. With two records at the same place, such as (2, 5) twice, the lower index
        // wins.
        for (qsizetype i = 0; i < numberOfRecordsForPlot(); ++i)
            if (QPointF(numberForPlot(Field::X, i), numberForPlot(Field::Y, i)) == point) {
                scatterPlotSymbolWasSelectedAtRecordIndex(i);
                return;
            }
    });

    ChartTextStyle style = tickStyle();
    style.color = imageColor();
    for (qsizetype i = 0; i < numberOfRecordsForPlot(); ++i)
        if (auto* label =
                labels_.add(graph, symbols, QPointF(numberForPlot(Field::X, i), numberForPlot(Field::Y, i)),
                            dataLabelForPlot(i), style))
            label->setDisplacement(QPointF(0, -12));
}

void SimpleScatterPlot::killGraph() {
    // The annotation and labels were made on the graph, so they go while it still exists. Deleting
    // a null pointer does nothing, and the weak pointer clears itself.
    delete symbolTextAnnotation.data();
    labels_.clear();
    BaseChart::killGraph();
}

double SimpleScatterPlot::numberForPlot(Field field, qsizetype index) const {
    // An index out of range reads as 0, which cannot be told from a real 0; callers stay below
    // numberOfRecordsForPlot.
    if (index < 0 || index >= plotNumbers.size())
        return 0;
    return plotNumbers.at(index)
        .value(field == Field::X ? QStringLiteral("x") : QStringLiteral("y"))
        .toDouble();
}

QString SimpleScatterPlot::dataLabelForPlot(qsizetype index) const {
    return yLabelAtIndex(index);
}

void SimpleScatterPlot::scatterPlotSymbolWasSelectedAtRecordIndex(qsizetype index) {
    // Removed before the checks, so even an index out of range clears the text on show.
    delete symbolTextAnnotation.data();
    QChart* chart = graph();
    if (!chart || index < 0 || index >= numberOfRecordsForPlot())
        return;
    symbolTextAnnotation = new ChartTextAnnotation(
        chart, symbols_, QPointF(numberForPlot(Field::X, index), numberForPlot(Field::Y, index)),
        QStringLiteral("(%1,%2)").arg(xLabelAtIndex(index), yLabelAtIndex(index)), tickStyle());
    symbolTextAnnotation->setDisplacement(QPointF(0, -20));
}
