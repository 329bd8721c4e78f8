/*
 * Shows a single chart that it owns and keeps the navigation toolbar hidden. Setting a chart draws
 * it at once, and a rotation draws it again through the same renderChart. Until a chart is set,
 * drawing does nothing.
 */
#include "charts/ChartHostViewController1.h"

#include "charts/ChartTheme.h"
#include "charts/PlotItem.h"
#include "core/messages/MessageHelper.h"
#include "platform/NavigationController.h"

#include <exception>

ChartHostViewController1::ChartHostViewController1(QObject* parent) : OrietnationViewController(parent) {}

// Deleting through the QPointer does nothing if the chart has already been destroyed elsewhere.
ChartHostViewController1::~ChartHostViewController1() {
    delete plotItem_.data();
}

void ChartHostViewController1::viewDidLoad() {
    OrietnationViewController::viewDidLoad();
    if (NavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true);
}

void ChartHostViewController1::viewWillAppear(bool animated) {
    OrietnationViewController::viewWillAppear(animated);
    // Hidden again when coming back from a screen with a toolbar.
    if (NavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true);
}

void ChartHostViewController1::setPlotItem(PlotItem* item) {
    // Returning early protects the current chart from the delete below, and also means that
    // setting it again does not redraw it; call renderChart for that.
    if (plotItem_ == item)
        return;
    delete plotItem_.data();
    plotItem_ = item;
    if (item)
        item->setParent(this);
    renderChart();
}

void ChartHostViewController1::renderChart() {
    // Both the setter and the rotation handler come through here, so a drawing failure in either
    // ends as a message.
    try {
        if (plotItem_) {
            plotItem_->renderInView(view(), ChartTheme::named(ChartTheme::Slate), true);
            setTitle(plotItem_->title);
        }
    } catch (const std::exception& error) {
        MessageHelper::ShowException(error);
    }
}

void ChartHostViewController1::orientationChanged() {
    OrietnationViewController::orientationChanged();
    renderChart();
}
