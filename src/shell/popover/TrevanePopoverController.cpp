/*
 * Presents another controller's view in an arrowed panel beside an anchor view or a point. The
 * constructor builds the root view, touch view, panel and optional Close button; presenting
 * records the anchor and has PopoverOverlay insert the view, which calls back into setupView
 * before the fade in. Layout goes through bestArrowDirectionAndFrameFromView, which picks a side,
 * fits the frame to the window and updates both the panel and origin_. An animated close fades out
 * first and then reaches dismissPopover, which drops the observers and tells the delegate. A
 * notification posted at presentation lets the delegates of other popovers react to the new one.
 */
#include "shell/popover/TrevanePopoverController.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/MainWindow.h"
#include "platform/NotificationCenter.h"
#include "platform/StatusBarState.h"
#include "shell/controls/BButton.h"
#include "shell/popover/TrevanePopoverView.h"
#include "shell/popover/TrevaneTouchView.h"
#include "shell/theme/ThemeColors.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <algorithm>
#include <cmath>

TrevanePopoverController::TrevanePopoverController(ViewController* viewController, bool doneButton,
                                                   QObject* parent)
    : TrevanePopoverController(viewController, nullptr, doneButton, parent) {}

TrevanePopoverController::TrevanePopoverController(ViewController* viewController,
                                                   TrevanePopoverControllerDelegate* delegate,
                                                   bool doneButton, QObject* parent)
    : OrietnationViewController(parent), overlay_{this, [this] { setupView(); },
                                                  [this] { emit fadeFinished(); }},
      doneButton_(doneButton) {
    setDelegate(delegate);
    // Loads the view: the orientation and notification observers start here.
    setAlpha(1.0);
    arrowDirection_ = ArrowAny;
    QWidget* root = view();
    root->setObjectName(QStringLiteral("popover"));
    border_ = true;

    TrevaneTouchView* touch = overlay_.makeTouchView([this] {
        // With a Close button only the button closes the popover.
        if (!doneButton_)
            dismissPopoverAnimated(true);
    });
    touchView_ = touch;
    // Escape leaves as a desktop dialog does: a form's popover goes as its Close button takes it, so a
    // keyboard user is not held in it, while a press outside still leaves the form open.
    touch->setEscapeBlock([this] { leave(); });

    // Layout computes the frame from contentSize_, so the rectangle given to the panel here only
    // holds until the first layout.
    contentSize_ = QSizeF(200, 300);
    auto* panel = new TrevanePopoverView(QRect(0, 0, 200, 300), touch);
    contentView_ = panel;
    overlay_.setPanel(panel);
    // The delegate has the first say: true from popoverControllerIdiomChanged means it has dealt
    // with the change and the popover stays. On false, or with no delegate, the popover leaves.
    overlay_.setIdiomChanged([this] {
        TrevanePopoverControllerDelegate* told = this->delegate();
        if (!told || !told->popoverControllerIdiomChanged(this))
            leave();
    });
    viewController_ = viewController;
    // Content without a QObject parent is adopted and deleted with the popover; content that
    // already has a parent stays with that owner.
    if (viewController && !viewController->parent())
        viewController->setParent(this);
    // The Close button comes first in the Tab order, as it stands first on the panel; it stays above the
    // content.
    if (doneButton) {
        const QString close = LocalizedStrings::Close();
        // The width is the title's advance plus 10, rounded up so that the cast to int does not
        // shave off a fraction: 31.2 gives 42.
        const double w = QFontMetricsF(ThemeColors::buttonTitleFont()).horizontalAdvance(close);
        auto* button = new BButton(close, panel);
        button->setObjectName(QStringLiteral("popoverCloseButton"));
        button->setAccessibleName(close);
        button->setGeometry(10, 7, static_cast<int>(std::ceil(w + 10)), 25);
        connect(button, &BButton::clicked, this, &TrevanePopoverController::buttonDoneClicked);
        closeButton_ = button;
    }
    if (viewController)
        panel->addContentView(viewController->view());
    if (closeButton_)
        closeButton_->raise();
    panel->setTitle(viewController ? viewController->title() : QString());
    panel->setParentController(viewController);
    panel->setRadius(10);

    if (viewController) {
        // Keeps the panel's title in step with the content for as long as the popover holds it;
        // takeViewController cuts this connection.
        connect(viewController, &ViewController::titleChanged, this, [this](const QString& title) {
            if (!contentView_)
                return;
            contentView_->setTitle(title);
            // A title that comes or goes moves the content too.
            contentView_->setupViews();
            contentView_->update();
        });
    }
}

