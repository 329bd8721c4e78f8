/*
 * Draws the points as a line with a marker on each, plus a vertical cursor that follows the mouse.
 * renderInLayer makes the axes first, then the main plot, then the cursor, as each step uses
 * members set by the ones before. Mouse events arrive in eventFilter, which turns them into plot
 * values for the touch methods. These set touchPlotX and touchIndex, from which reloadCursor
 * redraws the cursor line and then all labels.
 */
#include "charts/LineChart.h"

#include "charts/ChartAxisLabels.h"
#include "charts/ChartCursor.h"
#include "charts/ChartLabels.h"
#include "charts/ChartRanges.h"
#include "core/helpers/DeviceHelper.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QMouseEvent>
#include <QValueAxis>
#include <numbers>

const QString LineChart::MainPlot = QStringLiteral("MainPlot");
const QString LineChart::TouchPlot = QStringLiteral("TouchPlot");

LineChart::LineChart(ChartInfoPtr data, QObject* parent) : BaseChart(std::move(data), parent) {
    for (qsizetype i = 0; i < plotData->chartData.size(); ++i) {
        const ChartDataPtr point = plotData->chartData.at(i);
        if (!point)
            continue;
        const double value = ChartLabels::numberOf(point->value);
        // The comparison is strict and in float, so the first of equal values is kept. Values that
        // differ only beyond float precision count as equal, such as 16777216 and 16777217. With a
        // single point, both ends are that point.
        if (!minYValue || float(value) < float(ChartLabels::numberOf(minYValue->value)))
            minYValue = point;
        if (!maxYValue || float(value) > float(ChartLabels::numberOf(maxYValue->value)))
            maxYValue = point;
    }
}

void LineChart::renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) {
    Q_UNUSED(theme);
    Q_UNUSED(animated);
    QChart* graph = openGraph(hostingView);
    graph->legend()->hide();
    createXAxis(graph);
    createYAxis(graph);
    createMainPlot(graph);
    createTouchPlot(graph);
    // A graphics view gets its mouse events through its viewport, so the filter sits there.
    // Installing it again on the same viewport at a later render does not make it run twice.
    if (hostingView)
        hostingView->viewport()->installEventFilter(this);
}

void LineChart::createXAxis(QChart* graph) {
    QCategoryAxis* axis = ChartAxisLabels::makeAxis(ChartAxisLabels::labelsOf(*plotData, 15), tickStyle(),
                                                    labelAngle(std::numbers::pi / 7));
    applyStyletoXAxis(axis);
    axis->setLabelsAngle(labelAngle(std::numbers::pi / 7));
    graph->addAxis(axis, Qt::AlignBottom);
    xAxis_ = axis;
}

void LineChart::createYAxis(QChart* graph) {
    auto* axis = new QValueAxis;
    // A yDecimal of 2 gives the format "%.2f".
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(plotData->yDecimal));
    applyStyletoYAxis(axis);
    graph->addAxis(axis, Qt::AlignLeft);
    yAxis_ = axis;
}

void LineChart::createMainPlot(QChart* graph) {
    auto* line = new QLineSeries;
    line->setName(MainPlot);
    QPen pen = majorGridLineStyle();
    pen.setWidthF(2);
    line->setPen(pen);
    auto* symbols = new QScatterSeries;
    symbols->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    symbols->setMarkerSize(5);
    symbols->setColor(imageColor());
    symbols->setBorderColor(darkImageColor());
    // Line and symbols get the same points, so each marker sits on a corner of the line.
    for (qsizetype i = 0; i < numberOfRecordsForPlot(MainPlot); ++i) {
        const QPointF point(numberForPlot(MainPlot, Field::X, i), numberForPlot(MainPlot, Field::Y, i));
        line->append(point);
        symbols->append(point);
    }
    graph->addSeries(line);
    graph->addSeries(symbols);
    // Fitted to the points, then a little wider; never empty, so Qt never divides by a zero span.
    const ChartRange x = ChartRanges::fitted(xValues()).expanded(1.15);
    const ChartRange y = ChartRanges::fitted(values()).expanded(1.15);
    xAxis_->setRange(x.location, x.end());
    yAxis_->setRange(y.location, y.end());
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(line), static_cast<QAbstractSeries*>(symbols)}) {
        // Both series share the two axes; with separate ranges the markers would drift off the
        // line.
        series->attachAxis(xAxis_);
        series->attachAxis(yAxis_);
    }
    mainPlot_ = line;
    symbols_ = symbols;
}

