#pragma once

#include "charts/ChartInfo.h"
#include "charts/ChartTextStyle.h"
#include "charts/PlotItem.h"

#include <QBrush>
#include <QColor>
#include <QPen>
#include <memory>

class QAbstractAxis;
class Theme;

// A chart of a ChartInfo: the styles taken from the application's theme, category colours and fills,
// label trimming and the answers every chart gives about its points.
class BaseChart : public PlotItem {
    Q_OBJECT
public:
    explicit BaseChart(ChartInfoPtr data, QObject* parent = nullptr);

    ChartInfoPtr plotData;
    // The screen that opened the chart; a drill-down pushes onto its navigation (not owned).
    QPointer<ViewController> parentViewController;
    // One colour and one fill per point, so a category keeps its colour across redraws.
    QList<QColor> prerandomColors;
    QList<QBrush> prerandomFills;

    ViewController* baseViewController() const { return parentViewController.data(); }
    void setBaseViewController(ViewController* controller) { baseViewController_ = controller; }
    ViewController* chartHostViewController() const { return hostViewController.data(); }
    void setChartHostViewController(ViewController* controller) { chartHostViewController_ = controller; }

    static std::shared_ptr<Theme> currentStyle();
    static QColor imageColor();
    // The image colour with its brightness times 0.7.
    static QColor darkImageColor();

    virtual qsizetype numberOfRecords() const;
    // The theme named by the ChartInfo, Slate for none or an unknown name.
    void applyThemetoGraph(QChart* graph);
    void setPaddingDefaultsForGraph(QChart* graph, QRectF bounds) override;
    void setTitleDefaultsForGraph(QChart* graph, QRectF bounds) override;

    double xAtIndex(qsizetype index) const;
    double yAtIndex(qsizetype index) const;
    QString xLabelAtIndex(qsizetype index) const;
    QString yLabelAtIndex(qsizetype index) const;
    // Null past the end.
    ChartDataPtr chartDataAtIndex(qsizetype index) const;
    // Every point's value and x, in order.
    QList<double> values() const;
    QList<double> xValues() const;
    QChart* graph() const;

    static QPen majorGridLineStyle();
    static QPen minorGridLineStyle();
    static QPen axislineStyle();
    static QPen majorTickLineStyle();
    static QPen minorTickLineStyle();
    static ChartTextStyle graphTitleStyle();
    static ChartTextStyle axisTitleStyle();
    static ChartTextStyle tickStyle();
    void applyStyletoXAxis(QAbstractAxis* axis) const;
    void applyStyletoYAxis(QAbstractAxis* axis) const;

    static QColor randomColor();
    static QBrush randomFill();
    void prepareRandomColors();
    void prepareRandomFills();

    // Background of data labels, by the ChartInfo's theme (white for none or an unknown one).
    QBrush themeBackgroundFill() const;
    static QBrush plainBlackThemeFill() { return QBrush(Qt::black); }
    static QBrush darkGradientThemeFill();
    static QBrush slatethemeFill();
    static QBrush stocksThemeFill() { return QBrush(Qt::black); }
    static QBrush plainWhiteThemFill() { return QBrush(Qt::white); }

    static QString trimLabel(const QString& text, int length);

protected:
    // Where a graph is drawn: the hosting view, or the picture's size without one.
    static QRectF graphBounds(const QChartView* hostingView);
    // A new graph on the hosting view in the ChartInfo's theme (or the theme given, with its default), with
    // the title and padding defaults for its bounds.
    QChart* openGraph(QChartView* hostingView);
    QChart* openGraph(QChartView* hostingView, const ChartTheme* theme, const ChartTheme* defaultTheme);

    // The label rotation the framework took in radians, as Qt's degrees (counter-clockwise).
    static int labelAngle(double radians);

private:
    QPointer<ViewController> baseViewController_;
    QPointer<ViewController> chartHostViewController_;
};
