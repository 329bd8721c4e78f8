#pragma once

#include "shell/controllers/OrietnationViewController.h"
#include "shell/popover/PopoverOverlay.h"
#include "shell/popover/SimplePopoverControllerDelegate.h"

#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include "platform/MainWindow.h"
#include "shell/popover/TrevaneTouchView.h"

// Shows another controller's view as a plain floating panel over the whole window, at a top-left point or
// centred, optionally with a thick border in the bar colour and a shadow. No arrow, title or Close
// button: a press outside the panel closes it unless auto-close is off. Not modal: its full-screen view
// goes into the first window's root view and leaves it again on dismissal.
class SimplePopupViewController : public OrietnationViewController {
    Q_OBJECT
public:
    // The popup takes the content controller when nothing else owns it (no QObject parent).
    SimplePopupViewController(ViewController* viewController, QSizeF contentSize, bool withBorder,
                              QObject* parent = nullptr);
    SimplePopupViewController(ViewController* viewController, QSizeF contentSize, QObject* parent = nullptr);
    ~SimplePopupViewController() override;

    ViewController* viewController() const { return viewController_.data(); }
    // The panel holding the content controller's view.
    QWidget* contentView() const { return contentView_.data(); }
    TrevaneTouchView* touchView() const { return touchView_.data(); }
    void setTouchView(TrevaneTouchView* touchView) { touchView_ = touchView; }
    MainWindow* window() const { return overlay_.window(); }
    QWidget* parentView() const { return overlay_.parentView(); }
    QPointF origin() const { return origin_; }
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(QSizeF size) { contentSize_ = size; }
    bool disableAutoClose() const { return disableAutoClose_; }
    void setDisableAutoClose(bool disable) { disableAutoClose_ = disable; }
    SimplePopoverControllerDelegate* delegate() const;
    void setDelegate(SimplePopoverControllerDelegate* delegate);
    bool withBorder() const { return withBorder_; }
    // True from presentation until dismissal.
    bool isShown() const { return overlay_.isShown(); }

    // (0, 0) centres the panel.
    void presentPopoverFromPoint(QPointF point);
    void dismissPopoverAnimated(bool animated);
    // Removes the popup at once and tells the delegate.
    void dismissPopover();

    void setupView();
    // A Done item on the content controller's navigation item, which closes the popup.
    void addDoneButton();
    double parentWidth() const;
    double parentHeight() const;

    void orientationChanged() override;
    void viewDidAppear(bool animated) override;

signals:
    // The fade in or out has ended.
    void fadeFinished();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layout(bool animated);

    PopoverOverlay overlay_;
    QPointer<QWidget> contentView_;
    QPointF origin_;
    QPointer<ViewController> viewController_;
    bool disableAutoClose_ = false;
    QPointer<TrevaneTouchView> touchView_;
    SimplePopoverControllerDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    QSizeF contentSize_;
    bool withBorder_ = false;
};
