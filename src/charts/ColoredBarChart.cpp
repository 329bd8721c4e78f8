/*
 * Builds a bar chart from values copied at construction, so axis ranges, bars and label positions
 * all rest on the same list. renderInLayer opens the chart, adds both axes, then the series,
 * attaches the series to the axes and places the labels last. That order is needed: a series can
 * attach only to axes of its own chart, and a label maps its anchor through the series.
 */
#include "charts/ColoredBarChart.h"

#include "charts/ChartBarSeries.h"
#include "charts/ChartColors.h"
#include "charts/ChartLabels.h"
#include "charts/ChartRanges.h"
#include "charts/ChartTextAnnotation.h"
#include "charts/ChartTheme.h"
#include "shell/theme/Colors.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <numbers>

ColoredBarChart::ColoredBarChart(ChartInfoPtr data, QObject* parent) : BaseChart(std::move(data), parent) {
    plotNumbers = values();
}

const ChartTextStyle& ColoredBarChart::labelTextStyle() {
    static const ChartTextStyle style{QFont(), Colors::namedColor(QStringLiteral("darkBrown"))};
    return style;
}

void ColoredBarChart::renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) {
    QChart* graph = openGraph(hostingView, theme, ChartTheme::named(ChartTheme::DarkGradients));
    const QMargins frame = graph->margins();
    graph->setMargins(QMargins(frame.left() + 60, frame.top() + 25, frame.right() + 20, frame.bottom() + 20));
    graph->legend()->hide();
    graph->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);

    // The alpha values come out as 191 for the major lines and 63 for the minor ones.
    const QPen majorGrid(QColor(255, 255, 255, int(0.75 * 255)), 1);
    const QPen minorGrid(QColor(255, 255, 255, int(0.25 * 255)), 1);

    QValueAxis* x = ChartBarSeries::makeXAxis(plotNumbers.size());
    x->setGridLinePen(majorGrid);
    x->setMinorGridLinePen(minorGrid);
    x->setLineVisible(false);

    auto* y = new QValueAxis;
    const ChartRange yRange = ChartRanges::coloredBarYRange(plotNumbers);
    y->setRange(yRange.location, yRange.end());
    y->setTickType(QValueAxis::TicksDynamic);
    // Ticks are counted from 0, so they fall on whole multiples of the interval.
    y->setTickAnchor(0);
    // Labels placed automatically, about eight of them.
    y->setTickInterval(ChartRanges::niceTickInterval(yRange.length, 8));
    // Nine minor ticks cut each major interval into ten parts.
    y->setMinorTickCount(9);
    y->setGridLinePen(majorGrid);
    y->setMinorGridLinePen(minorGrid);
    y->setLineVisible(false);
    y->setLabelFormat(QStringLiteral("%g"));
    y->setLabelsAngle(-90);
    y->setLabelsColor(imageColor());
    y->setTitleText(plotData->ytitle);
    y->setTitleBrush(imageColor());
    yAxis_ = y;

    graph->addAxis(x, Qt::AlignBottom);
    graph->addAxis(y, Qt::AlignLeft);
    QStackedBarSeries* series =
        ChartBarSeries::make(numbersForPlot(BarField::BarTip, 0, plotNumbers.size()), 0.75);
    series->setName(QStringLiteral("Bar Plot 1"));
    // count() is the number of bar sets, so the fill is given set by set.
    for (int i = 0; i < series->count(); ++i)
        ChartBarSeries::setFill(series, i, barFillForBarPlot(i));
    graph->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    bars_ = series;

    for (qsizetype i = 0; i < plotNumbers.size(); ++i) {
        // The label is a child item of the chart and is deleted with it. Its anchor is the tip of
        // bar i, which stands at x = i, and the displacement lifts it 12 pixels above.
        auto* label = new ChartTextAnnotation(graph, series, QPointF(double(i), plotNumbers.at(i)),
                                              dataLabelForPlot(i), labelTextStyle());
        label->setDisplacement(QPointF(0, -12));
        label->setTextRotation(labelAngle(45.0));
    }
}

// The range is cut to the values there are: first -2 with count 5 runs over the indexes 0, 1 and
// 2, because the end stays at first + count. A range wholly outside gives an empty list.
QList<double> ColoredBarChart::numbersForPlot(BarField field, qsizetype first, qsizetype count) const {
    QList<double> numbers;
    for (qsizetype i = std::max<qsizetype>(first, 0); i < first + count && i < plotNumbers.size(); ++i) {
        if (field == BarField::BarTip)
            numbers.append(plotNumbers.at(i));
        else if (field == BarField::BarLocation)
            numbers.append(double(i));
    }
    return numbers;
}

// The index plays no part, so asking twice for the same bar gives two independent fills.
QBrush ColoredBarChart::barFillForBarPlot(qsizetype index) const {
    Q_UNUSED(index);
    return ChartColors::randomFill();
}

// A missing record gives an empty text.
QString ColoredBarChart::dataLabelForPlot(qsizetype index) const {
    const ChartDataPtr point = chartDataAtIndex(index);
    return point ? ChartLabels::coloredBarLabel(point->label, point->value) : QString();
}