void LineChart::createTouchPlot(QChart* graph) {
    touchIndex = 0;
    auto* cursor = new QLineSeries;
    cursor->setName(TouchPlot);
    QPen pen = majorGridLineStyle();
    pen.setWidthF(2);
    cursor->setPen(pen);
    // The cursor starts hidden at the first point.
    touchPlotX = xAtIndex(0);
    graph->addSeries(cursor);
    cursor->attachAxis(xAxis_);
    cursor->attachAxis(yAxis_);
    cursor->setVisible(false);
    touchPlot_ = cursor;
    // Has to come after touchPlot_ is set, since reloadCursor returns at once without it. This
    // call also puts up the main plot's first labels.
    reloadCursor();
}

qsizetype LineChart::numberOfRecordsForPlot(const QString& identifier) const {
    if (identifier == MainPlot)
        return numberOfRecords();
    if (identifier == TouchPlot)
        return 2;
    return 0;
}

// Both ends of the cursor share touchPlotX; index 0 is the lower end and index 1 the upper. With
// the values 3, 9 and 5 and the cursor at x = 2, they are (2, 3) and (2, 9). Without points both
// ends are at 0.
double LineChart::numberForPlot(const QString& identifier, Field field, qsizetype index) const {
    if (identifier == MainPlot)
        return field == Field::X ? xAtIndex(index) : yAtIndex(index);
    if (identifier == TouchPlot) {
        if (field == Field::X)
            return touchPlotX;
        const ChartDataPtr end = index == 0 ? minYValue : maxYValue;
        return end ? ChartLabels::numberOf(end->value) : 0;
    }
    return 0;
}

// The cursor's text hangs on its upper end only. The points carry their own labels only on an iPad
// and while the cursor is hidden.
QString LineChart::dataLabelForPlot(const QString& identifier, qsizetype index) const {
    if (identifier == TouchPlot)
        return index == 1 ? ChartLabels::pointLabel(xLabelAtIndex(touchIndex), yLabelAtIndex(touchIndex))
                          : QString();
    if (identifier == MainPlot && DeviceHelper::isIPAD() && !isCursorShown())
        return yLabelAtIndex(index);
    return QString();
}

bool LineChart::isCursorShown() const {
    return touchPlot_ && touchPlot_->isVisible();
}

// Returns early when nothing changes, so a drag does not rebuild the labels here at each move.
void LineChart::setCursorShown(bool shown) {
    if (!touchPlot_ || touchPlot_->isVisible() == shown)
        return;
    touchPlot_->setVisible(shown);
    // The main plot's labels show only while the cursor is hidden.
    reloadLabels();
}

// A press that hides the cursor leaves touchIndex as it was.
void LineChart::touchDown(QPointF plotPoint) {
    if (isCursorShown()) {
        setCursorShown(false);
        return;
    }
    setCursorShown(true);
    handleTouch(plotPoint);
}

// Shows the cursor even when the press that began the drag has just hidden it.
void LineChart::touchDragged(QPointF plotPoint) {
    setCursorShown(true);
    handleTouch(plotPoint);
}

// During a drag the line stands at the x given by the snap; here it moves to the x of the chosen
// point itself.
void LineChart::touchUp() {
    touchPlotX = xAtIndex(touchIndex);
    reloadCursor();
}

