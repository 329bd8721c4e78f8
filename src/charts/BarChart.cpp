/*
 * Draws the points of a chart as bars with labels and lets a press select one bar. The constructor
 * takes the values and one random fill per point; renderInLayer builds the axes and the series
 * from them and ends in reloadData, which sets just fills and labels. A press changes
 * selectedIndex and calls reloadData again, so axes and bars stay as built. Until a render has set
 * bars_, reloadData does nothing.
 */
#include "charts/BarChart.h"

#include "charts/ChartBarSeries.h"
#include "charts/ChartLabels.h"
#include "charts/ChartRanges.h"
#include "core/helpers/DeviceHelper.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <algorithm>
#include <numbers>

const QString BarChart::MainPlot = QStringLiteral("MainPlot");

BarChart::BarChart(ChartInfoPtr data, QObject* parent) : BaseChart(std::move(data), parent) {
    // A copy taken once: points added to the ChartInfo later don't reach the bars.
    plotNumbers = values();
    // minmax_element returns the end for an empty list, which must not be dereferenced; both
    // limits then stay 0.
    if (!plotNumbers.isEmpty()) {
        const auto [low, high] = std::minmax_element(plotNumbers.begin(), plotNumbers.end());
        minValue = *low;
        maxValue = *high;
    }
    prepareRandomFills();
}

void BarChart::renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) {
    Q_UNUSED(theme);
    selectedIndex = -1;
    QChart* graph = openGraph(hostingView);
    // Replaces the margins openGraph has just set, so it has to come after that call.
    graph->setMargins(QMargins(60, 40, 10, 10));
    graph->legend()->hide();
    graph->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);

    QValueAxis* x = ChartBarSeries::makeXAxis(plotNumbers.size());
    x->setGridLinePen(majorGridLineStyle());
    x->setMinorGridLinePen(minorGridLineStyle());
    x->setLinePen(axislineStyle());

    auto* y = new QValueAxis;
    const ChartRange yRange = ChartRanges::barChartYRange(plotNumbers);
    y->setRange(yRange.location, yRange.end());
    // Dynamic ticks make the axis use the interval set below, counted from the anchor, so the
    // first line lies on the lower end of the range.
    y->setTickType(QValueAxis::TicksDynamic);
    y->setTickAnchor(yRange.location);
    // A range of 1000 with an interval of 10 would give 100 lines, over the limit of 50, so the
    // interval is chosen from the range instead.
    double interval = ChartRanges::barChartMajorInterval(plotNumbers);
    // An interval far below the range would crowd the axis with thousands of lines.
    if (yRange.length / interval > 50)
        interval = ChartRanges::niceTickInterval(yRange.length, 8);
    y->setTickInterval(interval);
    y->setMinorTickCount(5);
    y->setGridLinePen(majorGridLineStyle());
    y->setMinorGridLinePen(minorGridLineStyle());
    y->setLinePen(axislineStyle());
    y->setLabelsAngle(labelAngle(45.0));
    // Two decimals turn the pattern into "%.2f".
    y->setLabelFormat(QStringLiteral("%.%1f").arg(plotData->yDecimal));
    y->setLabelsFont(tickStyle().font);
    y->setLabelsColor(tickStyle().color);
    y->setTitleText(plotData->ytitle);
    y->setTitleFont(axisTitleStyle().font);
    y->setTitleBrush(axisTitleStyle().color);
    yAxis_ = y;
    // Axes and series must belong to the chart before attachAxis can link them.
    graph->addAxis(x, Qt::AlignBottom);
    graph->addAxis(y, Qt::AlignLeft);

    QStackedBarSeries* series = ChartBarSeries::make(plotNumbers, 0.75);
    series->setName(MainPlot);
    graph->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
    bars_ = series;
    // The index Qt passes is ignored; the bar is found from its set.
    connect(series, &QStackedBarSeries::pressed, this, [this, series](int index, QBarSet* set) {
        Q_UNUSED(index);
        barPlotBarWasSelectedAtRecordIndex(ChartBarSeries::barIndex(series, set));
    });
    reloadData();
}

void BarChart::reloadData() {
    if (!bars_)
        return;
    for (int i = 0; i < bars_->count(); ++i)
        ChartBarSeries::setFill(bars_, i, barFillForBarPlot(i));
    // Without this each press would add a second set of labels over the old ones.
    labels_.clear();
    QChart* chart = graph();
    for (qsizetype i = 0; i < plotNumbers.size(); ++i) {
        auto* label = labels_.add(chart, bars_, QPointF(double(i), plotNumbers.at(i)), dataLabelForPlot(i),
                                  tickStyle(), themeBackgroundFill());
        if (!label)
            continue;
        // Radians to degrees, negated because Qt turns clockwise: a quarter turn becomes -90 and
        // the text reads upwards.
        label->setTextRotation(-labelRotation() * 180 / std::numbers::pi);
        // Above the tip: half the label's height and the offset.
        label->setDisplacement(QPointF(0, -label->boundingRect().height() / 2 + labelOffset()));
    }
}

// The fallback covers an index beyond the prepared fills.
QBrush BarChart::barFillForBarPlot(qsizetype index) const {
    if (index == selectedIndex)
        return QBrush(imageColor());
    return prerandomFills.value(index, QBrush(imageColor()));
}

// On a phone a label appears just for the selected bar. Elsewhere all bars are labelled until one
// is selected, and then that one alone.
QString BarChart::dataLabelForPlot(qsizetype index) const {
    const bool shown =
        DeviceHelper::isIPHONE() ? index == selectedIndex : selectedIndex < 0 || index == selectedIndex;
    if (!shown)
        return QString();
    return ChartLabels::barChartLabel(xLabelAtIndex(index), yLabelAtIndex(index), index == selectedIndex);
}

void BarChart::barPlotBarWasSelectedAtRecordIndex(qsizetype index) {
    if (index < 0 || index >= plotNumbers.size())
        return;
    // Pressing bar 3 while it is selected gives -1, no selection; pressing bar 5 instead moves the
    // selection to 5.
    selectedIndex = selectedIndex == int(index) ? -1 : int(index);
    reloadData();
}

double BarChart::labelRotation() const {
    if (DeviceHelper::isIPAD() && selectedIndex < 0)
        return std::numbers::pi / 2;
    return 0;
}

// Added to minus half the label's height: a height of 16 gives -8 - 5 = -13, and negative is up in
// Qt.
double BarChart::labelOffset() const {
    if (DeviceHelper::isIPAD() && selectedIndex < 0)
        return 0;
    return -5;
}
