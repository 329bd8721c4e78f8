/*
 * Supplies what the chart classes share: opening a themed graph, pens and text styles, reading
 * points by index, and a random colour or fill per point. Two themes are at work: the ChartInfo
 * names the one for the graph and the label background, while the application's Theme gives the
 * image colour and fonts. A subclass calls openGraph first and then sets its own axes and margins
 * over the defaults. The getters by index all go through chartDataAtIndex, so a bad index yields 0
 * or an empty text.
 */
#include "charts/BaseChart.h"

#include "charts/ChartColors.h"
#include "charts/ChartLabels.h"
#include "charts/ChartTheme.h"
#include "platform/ui/ViewController.h"
#include "shell/theme/Colors.h"
#include "shell/theme/Theme.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QLinearGradient>
#include <cmath>
#include <numbers>

BaseChart::BaseChart(ChartInfoPtr data, QObject* parent) : PlotItem(parent), plotData(std::move(data)) {
    // An empty ChartInfo stands in for null, because the other methods use plotData without a
    // check. Code that assigns this public field must keep it non-null.
    if (!plotData)
        plotData = std::make_shared<ChartInfo>();
    title = plotData->title;
    section = plotData->chartType;
}

// Asked anew on each call and not kept here. The callers in this class allow for null.
std::shared_ptr<Theme> BaseChart::currentStyle() {
    return Theme::current();
}

// Gray when there is no theme or its colour is invalid, so pens and texts built on it have a valid
// colour.
QColor BaseChart::imageColor() {
    const std::shared_ptr<Theme> theme = currentStyle();
    const QColor color = theme ? theme->imageColor() : QColor();
    return color.isValid() ? color : QColor(Qt::gray);
}

QColor BaseChart::darkImageColor() {
    const QColor darker = Colors::darkerColor(imageColor());
    return darker.isValid() ? darker : imageColor();
}

qsizetype BaseChart::numberOfRecords() const {
    return plotData->chartData.size();
}

// Themes a graph that already exists; openGraph does the same step for a new one.
void BaseChart::applyThemetoGraph(QChart* graph) {
    applyTheme(ChartTheme::named(plotData->theme), graph, ChartTheme::named(ChartTheme::Slate));
}

// Without a view the graph gets the picture's fixed size, placed at the origin.
QRectF BaseChart::graphBounds(const QChartView* hostingView) {
    return hostingView ? QRectF(hostingView->rect()) : QRectF(0, 0, ImageWidth, ImageHeight);
}

QChart* BaseChart::openGraph(QChartView* hostingView) {
    return openGraph(hostingView, ChartTheme::named(plotData->theme), ChartTheme::named(ChartTheme::Slate));
}

QChart* BaseChart::openGraph(QChartView* hostingView, const ChartTheme* theme,
                             const ChartTheme* defaultTheme) {
    const QRectF bounds = graphBounds(hostingView);
    auto* graph = new QChart;
    // The graph is added before it is styled. Title and padding come after the theme, so their
    // settings are the ones that stand.
    addGraph(graph, hostingView);
    applyTheme(theme, graph, defaultTheme);
    setTitleDefaultsForGraph(graph, bounds);
    setPaddingDefaultsForGraph(graph, bounds);
    return graph;
}

// The bounds are unused here but are part of the overridden signature. The margins run left, top,
// right, bottom, so the bottom gets the most room.
void BaseChart::setPaddingDefaultsForGraph(QChart* graph, QRectF bounds) {
    Q_UNUSED(bounds);
    if (!graph)
        return;
    graph->layout()->setContentsMargins(0, 0, 0, 0);
    graph->setMargins(QMargins(20, 20, 5, 30));
    graph->setPlotAreaBackgroundPen(Qt::NoPen);
}

void BaseChart::setTitleDefaultsForGraph(QChart* graph, QRectF bounds) {
    Q_UNUSED(bounds);
    if (!graph)
        return;
    graph->setTitle(plotData->title);
    // The title takes its font and colour from the application's theme, not from the chart theme
    // applied before it.
    const ChartTextStyle style = graphTitleStyle();
    graph->setTitleFont(style.font);
    graph->setTitleBrush(style.color);
}

// A missing point reads as 0, which a caller can't tell from a real 0; chartDataAtIndex makes that
// distinction.
double BaseChart::xAtIndex(qsizetype index) const {
    const ChartDataPtr point = chartDataAtIndex(index);
    return point ? ChartLabels::numberOf(point->xValue) : 0;
}

double BaseChart::yAtIndex(qsizetype index) const {
    const ChartDataPtr point = chartDataAtIndex(index);
    return point ? ChartLabels::numberOf(point->value) : 0;
}

QString BaseChart::xLabelAtIndex(qsizetype index) const {
    const ChartDataPtr point = chartDataAtIndex(index);
    return point ? point->label : QString();
}

QString BaseChart::yLabelAtIndex(qsizetype index) const {
    const ChartDataPtr point = chartDataAtIndex(index);
    return point ? point->yLabel : QString();
}

// Negative indexes give null as well. The callers test the pointer, which also covers a null entry
// in the list.
ChartDataPtr BaseChart::chartDataAtIndex(qsizetype index) const {
    if (index < 0 || index >= plotData->chartData.size())
        return nullptr;
    return plotData->chartData.at(index);
}

// Appends one number per point, 0 for a null one, so position i here matches index i in the other
// getters.
QList<double> BaseChart::values() const {
    QList<double> list;
    for (qsizetype i = 0; i < plotData->chartData.size(); ++i)
        list.append(yAtIndex(i));
    return list;
}

QList<double> BaseChart::xValues() const {
    QList<double> list;
    for (qsizetype i = 0; i < plotData->chartData.size(); ++i)
        list.append(xAtIndex(i));
    return list;
}

