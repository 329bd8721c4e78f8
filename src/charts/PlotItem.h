#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class ChartTheme;
#include <QChart>
#include <QChartView>
class QWidget;
#include "platform/ui/ViewController.h"

// A chart's drawing surface: the view hosting its graphs, the graphs themselves, and the fixed order
// of drawing (tear down, new hosting view, data, the concrete chart's graph). Main thread only.
class PlotItem : public QObject {
    Q_OBJECT
public:
    // The size of the chart's picture.
    static constexpr int ImageWidth = 400;
    static constexpr int ImageHeight = 300;

    explicit PlotItem(QObject* parent = nullptr);
    ~PlotItem() override;

    // The view showing the chart; null while it is not drawn.
    QPointer<QChartView> defaultLayerHostingView;
    QList<QPointer<QChart>> graphs;
    QString section;
    QString title;
    // The screen that shows the chart (not owned).
    QPointer<ViewController> hostViewController;

    // Keeps the graph; with a hosting view, that view shows it.
    virtual void addGraph(QChart* graph, QChartView* hostingView);
    void addGraph(QChart* graph) { addGraph(graph, nullptr); }
    // Drops the hosting view, its graph, every other graph and the cached picture.
    virtual void killGraph();
    virtual void generateData() {}
    // By section, then title, both ignoring case.
    int titleCompare(const PlotItem* other) const;
    virtual void setTitleDefaultsForGraph(QChart* graph, QRectF bounds);
    virtual void setPaddingDefaultsForGraph(QChart* graph, QRectF bounds);
    // A 400 x 300 picture of the chart drawn without a theme handed in, made once.
    QImage image();
    // A theme given is applied; none applies the default; the null marker applies nothing.
    void applyTheme(const ChartTheme* theme, QChart* graph, const ChartTheme* defaultTheme);
    // Draws the chart from scratch into the view.
    void renderInView(QWidget* view, const ChartTheme* theme, bool animated);
    // The concrete chart builds its graph on the hosting view.
    virtual void renderInLayer(QChartView* hostingView, const ChartTheme* theme, bool animated);
    virtual void reloadData();
    // The PDF or the picture of the graph at that index; empty when there is none.
    QByteArray pdfRepresentions(int index);
    QImage imageRepresentation(int index);
    virtual void orientationChanged() {}

    // Tests that tap a chart turn its growing animations off, so what they tap is where it ends up.
    static void setAnimationsAllowedForTesting(bool allowed);
    static bool animationsAllowed();

private:
    QImage cachedImage_;
};
