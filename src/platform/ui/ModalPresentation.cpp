/*
 * Shows a controller's view on a dimming overlay inside the main window's root view, and takes it
 * down again. A shared list holds the open presentations, and the lookups by presenting or
 * presented controller search it. present registers the presentation, builds the overlay, lays it
 * out and then runs the appearance calls around showing it. dismiss finds the entry, runs the
 * matching disappearance calls around hiding it, and closes it. Until then a filter on the root
 * view keeps the overlay at the window's size.
 */
#include "platform/ui/ModalPresentation.h"

#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/OverlayFocus.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// The entries do not own the presentations; one destroyed in some other way leaves a null entry,
// which the searches skip.
QList<QPointer<ModalPresentation>>& presentations() {
    static QList<QPointer<ModalPresentation>> shown;
    return shown;
}

// Dims what lies under a sheet and keeps presses from reaching it.
class ModalOverlay : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // An alpha of 102 out of 255 is black at 40 percent.
        painter.fillRect(rect(), QColor(0, 0, 0, 102));
    }
    // An empty handler leaves the event accepted; QWidget's own would ignore it and Qt would pass
    // it on to the root view underneath.
    void mousePressEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    // The keyboard stays on the sheet, as presses do.
    bool focusNextPrevChild(bool next) override { return OverlayFocus::moveWithin(this, next); }
};

} // namespace

ModalPresentation::ModalPresentation(ViewController* presenting, ViewController* presented, Style style)
    : presenting_(presenting), presented_(presented), style_(style) {}

ModalPresentation::~ModalPresentation() {
    if (root_)
        root_->removeEventFilter(this);
    // The window may have destroyed the overlay already; the pointer is then null and the delete
    // does nothing. Otherwise the presented view goes with the overlay as its child, before its
    // controller.
    delete overlay_.data();
    delete presented_.data();
}

bool ModalPresentation::present(ViewController* presenting, ViewController* presented, Style style,
                                bool animated) {
    Q_UNUSED(animated);
    if (!presented)
        return false;
    MainWindow* window = MainWindow::firstWindow();
    QWidget* root = window ? window->rootView() : nullptr;
    // A refused controller is deleted at once, so the caller must not use its pointer after a
    // false result.
    if (!presenting || !root || presentedViewController(presenting)) {
        delete presented;
        return false;
    }
    auto* made = new ModalPresentation(presenting, presented, style);
    // Listed before the appearance calls, so a lookup made from within them finds this
    // presentation, and a second present for the same controller is refused.
    presentations().append(made);
    presented->setParent(made);
    made->root_ = root;
    made->overlay_ = new ModalOverlay(root);
    made->overlay_->setObjectName(QStringLiteral("modalPresentation"));
    QWidget* view = presented->view();
    view->setParent(made->overlay_);
    // Needs the overlay, root and presented controller set above, and gives the view its size
    // before viewWillAppear runs.
    made->layout();
    root->installEventFilter(made);
    // The presented screen may take the keyboard as it appears; the control that had it gets it back.
    const QPointer<QWidget> before = QApplication::focusWidget();
    presented->viewWillAppear(animated);
    made->overlay_->show();
    made->overlay_->raise();
    view->show();
    // Passes null if the earlier focus widget was destroyed while the screen appeared.
    OverlayFocus::hold(made->overlay_, before.data());
    presented->viewDidAppear(animated);
    return true;
}

bool ModalPresentation::dismiss(ViewController* controller, bool animated) {
    if (!controller)
        return false;
    ModalPresentation* found = nullptr;
    // What the controller presented goes first; else the presentation it is shown in, directly or as
    // a controller of a presented navigation stack.
    NavigationController* stack = controller->navigationController();
    // If A presents B and B presents C, dismissing B closes C. Dismissing B again finds nothing
    // presented by it and closes B itself, through the second loop.
    for (const QPointer<ModalPresentation>& each : std::as_const(presentations()))
        if (each && each->presenting_ == controller)
            found = each.data();
    for (const QPointer<ModalPresentation>& each : std::as_const(presentations())) {
        if (found || !each)
            continue;
        // A controller inside a presented navigation stack is not the presented one itself, so it
        // is matched by its stack.
        const auto* wrapper = qobject_cast<NavigationViewController*>(each->presented_.data());
        if (each->presented_ == controller || (stack && wrapper && wrapper->navigation() == stack))
            found = each.data();
    }
    if (!found)
        return false;
    if (ViewController* shown = found->presented_.data()) {
        // A stack's top controller hears of it too: its stack does not tell it when it is hidden.
        const auto* wrapper = qobject_cast<NavigationViewController*>(shown);
        ViewController* top =
            wrapper && wrapper->navigation() ? wrapper->navigation()->topViewController() : nullptr;
        shown->viewWillDisappear(animated);
        if (top && top->isAppearing())
            top->viewWillDisappear(animated);
        if (found->overlay_)
            found->overlay_->hide();
        shown->viewDidDisappear(animated);
        if (top)
            top->viewDidDisappear(animated);
    }
    // Comes last, so the controllers are still alive and the presentation still listed during the
    // disappearance calls.
    found->close();
    return true;
}

void ModalPresentation::close() {
    // Unlisting at once, ahead of the delayed deletion, lets the presenting controller present
    // again straight away.
    presentations().removeAll(this);
    if (overlay_) {
        overlay_->hide();
        OverlayFocus::release(overlay_);
    }
    // The dismissal may come from the presented controller's own code, which must be able to
    // return before the controller is deleted.
    deleteLater();
}

ViewController* ModalPresentation::presentedViewController(const ViewController* presenting) {
    for (const QPointer<ModalPresentation>& each : std::as_const(presentations()))
        if (each && each->presenting_ == presenting)
            return each->presented_.data();
    return nullptr;
}

ViewController* ModalPresentation::presentingViewController(const ViewController* presented) {
    // Matches only the presented controller itself; unlike dismiss, it does not look inside a
    // navigation stack.
    for (const QPointer<ModalPresentation>& each : std::as_const(presentations()))
        if (each && each->presented_ == presented)
            return each->presenting_.data();
    return nullptr;
}

void ModalPresentation::layout() {
    if (!overlay_ || !root_ || !presented_)
        return;
    overlay_->setGeometry(root_->rect());
    QRect frame = overlay_->rect();
    if (Device::isPad() && style_ != Style::FullScreen) {
        const int width = style_ == Style::FormSheet ? FormSheetWidth : PageSheetWidth;
        const int height = style_ == Style::FormSheet ? FormSheetHeight : frame.height();
        // In a window of 1024 by 768 a form sheet keeps its 540 by 620 and lands at 242, 74 once
        // centred. In a window 500 wide it shrinks to 500.
        frame = QRect(0, 0, qMin(width, frame.width()), qMin(height, frame.height()));
        frame.moveCenter(overlay_->rect().center());
    }
    presented_->view()->setGeometry(frame);
}

bool ModalPresentation::eventFilter(QObject* watched, QEvent* event) {
    // The overlay is in no Qt layout, so nothing else would resize it with the root view. The
    // event is only watched and still reaches the root.
    if (watched == root_ && event->type() == QEvent::Resize)
        layout();
    return QObject::eventFilter(watched, event);
}
