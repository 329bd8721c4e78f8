// Popovers and simple popups of a screen: at most one of each is remembered, and a new popover closes
// both first.
#include "shell/controllers/BaseViewController.h"

#include "platform/MainWindow.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/popover/TrevanePopoverController.h"

void BaseViewController::showPopupController(ViewController* content, QSizeF contentSize,
                                             quint32 arrowDirection, QWidget* fromView, bool doneButton,
                                             int tint, bool border) {
    dismissPopup();
    auto* popover = new TrevanePopoverController(content, this, doneButton, this);
    // Remembered before it is presented, so a dismissal reported from then on is matched with it.
    popupController = popover;
    popover->setBorder(border);
    popover->setContentSize(contentSize);
    popover->setArrowDirection(arrowDirection);
    popover->setTint(tint);
    popover->setDelegate(this);
    if (fromView)
        popover->presentPopoverFromView(fromView);
    else
        popover->presentPopoverFromPoint(popoverPointWithoutAnchor());
}

void BaseViewController::showPopupController(ViewController* content, QSizeF contentSize,
                                             quint32 arrowDirection, QWidget* fromView, bool doneButton,
                                             int tint) {
    showPopupController(content, contentSize, arrowDirection, fromView, doneButton, tint, true);
}

void BaseViewController::showPopupController(ViewController* content, QSizeF contentSize,
                                             quint32 arrowDirection, QWidget* fromView, bool doneButton) {
    showPopupController(content, contentSize, arrowDirection, fromView, doneButton, DefaultPopoverTint, true);
}

// Only the x of the centre is used; y is fixed at 20. A view 400 wide whose left edge lies at 300
// in the root view gives (500, 20).
QPointF BaseViewController::popoverPointWithoutAnchor() {
    QWidget* own = view();
    QPointF centre = QRectF(own->geometry()).center();
    // The popover places itself in the window's root view; a screen inside a popup is elsewhere.
    if (MainWindow* window = MainWindow::firstWindow()) {
        // pos() is relative to the parent, so the mapping starts from the parent. mapTo needs root
        // to be an ancestor, which the test ensures; otherwise the centre in the parent's
        // coordinates stands.
        QWidget* root = window->rootView();
        if (root && own->parentWidget() && root->isAncestorOf(own))
            centre = QPointF(own->parentWidget()->mapTo(root, own->pos())) +
                     QPointF(own->width() / 2.0, own->height() / 2.0);
    }
    return QPointF(centre.x(), 20);
}

void BaseViewController::showSimplePopupcontroller(ViewController* content, QSizeF contentSize, QPointF point,
                                                   bool withBorder) {
    // The remembered popup is replaced, not closed.
    auto* popup = new SimplePopupViewController(content, contentSize, withBorder, this);
    // A popup shown earlier is no longer reached by dismissPopup, but it keeps this screen as its
    // delegate and is released once it reports its dismissal.
    simplepopupController = popup;
    popup->setDelegate(this);
    popup->presentPopoverFromPoint(point);
}

void BaseViewController::dismissPopup() {
    if (TrevanePopoverController* popover = popupController.data()) {
        // Cleared before the dismissal, so a callback arriving during it finds nothing remembered,
        // and a popover presented from there is not forgotten afterwards.
        popupController.clear();
        popover->dismissPopoverAnimated(true);
    }
    if (SimplePopupViewController* popup = simplepopupController.data()) {
        simplepopupController.clear();
        popup->dismissPopoverAnimated(true);
    }
}

// A dismissed popover or popup is not shown again: the screen releases the ones it made.
void BaseViewController::popoverControllerDidDismissPopover(TrevanePopoverController* popover) {
    // If popover A reports its dismissal when B is already remembered, B stays in place and only A
    // is released.
    if (popupController == popover)
        popupController.clear();
    // Deletion is deferred because the popover may still be running the code that made this call.
    // The parent test leaves alone a popover owned by another object.
    if (popover && popover->parent() == this)
        popover->deleteLater();
}

void BaseViewController::SimplePopoverControllerDidDismissPopover(SimplePopupViewController* popup) {
    if (simplepopupController == popup)
        simplepopupController.clear();
    if (popup && popup->parent() == this)
        popup->deleteLater();
}
