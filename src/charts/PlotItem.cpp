/*
 * Manages the life of a chart's drawing: it builds a hosting view inside a widget, lets the
 * subclass fill it, and tears everything down again. Each drawing starts with killGraph, then
 * generateData, then renderInLayer, and ends with a forced layout so that the graph has its final
 * size. Pictures and PDFs are made by rendering the graph's scene, so they need a graph that sits
 * in a view. The hosting view and the list of graphs are weak pointers, since Qt may delete those
 * objects on its own.
 */
#include "charts/PlotItem.h"

#include "charts/ChartTheme.h"

#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPdfWriter>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

// Lays the hosting view's graph out at the view's size, shown or not.
void layOutHostingView(QChartView* view) {
    // A widget that has not been shown gets no resize event by itself, so one is sent by hand with
    // the current size as both old and new.
    QResizeEvent resize(view->size(), view->size());
    QCoreApplication::sendEvent(view, &resize);
    if (QChart* chart = view->chart(); chart && chart->layout())
        chart->layout()->activate();
    // Layout requests are normally handled in a later turn of the event loop; delivering them
    // here, for every receiver, finishes the layout before the function returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QImage renderChart(QChart* chart) {
    const QSize size = chart->size().toSize();
    if (size.isEmpty() || !chart->scene())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    chart->scene()->render(&painter, QRectF(QPointF(0, 0), chart->size()), chart->sceneBoundingRect());
    return picture;
}

// One switch for all charts of the process; it is read when a chart is drawn, so a change does not
// affect a graph already on show.
bool plotAnimationsAllowed = true;

} // namespace

void PlotItem::setAnimationsAllowedForTesting(bool allowed) {
    plotAnimationsAllowed = allowed;
}

bool PlotItem::animationsAllowed() {
    return plotAnimationsAllowed;
}

PlotItem::PlotItem(QObject* parent) : QObject(parent) {}

PlotItem::~PlotItem() {
    // Within a destructor this call resolves to this class's killGraph; an override in a subclass
    // is not reached from here.
    killGraph();
}

void PlotItem::addGraph(QChart* graph, QChartView* hostingView) {
    if (!graph)
        return;
    // A graph without a hosting view is still recorded; it has no scene then, and killGraph
    // deletes it on that ground.
    graphs.append(graph);
    if (!hostingView)
        return;
    QChart* previous = hostingView->chart();
    hostingView->setChart(graph);
    // The view lets go of the chart it had without deleting it: its own empty one goes here, ours go
    // with killGraph.
    if (previous && previous != graph && !graphs.contains(previous))
        delete previous;
}

void PlotItem::killGraph() {
    if (QChartView* view = defaultLayerHostingView.data()) {
        view->hide();
        // Cutting the parent link takes the view out of the widget at once and lets it outlive a
        // parent that is destroyed before the deferred deletion runs.
        view->setParent(nullptr);
        // Deleting the view deletes its graph with the scene; a tap handled inside it may still run.
        view->deleteLater();
    }
    defaultLayerHostingView.clear();
    for (const QPointer<QChart>& graph : std::as_const(graphs)) {
        // A graph outside a scene has no view to delete it, so it is scheduled here. One inside a
        // scene goes with its view and only has its animations turned off for the time left.
        if (graph && !graph->scene())
            graph->deleteLater();
        else if (graph)
            graph->setAnimationOptions(QChart::NoAnimation);
    }
    graphs.clear();
    cachedImage_ = QImage();
}

int PlotItem::titleCompare(const PlotItem* other) const {
    // A missing item sorts first, so this one counts as the greater.
    if (!other)
        return 1;
    const int bySection = QString::compare(section, other->section, Qt::CaseInsensitive);
    if (bySection != 0)
        return bySection;
    return QString::compare(title, other->title, Qt::CaseInsensitive);
}

void PlotItem::setTitleDefaultsForGraph(QChart* graph, QRectF bounds) {
    if (!graph)
        return;
    graph->setTitle(title);
    QFont font(QStringLiteral("Helvetica"));
    font.setBold(true);
    // A height of 300 gives 300 / 25 = 12 points; the lower bound of 1 keeps the size positive for
    // very small or empty bounds.
    font.setPointSizeF(std::max(1.0, std::round(bounds.height() / 25)));
    graph->setTitleFont(font);
    graph->setTitleBrush(Qt::gray);
}