// Null while no graph has been added, and the test also keeps first() off an empty list. With
// several graphs this is the first.
QChart* BaseChart::graph() const {
    return graphs.isEmpty() ? nullptr : graphs.first().data();
}

// Pen widths fall from 1.0 for the axis line to 0.75 for major and 0.25 for minor grid lines, all
// in the image colour.
QPen BaseChart::majorGridLineStyle() {
    return QPen(imageColor(), 0.75);
}

QPen BaseChart::minorGridLineStyle() {
    return QPen(imageColor(), 0.25);
}

QPen BaseChart::axislineStyle() {
    return QPen(imageColor(), 1.0);
}

// Tick pens use the darker image colour, which sets them off from the grid lines.
QPen BaseChart::majorTickLineStyle() {
    return QPen(darkImageColor(), 0.5);
}

QPen BaseChart::minorTickLineStyle() {
    return QPen(darkImageColor(), 0.25);
}

// Without a theme the font is Qt's default and the colour the gray from imageColor; the two styles
// below work the same way.
ChartTextStyle BaseChart::graphTitleStyle() {
    const std::shared_ptr<Theme> theme = currentStyle();
    return {theme ? theme->MetroRowLabelFont() : QFont(), imageColor()};
}

ChartTextStyle BaseChart::axisTitleStyle() {
    const std::shared_ptr<Theme> theme = currentStyle();
    return {theme ? theme->RowLabelHeaderFont() : QFont(), imageColor()};
}

ChartTextStyle BaseChart::tickStyle() {
    const std::shared_ptr<Theme> theme = currentStyle();
    return {theme ? theme->smallFont() : QFont(), imageColor()};
}

// Doesn't set the label angle, which applyStyletoYAxis adds for its own axis.
void BaseChart::applyStyletoXAxis(QAbstractAxis* axis) const {
    if (!axis)
        return;
    axis->setGridLinePen(majorGridLineStyle());
    axis->setMinorGridLinePen(minorGridLineStyle());
    axis->setLinePen(axislineStyle());
    axis->setTitleFont(axisTitleStyle().font);
    axis->setTitleBrush(axisTitleStyle().color);
    axis->setTitleText(plotData->xtitle);
    axis->setLabelsFont(tickStyle().font);
    axis->setLabelsColor(tickStyle().color);
}

void BaseChart::applyStyletoYAxis(QAbstractAxis* axis) const {
    if (!axis)
        return;
    // Takes over the whole x style, including the x title, so the y title has to be set after this
    // call.
    applyStyletoXAxis(axis);
    axis->setTitleText(plotData->ytitle);
    axis->setLabelsAngle(labelAngle(45.0));
}

QColor BaseChart::randomColor() {
    return ChartColors::randomColor();
}

QBrush BaseChart::randomFill() {
    return ChartColors::randomFill();
}

// Draws new colours on each call, so calling it on a redraw would change the colour of each
// category.
void BaseChart::prepareRandomColors() {
    prerandomColors.clear();
    for (qsizetype i = 0; i < numberOfRecords(); ++i)
        prerandomColors.append(randomColor());
}

// Clearing first keeps one fill per record. numberOfRecords is virtual, and a call from a
// constructor reaches no override of a class derived further, so a subclass with its own count has
// to call this from its own constructor.
void BaseChart::prepareRandomFills() {
    prerandomFills.clear();
    for (qsizetype i = 0; i < numberOfRecords(); ++i)
        prerandomFills.append(randomFill());
}

// Names are compared exactly. An unknown one gives white here, while the graph itself is handed
// Slate as its default.
QBrush BaseChart::themeBackgroundFill() const {
    const QString& name = plotData->theme;
    if (name == ChartTheme::PlainBlack)
        return plainBlackThemeFill();
    if (name == ChartTheme::DarkGradients)
        return darkGradientThemeFill();
    if (name == ChartTheme::Slate)
        return slatethemeFill();
    if (name == ChartTheme::Stocks)
        return stocksThemeFill();
    return plainWhiteThemFill();
}

// Runs from (0, 1) to (0, 0) in the filled shape's own coordinates, so stop 0 is at the bottom and
// stop 1 at the top. The gray is lightest, 0.3, halfway up.
QBrush BaseChart::darkGradientThemeFill() {
    QLinearGradient gradient(0, 1, 0, 0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor::fromRgbF(0.1f, 0.1f, 0.1f));
    gradient.setColorAt(0.3, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    gradient.setColorAt(0.5, QColor::fromRgbF(0.3f, 0.3f, 0.3f));
    gradient.setColorAt(0.6, QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    gradient.setColorAt(1, QColor::fromRgbF(0.1f, 0.1f, 0.1f));
    return QBrush(gradient);
}

// Also runs upwards: the darker tone is at the bottom and the lighter at the top, stretched to the
// shape whatever its size.
QBrush BaseChart::slatethemeFill() {
    QLinearGradient gradient(0, 1, 0, 0);
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, QColor::fromRgbF(0.43f, 0.51f, 0.63f));
    gradient.setColorAt(1, QColor::fromRgbF(0.70f, 0.73f, 0.80f));
    return QBrush(gradient);
}

QString BaseChart::trimLabel(const QString& text, int length) {
    return ChartLabels::trimLabel(text, length);
}

int BaseChart::labelAngle(double radians) {
    // The argument is in radians, and fmod drops whole turns. Pi / 4 gives -45; 45.0 is 2578.31
    // degrees, less seven turns 58.31, so the result is -58.
    const double degrees = std::fmod(radians * 180.0 / std::numbers::pi, 360.0);
    // Qt turns labels clockwise; the framework's angles went counter-clockwise.
    return -int(std::lround(degrees));
}
