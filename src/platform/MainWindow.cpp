/*
 * Keeps the device's idea of the window size in step with the real window and fills the navigation
 * controller on first show. Windows register themselves in a static list in the order they were
 * made, which is how the first open one is found.
 */
#include "platform/MainWindow.h"

#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>

namespace {
QList<QPointer<MainWindow>>& openWindows() {
    static QList<QPointer<MainWindow>> windows;
    return windows;
}
} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), navigation_(new NavigationController(this)) {
    openWindows().append(this);
    setCentralWidget(navigation_);
    setWindowTitle(QCoreApplication::applicationName());

    // The default shrinks to the free screen area in each direction: with 1280 by 720 available,
    // the window starts at 1024 by 720.
    QSize initial(1024, 768);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        initial = initial.boundedTo(screen->availableSize());
    resize(initial);
    // A hidden widget gets its resize event only when about to be shown, so the size is reported
    // here for code that asks earlier.
    Device::setMainWindowSize(QSizeF(size()));
}

MainWindow::~MainWindow() {
    // Guarded pointers clear only later, in the base destructors; removing the entry now keeps a
    // half-destroyed window from being found.
    openWindows().removeAll(this);
    Device::setMainWindowSize(std::nullopt);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // Must be read before the new size is set, or there would be nothing to compare with.
    const Device::Idiom before = Device::idiom();
    Device::setMainWindowSize(QSizeF(event->size()));
    // The views inside took their sizes before the window: only now do they see the new idiom.
    if (Device::idiom() != before)
        NotificationCenter::defaultCenter().postNotificationName(Device::idiomDidChangeNotification(), this);
}

void MainWindow::showEvent(QShowEvent* event) {
    // Showing the window again finds a scene on the stack and leaves it alone.
    if (navigation_->depth() == 0) {
        if (ViewController* root = Storyboard::main().instantiateInitialViewController())
            navigation_->setRootViewController(root);
    }
    QMainWindow::showEvent(event);
}

QWidget* MainWindow::rootView() const {
    return centralWidget();
}

MainWindow* MainWindow::firstWindow() {
    QList<QPointer<MainWindow>>& windows = openWindows();
    windows.removeAll(nullptr);
    return windows.isEmpty() ? nullptr : windows.first().data();
}