void PlotItem::setPaddingDefaultsForGraph(QChart* graph, QRectF bounds) {
    if (!graph)
        return;
    const double p = std::round(bounds.width() / 20);
    const double displacement = std::round(bounds.height() / 18);
    graph->layout()->setContentsMargins(0, 0, 0, 0);
    // For 400 x 300, p is 20 and displacement is 300 / 18 rounded to 17, so the top margin is 34
    // and the other three are 20. Where displacement rounds to 0, the top uses p as well.
    graph->setMargins(QMargins(int(p), int(displacement > 0 ? 2 * displacement : p), int(p), int(p)));
}

QImage PlotItem::image() {
    if (!cachedImage_.isNull())
        return cachedImage_;
    QWidget canvas;
    canvas.setAttribute(Qt::WA_DontShowOnScreen);
    canvas.resize(ImageWidth, ImageHeight);
    // Drawing goes through renderInView, so without a cached picture this call first tears down
    // whatever view the chart has at that moment.
    renderInView(&canvas, nullptr, false);
    QImage picture(ImageWidth, ImageHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (QChartView* view : canvas.findChildren<QChartView*>()) {
        view->resize(ImageWidth, ImageHeight);
        layOutHostingView(view);
        if (QChart* chart = view->chart(); chart && chart->scene())
            chart->scene()->render(&painter, QRectF(0, 0, ImageWidth, ImageHeight),
                                   chart->sceneBoundingRect());
    }
    painter.end();
    // The canvas goes now: the chart must not keep a hosting view that is about to be deleted.
    killGraph();
    // The picture is stored after killGraph because that call empties the cache; the other way
    // round the next request would draw again.
    cachedImage_ = picture;
    return cachedImage_;
}

void PlotItem::applyTheme(const ChartTheme* theme, QChart* graph, const ChartTheme* defaultTheme) {
    if (theme == ChartTheme::nullMarker())
        return;
    const ChartTheme* applied = theme ? theme : defaultTheme;
    // The default may itself be the null marker, which must not be applied either.
    if (applied && applied != ChartTheme::nullMarker())
        applied->apply(graph);
}

void PlotItem::renderInView(QWidget* view, const ChartTheme* theme, bool animated) {
    if (!view)
        return;
    // Comes after the null check, so a call without a view leaves the present drawing as it is.
    killGraph();
    auto* hostingView = new QChartView(view);
    hostingView->setObjectName(QStringLiteral("chartHostingView"));
    hostingView->setRenderHint(QPainter::Antialiasing);
    hostingView->setFrameShape(QFrame::NoFrame);
    hostingView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    hostingView->setGeometry(view->rect());
    // A layout the widget already has is reused, since a widget can hold only one.
    if (!view->layout()) {
        auto* layout = new QVBoxLayout(view);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    view->layout()->addWidget(hostingView);
    hostingView->setAccessibleName(title);
    // The named view takes the keyboard for its chart; its drawing surface is no stop of its own.
    hostingView->viewport()->setFocusPolicy(Qt::NoFocus);
    // The member is set and the data generated before renderInLayer, so the subclass can rely on
    // both while it builds its graph.
    defaultLayerHostingView = hostingView;
    generateData();
    renderInLayer(hostingView, theme, animated && animationsAllowed());
    // The graph knows its size before the first paint, so a picture may be taken at once.
    layOutHostingView(hostingView);
}

void PlotItem::renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated) {
    Q_UNUSED(hostingView);
    Q_UNUSED(theme);
    Q_UNUSED(animated);
    qWarning() << "PlotItem:renderInLayer: Override me";
}

void PlotItem::reloadData() {}

QByteArray PlotItem::pdfRepresentions(int index) {
    // The last test covers a graph that Qt has deleted while its entry stayed in the list.
    if (index < 0 || index >= graphs.size() || !graphs.at(index))
        return {};
    QChart* chart = graphs.at(index);
    if (!chart->scene())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(chart->size(), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dots per inch one dot equals one point, so a 400 x 300 chart fills a page of 400 x 300
    // points without scaling.
    writer.setResolution(72);
    QPainter painter(&writer);
    chart->scene()->render(&painter, QRectF(QPointF(0, 0), chart->size()), chart->sceneBoundingRect());
    // Ending the painter completes the PDF in the buffer, so it has to happen before the bytes are
    // returned.
    painter.end();
    return data;
}

QImage PlotItem::imageRepresentation(int index) {
    if (index < 0 || index >= graphs.size() || !graphs.at(index))
        return {};
    return renderChart(graphs.at(index));
}
