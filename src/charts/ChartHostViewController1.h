#pragma once

#include "shell/controllers/OrietnationViewController.h"

#include <QPointer>

class PlotItem;

// The screen that shows one chart full size, without a toolbar, and draws it again on every rotation.
class ChartHostViewController1 : public OrietnationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ChartHostViewController1(QObject* parent = nullptr);
    ~ChartHostViewController1() override;

    PlotItem* plotItem() const { return plotItem_.data(); }
    // Takes the chart and draws it.
    void setPlotItem(PlotItem* item);
    // Draws the chart with the Slate theme, animated; a failure is shown, not thrown.
    void renderChart();
    void orientationChanged() override;
    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<PlotItem> plotItem_;
};
