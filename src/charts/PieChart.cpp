/*
 * Draws the points as pie slices with a legend, lets a press select one slice and can turn the pie
 * once when it is shown. renderInLayer makes the slices, connections and legend, then calls
 * reloadData, which works out colours, offsets, labels and legend titles from selectedIndex and
 * piePlotIsRotating. Selecting and turning change these two fields and call reloadData again, so
 * the look of a slice is decided in one place.
 */
#include "charts/PieChart.h"

#include "charts/ChartGeometry.h"
#include "charts/ChartLabels.h"
#include "charts/PieOverlayItem.h"
#include "core/helpers/DeviceHelper.h"
#include "platform/Dispatch.h"
#include "shell/controllers/OrietnationViewController.h"

#include <QChart>
#include <QChartView>
#include <QDebug>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLegendMarker>
#include <QPieSlice>
#include <algorithm>

const QString PieChart::MainPlot = QStringLiteral("MainPlot");

namespace {
// In degrees, clockwise from the top as Qt Charts counts them.
constexpr double kPieStartAngle = 45;
} // namespace

PieChart::PieChart(ChartInfoPtr data, QObject* parent) : BaseChart(std::move(data), parent) {
    prepareRandomColors();
}

// Fractions of the chart's plot area: (0.5, 0.7) is halfway across and 70 percent down. Without a
// matching host controller the landscape position is used.
QPointF PieChart::centreAnchor() const {
    const auto* host = qobject_cast<const OrietnationViewController*>(chartHostViewController());
    const bool portrait = host && host->isPortrait();
    if (DeviceHelper::isIPHONE())
        return portrait ? QPointF(0.5, 0.7) : QPointF(0.25, 0.5);
    return portrait ? QPointF(0.5, 0.65) : QPointF(0.35, 0.5);
}

void PieChart::renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) {
    Q_UNUSED(theme);
    const QRectF bounds = graphBounds(hostingView);
    selectedIndex = -1;
    piePlotIsRotating = false;
    QChart* graph = openGraph(hostingView);

    auto* series = new QPieSeries;
    series->setName(MainPlot);
    series->setPieStartAngle(kPieStartAngle);
    // The end lies below the start, 45 - 360 = -315, so the slices run anticlockwise through a
    // full circle.
    series->setPieEndAngle(kPieStartAngle - 360);
    const QPointF centre = centreAnchor();
    series->setHorizontalPosition(centre.x());
    series->setVerticalPosition(centre.y());
    for (qsizetype i = 0; i < numberOfRecords(); ++i) {
        // A negative value becomes a slice of 0 instead of being left out, so slice indexes stay
        // equal to record indexes.
        auto* slice = new QPieSlice(QString(), std::max(0.0, sliceWidth(i)));
        slice->setBorderColor(Qt::white);
        slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
        slice->setLabelFont(tickStyle().font);
        slice->setLabelColor(Qt::white);
        series->append(slice);
    }
    graph->addSeries(series);
    pie_ = series;
    radius_ = ChartGeometry::pieRadius(bounds.size());
    // The pie size is a fraction of the plot area's shorter side, so it is worked out anew at each
    // layout to keep the radius. A radius of 100 on a side of 400 gives 0.5; a pie that would not
    // fit is held at 1.
    connect(graph, &QChart::plotAreaChanged, this, [this, graph, series] {
        const QRectF area = graph->plotArea();
        const double side = std::min(area.width(), area.height());
        if (side > 0)
            series->setPieSize(std::clamp(2 * radius_ / side, 0.0, 1.0));
    });
    connect(series, &QPieSeries::pressed, this, [this, series](QPieSlice* slice) {
        pieChartSliceWasSelectedAtRecordIndex(series->slices().indexOf(slice));
    });
    new PieOverlayItem(graph, series);
    createLegend(graph);
    reloadData();
    if (animated)
        startRotation(series);
}

void PieChart::createLegend(QChart* graph) {
    QLegend* legend = graph->legend();
    legend->setAlignment(Qt::AlignBottom);
    legend->setBackgroundVisible(true);
    legend->setBrush(Qt::white);
    legend->setPen(majorGridLineStyle());
    legend->setFont(tickStyle().font);
    legend->setLabelColor(Qt::black);
}