// Without a snap result the cursor stays where it was. The x and the index are stored together,
// because the line is drawn from one and its label text from the other.
void LineChart::handleTouch(QPointF plotPoint) {
    const std::optional<ChartCursor::Snap> snap = ChartCursor::snap(xValues(), plotPoint.x());
    if (!snap)
        return;
    touchPlotX = snap->x;
    touchIndex = quint32(snap->index);
    reloadCursor();
}

void LineChart::reloadCursor() {
    if (!touchPlot_)
        return;
    touchPlot_->clear();
    for (qsizetype i = 0; i < numberOfRecordsForPlot(TouchPlot); ++i)
        touchPlot_->append(numberForPlot(TouchPlot, Field::X, i), numberForPlot(TouchPlot, Field::Y, i));
    // Comes last, as the cursor's label is placed at the end point just worked out.
    reloadLabels();
}

void LineChart::reloadLabels() {
    // The labels are not updated in place: the old ones go and the full set is made anew for the
    // current cursor state.
    labels_.clear();
    QChart* chart = graph();
    if (!chart || !mainPlot_)
        return;
    ChartTextStyle style = tickStyle();
    style.color = imageColor();
    const QBrush background = themeBackgroundFill();
    // add() may give no label, so the displacement is set only on one that exists.
    for (qsizetype i = 0; i < numberOfRecordsForPlot(MainPlot); ++i)
        if (auto* label = labels_.add(chart, mainPlot_, QPointF(xAtIndex(i), yAtIndex(i)),
                                      dataLabelForPlot(MainPlot, i), style, background))
            label->setDisplacement(QPointF(0, -4 - 8));
    if (isCursorShown())
        if (auto* label = labels_.add(
                chart, touchPlot_,
                QPointF(numberForPlot(TouchPlot, Field::X, 1), numberForPlot(TouchPlot, Field::Y, 1)),
                dataLabelForPlot(TouchPlot, 1), style, background))
            label->setDisplacement(QPointF(0, -12));
}

// Refills the existing series instead of making new ones, so their pens and axes stay. The axis
// ranges are left as createMainPlot set them.
void LineChart::reloadData() {
    if (!mainPlot_)
        return;
    mainPlot_->clear();
    if (symbols_)
        symbols_->clear();
    for (qsizetype i = 0; i < numberOfRecordsForPlot(MainPlot); ++i) {
        const QPointF point(xAtIndex(i), yAtIndex(i));
        mainPlot_->append(point);
        if (symbols_)
            symbols_->append(point);
    }
    reloadCursor();
}

bool LineChart::eventFilter(QObject* watched, QEvent* event) {
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                       event->type() == QEvent::MouseButtonRelease;
    // Only a mouse event reads the view: the viewport's other events include those of the view's own
    // teardown, when it is no chart view any more.
    if (!mouse)
        return BaseChart::eventFilter(watched, event);
    // Events are handled only for the current view's viewport and once the main plot exists, as
    // mapToValue needs its axes.
    QChartView* view = defaultLayerHostingView.data();
    QChart* chart = graph();
    if (!view || !chart || !mainPlot_ || watched != view->viewport())
        return BaseChart::eventFilter(watched, event);
    // The cast is sound because only the three mouse event types get this far.
    const auto* press = static_cast<QMouseEvent*>(event);
    // The position goes from viewport pixels to the scene, then to the chart item, and below to
    // the plot's values.
    const QPointF inChart = chart->mapFromScene(view->mapToScene(press->position().toPoint()));
    const QPointF plotPoint = chart->mapToValue(inChart, mainPlot_);
    // A move event reports no single button, so a drag is told by the buttons held down. Mouse
    // events that match no branch, such as a right click, are consumed as well.
    if (event->type() == QEvent::MouseButtonPress && press->button() == Qt::LeftButton)
        touchDown(plotPoint);
    else if (event->type() == QEvent::MouseMove && (press->buttons() & Qt::LeftButton))
        touchDragged(plotPoint);
    else if (event->type() == QEvent::MouseButtonRelease && press->button() == Qt::LeftButton)
        touchUp();
    // The plot space never scrolls or zooms.
    return true;
}