// Called from a destructor, removeObservers resolves to this class's version. The content view of
// another owner must then leave the panel, or it would be deleted with it as a child widget.
TrevanePopoverController::~TrevanePopoverController() {
    removeObservers();
    overlay_.releaseContent(viewController_);
}

void TrevanePopoverController::viewDidLoad() {
    OrietnationViewController::viewDidLoad();
    // The view loads inside the constructor, before the panel exists.
    if (!contentView_)
        return;
    contentView_->setArrowDirection(TrevanePopoverView::Up);
    if (viewController_)
        contentView_->addContentView(viewController_->view());
    setupView();
}

// A QObject delegate reads as null after its deletion, thanks to the QPointer set in setDelegate.
// A delegate of another kind is returned as stored, so it has to outlive the popover or be
// cleared.
TrevanePopoverControllerDelegate* TrevanePopoverController::delegate() const {
    if (delegateIsObject_ && !delegateObject_)
        return nullptr;
    return delegate_;
}

void TrevanePopoverController::setDelegate(TrevanePopoverControllerDelegate* delegate) {
    delegate_ = delegate;
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

// The value is also kept as the opacity that the next presentation fades in to.
void TrevanePopoverController::setAlpha(double alpha) {
    alpha_ = alpha;
    QWidget* root = view();
    // A running fade would go on writing its own opacity over the new one, so it stops first.
    overlay_.stopFade();
    if (alpha >= 1.0) {
        // Qt deletes the old effect when null is set; opacityEffect() creates a new one when a
        // fade or a lower alpha needs it.
        root->setGraphicsEffect(nullptr);
        return;
    }
    overlay_.opacityEffect()->setOpacity(alpha);
}

void TrevanePopoverController::setBorder(bool border) {
    border_ = border;
    if (contentView_) {
        contentView_->setBorder(border);
        contentView_->update();
    }
}

// Tint and radius are stored in the panel alone: without a panel, reading gives 0 and setting has
// no effect.
int TrevanePopoverController::tint() const {
    return contentView_ ? contentView_->tint() : 0;
}

void TrevanePopoverController::setTint(int tint) {
    if (!contentView_)
        return;
    contentView_->setTint(tint);
    contentView_->update();
}

double TrevanePopoverController::radius() const {
    return contentView_ ? contentView_->radius() : 0;
}

void TrevanePopoverController::setRadius(double radius) {
    if (!contentView_)
        return;
    contentView_->setRadius(radius);
    contentView_->update();
}

QString TrevanePopoverController::title() const {
    return contentView_ ? contentView_->title() : QString();
}

void TrevanePopoverController::setTitle(const QString& title) {
    ViewController::setTitle(title);
    if (!contentView_)
        return;
    contentView_->setTitle(title);
    contentView_->update();
}

// ---- presentation ----

void TrevanePopoverController::presentPopoverFromView(QWidget* anchor) {
    // Layout prefers this anchor to the point passed on below, and measures it again each time, so
    // the panel follows an anchor that has moved by the next layout.
    fromView_ = anchor;
    presentPopoverFromPoint(originFromView(anchor));
}

void TrevanePopoverController::presentPopoverFromPoint(QPointF point) {
    origin_ = point;
    // A popover without a border clears the title of the content controller itself, not just the
    // panel's copy, so an owner that shows the content elsewhere later has to set it again.
    if (!border_ && viewController_)
        viewController_->setTitle(QString());
    if (!overlay_.show(viewController_, alpha_))
        dismissPopoverAnimated(false);
    NotificationCenter::defaultCenter().postNotificationName(NewPopoverPresentedNotification, this);
}

// Once a fade out has been started here, completion runs after dismissPopover, and it runs even if
// the popover was deleted in the meantime, because the callback holds its own copy and checks self
// only for the dismissal.
void TrevanePopoverController::dismissPopoverAnimated(bool animated, std::function<void()> completion) {
    if (!animated || !isViewLoaded() || !view()->parentWidget()) {
        dismissPopover();
        if (completion)
            completion();
        return;
    }
    // Already fading out: this completion runs when that fade ends, as the first one does.
    if (QPropertyAnimation* fading = overlay_.runningFadeOut()) {
        // Qt calls slots in the order they were connected, so this one comes after the fade's own
        // callback, which has dismissed the popover by then.
        if (completion)
            connect(fading, &QPropertyAnimation::finished, this, completion);
        return;
    }
    const QPointer<TrevanePopoverController> self(this);
    overlay_.fadeOut([self, completion] {
        if (self)
            self->dismissPopover();
        if (completion)
            completion();
    });
}

// The observers go first, so a popover on its way out no longer hears of new ones. The delegate
// may delete this object inside hide, so nothing may be added after that call.
void TrevanePopoverController::dismissPopover() {
    removeObservers();
    overlay_.hide([this] {
        if (TrevanePopoverControllerDelegate* told = delegate())
            told->popoverControllerDidDismissPopover(this);
    });
}

// ---- layout ----

double TrevanePopoverController::parentWidth() const {
    return overlay_.parentWidth();
}

double TrevanePopoverController::parentHeight() const {
    return overlay_.parentHeight();
}

void TrevanePopoverController::setupView() {
    layout(false);
}

void TrevanePopoverController::layout(bool animated) {
    if (!touchView_ || !contentView_)
        return;
    overlay_.fillParent(touchView_);
    // Read before the new frame is computed, because that call moves the panel itself; animateMove
    // then sets it back to this rectangle and lets it glide to the new one.
    const QRect before = contentView_->geometry();
    overlay_.stopMove();
    const QRect after = bestArrowDirectionAndFrameFromView(fromView_).toRect();
    overlay_.animateMove(before, after, animated);
    contentView_->update();
    touchView_->update();
}

// Gives the middle of the anchor's edge that faces the panel, by the direction the panel last drew
// rather than the one asked for. The result is in the coordinates of the anchor's parent: an
// anchor at (100, 50) of 40 x 20 gives (120, 70) for an arrow up.
QPointF TrevanePopoverController::originFromView(QWidget* anchor) const {
    if (!anchor || !contentView_)
        return QPointF(0, 0);
    const QRectF f = QRectF(anchor->geometry());
    switch (contentView_->arrowDirection()) {
    case ArrowUp:
    case ArrowNone:
        return QPointF(f.x() + f.width() / 2, f.y() + f.height());
    case ArrowDown:
        return QPointF(f.x() + f.width() / 2, f.y());
    case ArrowLeft:
        return QPointF(f.x() + f.width(), f.y() + f.height() / 2);
    case ArrowRight:
        return QPointF(f.x(), f.y() + f.height() / 2);
    default:
        return QPointF(0, 0);
    }
}

// Not a plain query: it also sets the panel's arrow, geometry and relative origin, and replaces
// origin_. Example with ArrowAny, a 1000 x 700 parent, 200 x 300 content and a 40 x 40 anchor at
// (900, 100): the room is 100 above, 560 below, 900 left and 60 right, so the panel goes to the
// left with an arrow to the right, at x 700 and y -30. Cutting the top gives y 0 and height 270,
// and a visible status bar moves y to 20.
QRectF TrevanePopoverController::bestArrowDirectionAndFrameFromView(QWidget* anchor) {
    const double W = parentWidth();
    const double H = parentHeight();
    double cw = contentSize_.width();
    double ch = contentSize_.height();

    // A point counts as an anchor of zero size, so the formulas below serve both cases.
    QRectF a(origin_, QSizeF(0, 0));
    if (anchor && isViewLoaded()) {
        // Going through global coordinates lets the anchor sit anywhere in the widget tree, not
        // just directly under the same parent.
        const QPoint topLeft = view()->mapFromGlobal(anchor->mapToGlobal(QPoint(0, 0)));
        a = QRectF(QPointF(topLeft), QSizeF(anchor->size()));
    }
    const double ax = a.x(), ay = a.y(), aw = a.width(), ah = a.height();
    const double above = ay;
    const double below = H - (ay + ah);
    const double left = ax;
    const double right = W - (ax + aw);
    const double vMax = std::max(above, below);
    const double hMax = std::max(left, right);

    bool vertical = false;
    quint32 drawn = 0;
    quint32 side = 0; // the side the panel takes; for no arrow, the one it would have had
    // ArrowDown, ArrowLeft and ArrowRight fix the side. ArrowUp and ArrowNone fix only the axis
    // and take the roomier of above and below, with a tie going above. ArrowAny first picks the
    // axis with the largest single gap, and a tie goes to the vertical one.
    switch (arrowDirection_) {
    case ArrowDown:
        vertical = true;
        drawn = side = ArrowDown;
        break;
    case ArrowUp:
    case 19:
        vertical = true;
        drawn = side = above >= below ? ArrowDown : ArrowUp;
        break;
    case ArrowNone:
        vertical = true;
        side = above >= below ? ArrowDown : ArrowUp;
        drawn = ArrowNone;
        break;
    case ArrowLeft:
        drawn = side = ArrowLeft;
        break;
    case ArrowRight:
        drawn = side = ArrowRight;
        break;
    case ArrowAny:
        vertical = vMax >= hMax;
        if (vertical)
            drawn = side = above >= below ? ArrowDown : ArrowUp;
        else
            drawn = side = left >= right ? ArrowRight : ArrowLeft;
        break;
    default:
        drawn = side = left >= right ? ArrowRight : ArrowLeft;
        break;
    }
    Q_UNUSED(vertical);

    double x = 0;
    double y = 0;
    // The arrow points at the anchor, so the panel lies on the opposite side: touching the
    // anchor's edge on one axis and centred on it along the other.
    switch (side) {
    case ArrowDown: // panel above the anchor
        x = ax + aw / 2 - cw / 2;
        y = ay - ch;
        break;
    case ArrowUp: // panel below
        x = ax + aw / 2 - cw / 2;
        y = ay + ah;
        break;
    case ArrowLeft: // panel to the right
        x = ax + aw;
        y = ay + ah / 2 - ch / 2;
        break;
    default: // panel to the left
        x = ax - cw;
        y = ay + ah / 2 - ch / 2;
        break;
    }

    // A panel wider than the window starts at its left edge and is cut to it, so the Close button in
    // the panel's top-left corner stays reachable.
    if (x + cw > W)
        x = std::max(W - cw, 0.0);
    else
        x = std::max(x, 0.0);
    // Cuts the part above the window off the height instead of pushing the panel down, so the
    // bottom edge stays where it was: y -50 with height 300 becomes y 0 with height 250.
    if (y < 0) {
        ch = ch + y;
        y = 0;
    }
    // Still true only for a panel wider than the window, which by now starts at 0: with W 320 and
    // cw 400 the width becomes 320.
    if (x + cw > W)
        cw = W - x;
    if (y + ch > H)
        ch = H - y;
    // Makes room for a visible status bar: y 0 becomes 20 and y 20 becomes 40, while 21 stays.
    if (y <= 20 && !StatusBarState::shared().isHidden())
        y = y + 20;

    const QRectF frame(x, y, cw, ch);
    if (contentView_) {
        contentView_->setArrowDirection(drawn);
        contentView_->setGeometry(frame.toRect());
        // Setting the frame lays the panel out, even when its size stays.
        contentView_->setupViews();
    }
    // For a point the size is zero and origin_ keeps its value, so repeated layouts do not drift.
    // For an anchor view it becomes the centre, which a later layout without an anchor would use.
    origin_ = QPointF(ax + aw / 2, ay + ah / 2);
    // The panel gets the anchor's centre in its own coordinates: a centre of (400, 100) with the
    // frame at (300, 120) gives (100, -20).
    if (contentView_)
        contentView_->setRelativeOrigin(origin_ - frame.topLeft());
    return frame;
}

void TrevanePopoverController::setShadowsHidden(bool hidden) {
    // Without the check for an unchanged state, hiding twice would save the transparent colour as
    // the one to restore.
    if (!contentView_ || hidden == shadowsHidden_)
        return;
    shadowsHidden_ = hidden;
    QGraphicsDropShadowEffect* shadow = contentView_->shadow();
    if (hidden) {
        shadowColor_ = shadow->color();
        shadow->setBlurRadius(0);
        shadow->setOffset(0, 0);
        shadow->setColor(Qt::transparent);
    } else {
        shadow->setBlurRadius(5);
        shadow->setOffset(-3, 3);
        // No saved colour is left if removeObservers ran while the shadow was hidden, so black at
        // 0.7 takes its place.
        shadow->setColor(shadowColor_.isValid() ? shadowColor_ : QColor::fromRgbF(0, 0, 0, 0.7f));
        shadowColor_ = QColor();
    }
}

// Hands the content over for use elsewhere and returns null when there is none, as on a second
// call. Clearing viewController_ also keeps the destructor from touching content that has moved
// on.
ViewController* TrevanePopoverController::takeViewController() {
    ViewController* content = viewController_.data();
    viewController_.clear();
    if (!content)
        return nullptr;
    disconnect(content, nullptr, this, nullptr);
    if (contentView_) {
        contentView_->setParentController(nullptr);
        contentView_->addContentView(nullptr);
    }
    // Only the popover's own claim is given up, after which the caller has to own or delete the
    // content; a different parent keeps it.
    if (content->parent() == this)
        content->setParent(nullptr);
    if (content->isViewLoaded()) {
        content->view()->hide();
        // Leaves the panel's widget tree, so that deleting the popover does not delete the view of
        // content that lives on.
        content->view()->setParent(nullptr);
    }
    return content;
}

// ---- actions and observation ----

void TrevanePopoverController::leave() {
    if (doneButton_)
        buttonDoneClicked();
    else
        dismissPopoverAnimated(true);
}

// The delegate hears closebuttonClicked before the fade starts and
// popoverControllerDidDismissPopover after it has ended.
void TrevanePopoverController::buttonDoneClicked() {
    if (TrevanePopoverControllerDelegate* told = delegate())
        told->closebuttonClicked(this);
    dismissPopoverAnimated(true);
}

void TrevanePopoverController::willPresentNewPopover(QObject* popover) {
    auto* presented = qobject_cast<TrevanePopoverController*>(popover);
    // The cast gives null for a sender that is not a popover, and this popover also has to skip
    // the notification it posted itself.
    if (!presented || presented == this)
        return;
    if (TrevanePopoverControllerDelegate* told = delegate())
        told->presentedNewPopoverController(presented, this);
}

void TrevanePopoverController::addObservers() {
    OrietnationViewController::addObservers();
    // Keeps a repeated call from registering a second observer, which could tell the delegate
    // twice about one popover.
    if (notified_)
        return;
    notified_ = true;
    NotificationCenter::defaultCenter().addObserver(
        this, NewPopoverPresentedNotification, [this](QObject* popover) { willPresentNewPopover(popover); });
}

void TrevanePopoverController::removeObservers() {
    OrietnationViewController::removeObservers();
    NotificationCenter::defaultCenter().removeObserver(this);
    shadowColor_ = QColor();
}

void TrevanePopoverController::orientationChanged() {
    OrietnationViewController::orientationChanged();
    // The panel glides to its new frame here, while setupView, used for showing and for plain
    // resizes, places it at once.
    layout(true);
}

bool TrevanePopoverController::eventFilter(QObject* watched, QEvent* event) {
    // Returning false after a handled resize lets the watched widget process the event as well.
    if (overlay_.handleResize(watched, event))
        return false;
    return OrietnationViewController::eventFilter(watched, event);
}
