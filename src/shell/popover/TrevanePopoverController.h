#pragma once

#include "shell/controllers/OrietnationViewController.h"
#include "shell/popover/PopoverOverlay.h"
#include "shell/popover/TrevanePopoverControllerDelegate.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <functional>

#include "platform/MainWindow.h"
#include "shell/controls/BButton.h"
#include "shell/popover/TrevanePopoverView.h"
#include "shell/popover/TrevaneTouchView.h"

// Shows another controller's view in a floating panel over the whole window, beside an anchor view or
// point, with an optional title band, Close button and arrow. Not modal: its full-screen view goes into
// the first window's root view and leaves it again on dismissal. A press outside the panel closes it
// unless it has a Close button.
class TrevanePopoverController : public OrietnationViewController {
    Q_OBJECT
public:
    // Arrow directions: requested (any combination) and drawn (one of them, or none).
    static constexpr quint32 ArrowUp = 1;
    static constexpr quint32 ArrowDown = 2;
    static constexpr quint32 ArrowLeft = 4;
    static constexpr quint32 ArrowRight = 8;
    static constexpr quint32 ArrowAny = 15;
    static constexpr quint32 ArrowNone = 16;
    // Posted with the popover each time one is shown.
    static inline const QString NewPopoverPresentedNotification =
        QStringLiteral("TrevaneNewPopoverPresented");

    // The popover takes the content controller when nothing else owns it (no QObject parent).
    TrevanePopoverController(ViewController* viewController, TrevanePopoverControllerDelegate* delegate,
                             bool doneButton, QObject* parent = nullptr);
    TrevanePopoverController(ViewController* viewController, bool doneButton, QObject* parent = nullptr);
    ~TrevanePopoverController() override;

    TrevaneTouchView* touchView() const { return touchView_.data(); }
    TrevanePopoverView* contentView() const { return contentView_.data(); }
    ViewController* viewController() const { return viewController_.data(); }
    // Gives the content up: its view leaves the panel, the popover no longer owns it, and the caller
    // shows it elsewhere. The popover is left empty, to be dismissed.
    ViewController* takeViewController();
    // The window and root view while shown; null otherwise.
    MainWindow* window() const { return overlay_.window(); }
    QWidget* parentView() const { return overlay_.parentView(); }
    // The anchor of the last presentPopoverFromView.
    QWidget* fromView() const { return fromView_.data(); }
    // The Close button; null without one.
    BButton* closeButton() const { return closeButton_.data(); }

    bool doneButton() const { return doneButton_; }
    bool border() const { return border_; }
    void setBorder(bool border);
    TrevanePopoverControllerDelegate* delegate() const;
    void setDelegate(TrevanePopoverControllerDelegate* delegate);
    quint32 arrowDirection() const { return arrowDirection_; }
    void setArrowDirection(quint32 direction) { arrowDirection_ = direction; }
    double alpha() const { return alpha_; }
    // Also sets the view's opacity at once.
    void setAlpha(double alpha);
    QSizeF contentSize() const { return contentSize_; }
    void setContentSize(QSizeF size) { contentSize_ = size; }
    QPointF origin() const { return origin_; }

    // The panel's tint, corner radius and title.
    int tint() const;
    void setTint(int tint);
    double radius() const;
    void setRadius(double radius);
    QString title() const;
    void setTitle(const QString& title);

    void presentPopoverFromView(QWidget* view);
    void presentPopoverFromPoint(QPointF point);
    void dismissPopoverAnimated(bool animated, std::function<void()> completion = {});
    // Removes the popover at once and tells the delegate.
    void dismissPopover();
    // True from presentation until dismissal.
    bool isShown() const { return overlay_.isShown(); }

    // Lays the popover out again against the parent's current size.
    void setupView();
    // Places the panel beside the anchor (or origin): sets the drawn direction, the frame, origin and the
    // arrow's target; returns the frame.
    QRectF bestArrowDirectionAndFrameFromView(QWidget* view);
    QPointF originFromView(QWidget* view) const;
    double parentWidth() const;
    double parentHeight() const;
    void setShadowsHidden(bool hidden);
    bool shadowsHidden() const { return shadowsHidden_; }

    void buttonDoneClicked();
    void willPresentNewPopover(QObject* popover);

    void addObservers() override;
    void removeObservers() override;
    void orientationChanged() override;
    bool shouldAutorotateToInterfaceOrientation(qint64 orientation) const {
        (void)orientation;
        return true;
    }

signals:
    // The fade in or out has ended.
    void fadeFinished();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layout(bool animated);
    // Goes as the user would take it: by its Close button when it has one.
    void leave();

    PopoverOverlay overlay_;
    QPointer<TrevaneTouchView> touchView_;
    QPointer<TrevanePopoverView> contentView_;
    QPointer<ViewController> viewController_;
    QPointer<QWidget> fromView_;
    QPointer<BButton> closeButton_;
    bool shadowsHidden_ = false;
    QColor shadowColor_;
    bool doneButton_ = false;
    bool border_ = true;
    TrevanePopoverControllerDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
    quint32 arrowDirection_ = ArrowAny;
    double alpha_ = 1.0;
    QSizeF contentSize_{200, 300};
    QPointF origin_;
    bool notified_ = false;
};