// Turns the pie by a quarter, from 45 to -45 degrees in two seconds. The end angle moves along,
// always 360 below the start, so the circle stays closed.
void PieChart::startRotation(QPieSeries* series) {
    piePlotIsRotating = true;
    // The series owns the animation, so both go together when the chart is replaced.
    auto* turn = new QVariantAnimation(series);
    turn->setStartValue(kPieStartAngle);
    turn->setEndValue(kPieStartAngle - 90);
    turn->setDuration(2000);
    turn->setEasingCurve(QEasingCurve::InQuad);
    connect(turn, &QVariantAnimation::valueChanged, series, [series](const QVariant& angle) {
        series->setPieStartAngle(angle.toDouble());
        series->setPieEndAngle(angle.toDouble() - 360);
    });
    // The series may outlive this object, so the pointer is checked when the turn ends and again
    // after the delay.
    const QPointer<PieChart> self(this);
    connect(turn, &QVariantAnimation::finished, series, [self, series] {
        // The turn is removed: the pie settles back at its start angle.
        series->setPieStartAngle(kPieStartAngle);
        series->setPieEndAngle(kPieStartAngle - 360);
        if (!self)
            return;
        self->piePlotIsRotating = false;
        // The flag is already cleared, but the labels come back only with this reload, 0.4 seconds
        // later, or with an earlier selection.
        Dispatch::dispatchAfter(0.4, [self] {
            if (self)
                self->reloadData();
        });
    });
    // Runs with the flag set, which empties the slice labels before the first step of the turn.
    reloadData();
    turn->start(QAbstractAnimation::DeleteWhenStopped);
}

// Refreshes the look of the existing slices; their sizes stay as renderInLayer set them.
void PieChart::reloadData() {
    if (!pie_)
        return;
    const QList<QPieSlice*> slices = pie_->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QPieSlice* slice = slices.at(i);
        slice->setColor(sliceFillForPieChart(i));
        slice->setExploded(radialOffsetForPieChart(i) > 0);
        // The explode distance is a share of the radius: 25 on a radius of 100 gives 0.25. A
        // radius of 0 would divide by zero.
        if (radius_ > 0)
            slice->setExplodeDistanceFactor(radialOffsetForPieChart(i) / radius_);
        const QString label = dataLabelForPlot(i);
        slice->setLabel(label);
        slice->setLabelVisible(!label.isEmpty());
    }
    if (QChart* chart = pie_->chart()) {
        const QList<QLegendMarker*> markers = chart->legend()->markers(pie_);
        for (qsizetype i = 0; i < markers.size(); ++i) {
            markers.at(i)->setLabel(legendTitleForPieChart(i));
            // An entry with an empty title is hidden, not left as a bare colour mark.
            markers.at(i)->setVisible(!markers.at(i)->label().isEmpty());
        }
    }
}

// No labels during the turn. On an iPhone only the selected slice has one; elsewhere all have one
// until a slice is selected, then just that slice.
QString PieChart::dataLabelForPlot(qsizetype index) const {
    if (piePlotIsRotating)
        return QString();
    const bool shown =
        DeviceHelper::isIPHONE() ? index == selectedIndex : selectedIndex < 0 || index == selectedIndex;
    return shown ? yLabelAtIndex(index) : QString();
}

QString PieChart::legendTitleForPieChart(qsizetype index) const {
    return ChartLabels::pieLegendTitle(xLabelAtIndex(index), yLabelAtIndex(index), selectedIndex, int(index));
}

QColor PieChart::sliceFillForPieChart(qsizetype index) const {
    if (index == selectedIndex)
        return imageColor();
    // An index beyond the prepared colours falls back to the image colour.
    return prerandomColors.value(index, imageColor());
}

double PieChart::radialOffsetForPieChart(qsizetype index) const {
    return index == selectedIndex ? 25 : 0;
}

// Selecting the selected slice again clears the selection: with 2 selected, another press on 2
// gives -1. The range check also stops the -1 that indexOf gives for an unknown slice.
void PieChart::pieChartSliceWasSelectedAtRecordIndex(qsizetype index) {
    if (index < 0 || index >= numberOfRecords())
        return;
    selectedIndex = selectedIndex == int(index) ? -1 : int(index);
    reloadData();
}

void PieChart::plotDataLabelWasSelectedAtRecordIndex(qsizetype index) {
    qDebug().noquote()
        << QStringLiteral("Data label for '%1' was selected at index %2.").arg(MainPlot).arg(index);
}
