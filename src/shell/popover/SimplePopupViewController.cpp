/*
 * Builds a root view, a touch view that catches presses and a panel around the content once, in
 * the constructor, then leaves it to PopoverOverlay to put them in a window, fade them and take
 * them out. Presenting stores the origin and calls overlay_.show, which calls back into setupView
 * to place the panel; window resizes and orientation changes lead to the same layout. The Done
 * button, a press outside and an idiom change all end in dismissPopover, which stops observing,
 * removes the view and tells the delegate.
 */
#include "shell/popover/SimplePopupViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/MainWindow.h"
#include "platform/ui/ViewBorder.h"
#include "shell/controls/BButton.h"
#include "shell/popover/TrevaneTouchView.h"
#include "shell/theme/ThemeColors.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

namespace {
constexpr double kBorderWidth = 5;
} // namespace

SimplePopupViewController::SimplePopupViewController(ViewController* viewController, QSizeF contentSize,
                                                     QObject* parent)
    : SimplePopupViewController(viewController, contentSize, false, parent) {}

SimplePopupViewController::SimplePopupViewController(ViewController* viewController, QSizeF contentSize,
                                                     bool withBorder, QObject* parent)
    : OrietnationViewController(parent), overlay_{this, [this] { setupView(); },
                                                  [this] { emit fadeFinished(); }},
      contentSize_(contentSize), withBorder_(withBorder) {
    // Set before view() is called, because viewDidLoad runs inside that call and its addDoneButton
    // needs the content controller.
    viewController_ = viewController;
    if (viewController && !viewController->parent())
        viewController->setParent(this);
    // Loads the view: the orientation observers start here.
    QWidget* root = view();
    root->setObjectName(QStringLiteral("simplePopup"));

    TrevaneTouchView* touch = overlay_.makeTouchView([this] {
        if (!disableAutoClose_)
            dismissPopoverAnimated(true);
    });
    touchView_ = touch;

    const QRect frame(0, 0, static_cast<int>(contentSize.width()), static_cast<int>(contentSize.height()));
    auto* panel = new QWidget(touch);
    panel->setObjectName(QStringLiteral("simplePopupPanel"));
    panel->setGeometry(frame);
    auto* fill = new QVBoxLayout(panel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    contentView_ = panel;
    overlay_.setPanel(panel);
    overlay_.setIdiomChanged([this] { dismissPopover(); });
    if (viewController) {
        QWidget* content = viewController->view();
        content->setGeometry(frame);
        fill->addWidget(content);
        content->show();
    }

    if (withBorder) {
        ViewBorder::addBorders(panel, Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge,
                               kBorderWidth, ThemeColors::toolbarColor());
        // PopoverOverlay switches this effect off while the whole view fades and on again at full
        // opacity. The offset drops the shadow to the left and below.
        auto* shadow = new QGraphicsDropShadowEffect(panel);
        shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.7f));
        shadow->setBlurRadius(5);
        shadow->setOffset(-3, 3);
        panel->setGraphicsEffect(shadow);
    }
}

// Content that another object owns has its view taken out of the popup here; as a child widget it
// would otherwise be deleted along with the popup's view.
SimplePopupViewController::~SimplePopupViewController() {
    removeObservers();
    overlay_.releaseContent(viewController_);
}

// During construction the panel does not exist yet, so setupView returns without doing anything;
// the first real layout comes from overlay_.show.
void SimplePopupViewController::viewDidLoad() {
    OrietnationViewController::viewDidLoad();
    setupView();
    addDoneButton();
}

void SimplePopupViewController::viewDidAppear(bool animated) {
    OrietnationViewController::viewDidAppear(animated);
}

// A delegate that is also a QObject is tracked by a QPointer and reads as null once deleted. One
// that is not cannot be tracked, so it must be cleared with setDelegate before it goes.
SimplePopoverControllerDelegate* SimplePopupViewController::delegate() const {
    if (delegateIsObject_ && !delegateObject_)
        return nullptr;
    return delegate_;
}

