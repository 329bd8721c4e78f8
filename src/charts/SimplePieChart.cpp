/*
 * Builds a pie from the chart's records, with a shade on top and a legend at the right, and turns
 * a press on a slice into a drill-down. Rendering fills the series, adds it to the graph, renames
 * the legend entries and fits the radius, which is fitted again whenever the plot area changes.
 * Reloading refills the same series, so the connections made while rendering stay in force. The
 * series pointer is weak and turns null when the graph is deleted.
 */
#include "charts/SimplePieChart.h"

#include "charts/ChartGeometry.h"
#include "charts/ChartHostViewController1.h"
#include "charts/ChartLabels.h"
#include "charts/ChartTheme.h"
#include "charts/ColoredBarChart.h"
#include "charts/PieOverlayItem.h"
#include "platform/NavigationController.h"

#include <QChart>
#include <QChartView>
#include <QDebug>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <algorithm>

SimplePieChart::SimplePieChart(ChartInfoPtr data, QObject* parent) : BaseChart(std::move(data), parent) {}

const ChartTextStyle& SimplePieChart::labelTextStyle() {
    static const ChartTextStyle style{QFont(), Qt::white};
    return style;
}

void SimplePieChart::renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) {
    const QRectF bounds = graphBounds(hostingView);
    auto* graph = new QChart;
    addGraph(graph, hostingView);
    applyThemetoGraph(graph);
    applyTheme(theme, graph, ChartTheme::named(ChartTheme::DarkGradients));
    graph->setAnimationOptions(animated ? QChart::SeriesAnimations : QChart::NoAnimation);

    graph->setTitle(title);
    QFont titleFont(QStringLiteral("Helvetica"));
    titleFont.setBold(true);
    titleFont.setPixelSize(std::max(1, int(ChartGeometry::pieTitleFontSize(bounds.size()))));
    graph->setTitleFont(titleFont);
    graph->setTitleBrush(Qt::gray);

    const QMarginsF padding = ChartGeometry::piePadding(bounds.size());
    // Qt draws the background inside the layout's margins; the padding goes between it and the plot.
    graph->layout()->setContentsMargins(0, 0, 0, 0);
    // The padding is fractional and is rounded to whole pixels here.
    graph->setMargins(padding.toMargins());

    auto* series = new QPieSeries;
    series->setName(title);
    // Counter-clockwise from a quarter of the way round.
    series->setPieStartAngle(45);
    // The end angle is -315, a full turn below the start, and that descending order is what
    // reverses the direction of the slices.
    series->setPieEndAngle(45 - 360);
    pie_ = series;
    fillSlices(series);
    graph->addSeries(series);
    // Must follow addSeries: the legend has markers for the series only once the chart holds it.
    labelLegend();
    radius_ = ChartGeometry::pieRadius(bounds.size());
    // The captured graph is the sender and owns the added series, so the handler does not outlive
    // either of them.
    connect(graph, &QChart::plotAreaChanged, this, [this, graph, series] { fitRadius(graph, series); });
    // Listening to the series rather than to single slices keeps taps working after fillSlices has
    // replaced them. The slice's position serves as the record index, as slices are appended in
    // record order.
    connect(series, &QPieSeries::pressed, this, [this, series](QPieSlice* slice) {
        pieChartSliceWasSelectedAtRecordIndex(series->slices().indexOf(slice));
    });
    // Created after the connection above: Qt calls slots in the order they were connected, so on a
    // new plot area the pie's size is set before the overlay reads it.
    new PieOverlayItem(graph, series);

    QLegend* legend = graph->legend();
    legend->setAlignment(Qt::AlignRight);
    legend->setBackgroundVisible(true);
    legend->setBrush(Qt::white);
    legend->setPen(QPen(Qt::black, 1));
    legend->setLabelColor(Qt::black);
    fitRadius(graph, series);
}

void SimplePieChart::fitRadius(QChart* graph, QPieSeries* series) {
    const QRectF area = graph->plotArea();
    const double side = std::min(area.width(), area.height());
    // Turns the wanted radius into a fraction of the shorter side: radius 90 on a side of 240
    // gives 180 / 240 = 0.75. A radius of 150 on a side of 200 would give 1.5 and is held at 1.
    // Before the first layout the side may be 0, and the size is then left alone.
    if (side > 0)
        series->setPieSize(std::clamp(2 * radius_ / side, 0.0, 1.0));
}

void SimplePieChart::fillSlices(QPieSeries* series) const {
    // The series owns its slices, so clearing it deletes them; pointers to old slices are invalid
    // from here on.
    series->clear();
    const ChartTheme* theme = ChartTheme::named(ChartTheme::DarkGradients);
    for (qsizetype i = 0; i < numberOfRecords(); ++i) {
        // Qt draws no slice of a value below 0; such a slice takes no room, as in a sum.
        auto* slice =
            new QPieSlice(legendTitleForPieChart(i), std::max(0.0, numberForPlot(PieField::SliceWidth, i)));
        slice->setColor(theme->sliceColor(i));
        slice->setBorderColor(Qt::white);
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelColor(labelTextStyle().color);
        slice->setLabelFont(labelTextStyle().font);
        series->append(slice);
        // The slice's label is its percentage, the legend's its name.
        slice->setLabel(dataLabelForPlot(i));
    }
}

void SimplePieChart::labelLegend() {
    // The chart is null as long as the series has not been added to one.
    QChart* chart = pie_ ? pie_->chart() : nullptr;
    if (!chart)
        return;
    const QList<QLegendMarker*> markers = chart->legend()->markers(pie_);
    // Markers come in slice order, so marker i belongs to record i. Without this step the legend
    // would show the percentages, because a marker takes over its slice's label.
    for (qsizetype i = 0; i < markers.size(); ++i)
        markers.at(i)->setLabel(legendTitleForPieChart(i));
}

void SimplePieChart::reloadData() {
    if (!pie_)
        return;
    fillSlices(pie_);
    // Refilling creates new slices and with them new markers, so the names have to be set again.
    labelLegend();
}

double SimplePieChart::numberForPlot(PieField field, qsizetype index) const {
    if (field == PieField::SliceWidth)
        return yAtIndex(index);
    return double(index);
}

QString SimplePieChart::dataLabelForPlot(qsizetype index) const {
    const ChartDataPtr point = chartDataAtIndex(index);
    return ChartLabels::pieSliceLabel(point ? point->value : QVariant());
}

QString SimplePieChart::legendTitleForPieChart(qsizetype index) const {
    return xLabelAtIndex(index);
}

void SimplePieChart::pieChartSliceWasSelectedAtRecordIndex(qsizetype index) {
    const ChartDataPtr point = chartDataAtIndex(index);
    // A slice without a child chart, or with an empty one, does not react, and neither does an
    // index for which there is no record.
    if (!point || !point->childChart || point->childChart->chartData.isEmpty())
        return;
    ViewController* opener = parentViewController.data();
    NavigationController* navigation = opener ? opener->navigationController() : nullptr;
    if (!navigation)
        return;
    auto* bars = new ColoredBarChart(point->childChart);
    bars->parentViewController = opener;
    auto* host = new ChartHostViewController1;
    navigation->pushViewController(host, true);
    host->setPlotItem(bars);
    // Sent last, so listeners get a host that is already pushed and has its chart.
    emit drilledDown(host);
}

void SimplePieChart::plotDataLabelWasSelectedAtRecordIndex(qsizetype index) {
    qDebug().noquote()
        << QStringLiteral("Data label for '%1' was selected at index %2.").arg(title).arg(index);
}

QPieSeries* SimplePieChart::pie() const {
    return pie_.data();
}
