/*
 * Hosts one chart, which it owns, and runs the toolbar actions on it. Saving takes several steps:
 * save or sendicloud records the pressed button and opens a file browser, fileBrowseCompleted
 * reads that record to pick the target and writes the picture, and clickedButtonAtIndex can then
 * preview the file by its remembered name. lastClickedButton and lastSelectedFileName carry the
 * state between these calls. Mailing and saving both take their bytes from chartPng, where an
 * empty result means there is no picture to send.
 */
#include "charts/ChartHostViewController.h"

#include "charts/ChartTheme.h"
#include "charts/PlotItem.h"
#include "core/app/VantelAppDelegate.h"
#include "core/messages/MailHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AlertView.h"
#include "platform/NavigationController.h"
#include "shell/theme/Theme.h"
#include "shell/web/VantelPreviewController.h"

#include <QBuffer>
#include <exception>

const QString ChartHostViewController::MailPlaceholderRecipient = QStringLiteral("someone@example.com");

namespace {
// Runs an action and shows any std::exception as a message, so that it does not travel on into
// Qt's event handling. Exceptions of other types still pass through.
template <typename Action> void guardedChartAction(Action action) {
    try {
        action();
    } catch (const std::exception& error) {
        MessageHelper::ShowException(error);
    }
}
} // namespace

ChartHostViewController::ChartHostViewController(QObject* parent) : BaseViewController(parent) {}

ChartHostViewController::~ChartHostViewController() {
    // The QPointer is null if the chart is already gone, which makes this a no-op. Otherwise the
    // delete also takes the chart off this object's child list, so QObject does not delete it
    // again.
    delete plotItem_.data();
}

void ChartHostViewController::initProperties() {
    // No data controller: the screen answers its own toolbar.
    hudCount = 0;
    toolBar = std::make_unique<ToolBar>(this);
    BitManager bits(64);
    bits.setBit(MailButton);
    bits.setBit(HomeButton);
    bits.setBit(SaveButton);
    // The cloud button depends on the state at this moment; the bits are not updated later in this
    // class.
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    if (delegate && delegate->cloudAvailable())
        bits.setBit(SendiCloudButton);
    toolBar->setButtonBits(bits);
    currentStyle = Theme::current();
}

void ChartHostViewController::setPlotItem(PlotItem* item) {
    // Passing the current chart again must not delete it; it is only hosted and drawn once more.
    // Passing null deletes the old chart and leaves nothing to draw.
    if (plotItem_ != item) {
        delete plotItem_.data();
        plotItem_ = item;
    }
    if (item) {
        item->setParent(this);
        item->hostViewController = this;
    }
    renderChart();
}

void ChartHostViewController::renderChart() {
    guardedChartAction([this] {
        if (plotItem_) {
            plotItem_->renderInView(view(), ChartTheme::named(ChartTheme::Slate), true);
            setTitle(plotItem_->title);
        }
    });
}

void ChartHostViewController::orientationChanged() {
    BaseViewController::orientationChanged();
    renderChart();
}

void ChartHostViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Paired with viewWillDisappear, which shows the bar again for the next screen.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
}

void ChartHostViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    // Only a pop ends the chart's life. When another screen merely covers this one, the chart
    // stays for the return.
    if (disappearedOnPop() && plotItem_) {
        plotItem_->killGraph();
        // Deletion waits for the event loop, so the pointer is cleared by hand to make later calls
        // see no chart at once. Until then the chart is still a child of this object and goes with
        // it if that is destroyed first.
        plotItem_->deleteLater();
        plotItem_.clear();
    }
}

QByteArray ChartHostViewController::chartPng() const {
    if (!plotItem_)
        return {};
    const QImage picture = plotItem_->imageRepresentation(0);
    if (picture.isNull())
        return {};
    QByteArray png;
    // The buffer writes straight into png and has to be open before the image is saved to it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

void ChartHostViewController::mail(QObject* sender) {
    Q_UNUSED(sender);
    guardedChartAction([this] {
        lastClickedButton = MailClicked;
        const QByteArray png = chartPng();
        // A non-empty picture also proves that plotItem_ is set, so its title can be read below
        // without another check.
        if (png.isEmpty()) {
            MessageHelper::ShowMessage(QStringLiteral("The chart is not drawn."), true);
            return;
        }
        MailHelper::sendEmailToWithFile(MailPlaceholderRecipient, plotItem_->title, png,
                                        QStringLiteral("image/png"), QStringLiteral("chart.png"), this);
    });
}

// Only asks for a place to save; the picture is made in fileBrowseCompleted. A chart titled
// "Sales" suggests "Sales.png", and no chart suggests ".png".
void ChartHostViewController::openSaveDialog(bool cloud) {
    const QString name = QStringLiteral("%1.png").arg(plotItem_ ? plotItem_->title : QString());
    const QString title = LocalizedStrings::Save();
    if (cloud)
        showCloudFileBrowser(true, name, QStringLiteral("png"), QString(), title, this);
    else
        showLocalFileBrowser(true, name, QStringLiteral("png"), QString(), title, this);
}

void ChartHostViewController::save(QObject* sender) {
    Q_UNUSED(sender);
    guardedChartAction([this] {
        // Has to be set before the browser opens, because fileBrowseCompleted tells a local save
        // from a cloud one by it.
        lastClickedButton = SaveClicked;
        openSaveDialog(false);
    });
}

void ChartHostViewController::sendicloud(QObject* sender) {
    Q_UNUSED(sender);
    guardedChartAction([this] {
        lastClickedButton = SendiCloudClicked;
        openSaveDialog(true);
    });
}

void ChartHostViewController::home(QObject* sender) {
    Q_UNUSED(sender);
    guardedChartAction([this] {
        if (NavigationController* navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    });
}

void ChartHostViewController::fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) {
    Q_UNUSED(sender);
    guardedChartAction([this, file] {
        // Without a file the save ends here, with no message.
        if (!file)
            return;
        const QByteArray png = chartPng();
        if (png.isEmpty()) {
            MessageHelper::ShowMessage(QStringLiteral("The chart is not drawn."), true);
            return;
        }
        const bool cloud = lastClickedButton == SendiCloudClicked;
        // A local save uses the full name, a cloud save the plain one. The choice is kept in the
        // member because clickedButtonAtIndex opens the same file later.
        lastSelectedFileName = lastClickedButton == SaveClicked ? file->fullName : file->name;
        saveFile(lastSelectedFileName, png, cloud, true, this, {});
    });
}

void ChartHostViewController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    guardedChartAction([this, alertView, buttonIndex] {
        // Only the button at index 1 opens the preview; the alert's tag tells whether the file is
        // in the cloud.
        if (buttonIndex != 1 || !alertView)
            return;
        VantelPreviewController::createPreviewController(lastSelectedFileName,
                                                         alertView->tag() == SavedCloudFileAlertTag, this);
    });
}