void SimplePopupViewController::setDelegate(SimplePopoverControllerDelegate* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

// ---- presentation ----

void SimplePopupViewController::presentPopoverFromPoint(QPointF point) {
    origin_ = point;
    // Without a window show() returns false, and the delegate still hears of a dismissal although
    // nothing appeared.
    if (!overlay_.show(viewController_, 1.0))
        dismissPopoverAnimated(false);
}

void SimplePopupViewController::dismissPopoverAnimated(bool animated) {
    // A view without a parent widget is not on screen, so there is nothing to fade and the popup
    // goes at once.
    if (!animated || !isViewLoaded() || !view()->parentWidget()) {
        dismissPopover();
        return;
    }
    const QPointer<SimplePopupViewController> self(this);
    overlay_.fadeOut([self] {
        if (self)
            self->dismissPopover();
    });
}

// Nothing may follow overlay_.hide here, since the delegate may delete this popup while it is
// being told.
void SimplePopupViewController::dismissPopover() {
    removeObservers();
    overlay_.hide([this] {
        if (SimplePopoverControllerDelegate* told = delegate())
            told->SimplePopoverControllerDidDismissPopover(this);
    });
}

// ---- layout ----

double SimplePopupViewController::parentWidth() const {
    return overlay_.parentWidth();
}

double SimplePopupViewController::parentHeight() const {
    return overlay_.parentHeight();
}

void SimplePopupViewController::setupView() {
    layout(false);
}

void SimplePopupViewController::layout(bool animated) {
    if (!touchView_ || !contentView_)
        return;
    overlay_.fillParent(touchView_);
    const double W = parentWidth();
    const double H = parentHeight();

    const bool pad = DeviceHelper::isIPAD();
    // The limits apply to local copies, so contentSize_ keeps the wanted size for a larger window
    // later. On a pad with an 800 x 600 parent, 300 x 700 content becomes 300 x 540 and, centred,
    // stands at (250, 30).
    double h = contentSize_.height();
    if (h > H)
        h = pad ? H - 60 : H;
    double w = contentSize_.width();
    if (w > W)
        w = pad ? W - 20 : W;
    double x = origin_.x();
    double y = origin_.y();
    if (origin_.x() == 0 && origin_.y() == 0) {
        x = W / 2 - w / 2;
        y = H / 2 - h / 2;
    }
    if (x + w > W)
        x = W - w;

    const QRect before = contentView_->geometry();
    const QRect after = QRectF(x, y, w, h).toRect();
    // A move still running would overwrite the frame set on the next line.
    overlay_.stopMove();
    contentView_->setGeometry(after);
    overlay_.animateMove(before, after, animated);
    contentView_->update();
    touchView_->update();
    view()->update();
    addDoneButton();
}

// Makes a new button on each call, and layout calls it every time. Its click closes the popup at
// once, without the fade that a press outside gets.
void SimplePopupViewController::addDoneButton() {
    if (!viewController_)
        return;
    auto* done = new BButton(LocalizedStrings::getLocalizedString(QStringLiteral("Done")));
    done->setObjectName(QStringLiteral("popupDoneButton"));
    done->setAccessibleName(done->text());
    const QPointer<SimplePopupViewController> self(this);
    connect(done, &BButton::clicked, this, [self] {
        if (self)
            self->dismissPopover();
    });
    viewController_->setRightBarButtonItem(done);
}

void SimplePopupViewController::orientationChanged() {
    OrietnationViewController::orientationChanged();
    layout(true);
}

bool SimplePopupViewController::eventFilter(QObject* watched, QEvent* event) {
    // A handled resize still returns false, so the watched widget receives its own event too; true
    // would swallow it.
    if (overlay_.handleResize(watched, event))
        return false;
    return OrietnationViewController::eventFilter(watched, event);
}
