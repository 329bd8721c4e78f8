#include "shell/popover/SimplePopupViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/MainWindow.h"
#include "platform/ui/ViewBorder.h"
#include "shell/controls/BButton.h"
#include "shell/popover/TrevaneTouchView.h"
#include "shell/theme/ThemeColors.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {
constexpr int kFadeMs = 200;
constexpr double kBorderWidth = 5;
} // namespace

SimplePopupViewController::SimplePopupViewController(ViewController* viewController, QSizeF contentSize,
                                                     QObject* parent)
    : SimplePopupViewController(viewController, contentSize, false, parent) {}

SimplePopupViewController::SimplePopupViewController(ViewController* viewController, QSizeF contentSize,
                                                     bool withBorder, QObject* parent)
    : OrietnationViewController(parent), contentSize_(contentSize), withBorder_(withBorder) {
    viewController_ = viewController;
    if (viewController && !viewController->parent())
        viewController->setParent(this);
    // Loads the view: the orientation observers start here.
    QWidget* root = view();
    root->setObjectName(QStringLiteral("simplePopup"));

    auto* touch = new TrevaneTouchView(root);
    touch->setGeometry(root->rect());
    touchView_ = touch;
    const QPointer<SimplePopupViewController> weak(this);
    touch->setTouchedOutsideBlock([weak] {
        if (weak && !weak->disableAutoClose_)
            weak->dismissPopoverAnimated(true);
    });

    const QRect frame(0, 0, static_cast<int>(contentSize.width()), static_cast<int>(contentSize.height()));
    auto* panel = new QWidget(touch);
    panel->setObjectName(QStringLiteral("simplePopupPanel"));
    panel->setGeometry(frame);
    auto* fill = new QVBoxLayout(panel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    contentView_ = panel;
    if (viewController) {
        QWidget* content = viewController->view();
        content->setGeometry(frame);
        fill->addWidget(content);
        content->show();
    }

    if (withBorder) {
        ViewBorder::addBorders(panel, Qt::TopEdge | Qt::BottomEdge | Qt::LeftEdge | Qt::RightEdge,
                               kBorderWidth, ThemeColors::toolbarColor());
        auto* shadow = new QGraphicsDropShadowEffect(panel);
        shadow->setColor(QColor::fromRgbF(0, 0, 0, 0.7f));
        shadow->setBlurRadius(5);
        shadow->setOffset(-3, 3);
        panel->setGraphicsEffect(shadow);
    }
}

SimplePopupViewController::~SimplePopupViewController() {
    removeObservers();
    // A content controller that others own keeps its view for its next showing.
    if (viewController_ && viewController_->parent() != this && viewController_->isViewLoaded() &&
        isViewLoaded() && view()->isAncestorOf(viewController_->view())) {
        viewController_->view()->hide();
        viewController_->view()->setParent(nullptr);
    }
}

void SimplePopupViewController::viewDidLoad() {
    OrietnationViewController::viewDidLoad();
    setupView();
    addDoneButton();
}

void SimplePopupViewController::viewDidAppear(bool animated) {
    OrietnationViewController::viewDidAppear(animated);
}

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
    QWidget* root = view();
    if (parentView_)
        parentView_->removeEventFilter(this);
    root->hide();
    root->setParent(nullptr);
    window_ = nullptr;
    parentView_ = nullptr;
    MainWindow* first = MainWindow::firstWindow();
    if (!first) {
        dismissPopoverAnimated(false);
        return;
    }
    window_ = first;
    parentView_ = first->rootView();
    shown_ = true;
    if (parentView_) {
        root->setParent(parentView_);
        root->show();
        root->raise();
        parentView_->installEventFilter(this);
    }
    if (viewController_)
        viewController_->viewDidAppear(true);
    setupView();
    opacityEffect()->setOpacity(0.0);
    fadeTo(1.0, {});
}

QGraphicsOpacityEffect* SimplePopupViewController::opacityEffect() {
    QWidget* root = view();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(root->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(root);
        effect->setOpacity(1.0);
        root->setGraphicsEffect(effect);
    }
    return effect;
}

void SimplePopupViewController::fadeTo(double opacity, std::function<void()> done) {
    QGraphicsOpacityEffect* effect = opacityEffect();
    if (fade_)
        fade_->stop();
    // Qt cannot draw the panel's shadow effect inside the fading view's effect: it waits for the end.
    if (contentView_ && contentView_->graphicsEffect())
        contentView_->graphicsEffect()->setEnabled(false);
    auto* animation = new QPropertyAnimation(effect, "opacity", this);
    animation->setDuration(kFadeMs);
    animation->setStartValue(effect->opacity());
    animation->setEndValue(opacity);
    fade_ = animation;
    const QPointer<SimplePopupViewController> self(this);
    connect(animation, &QPropertyAnimation::finished, this, [self, opacity, done] {
        if (!self)
            return;
        // A fully opaque view draws without the effect.
        if (opacity >= 1.0 && self->isViewLoaded()) {
            self->view()->setGraphicsEffect(nullptr);
            if (self->contentView_ && self->contentView_->graphicsEffect())
                self->contentView_->graphicsEffect()->setEnabled(true);
        }
        if (done)
            done();
        if (self)
            emit self->fadeFinished();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SimplePopupViewController::dismissPopoverAnimated(bool animated) {
    if (!animated || !isViewLoaded() || !view()->parentWidget()) {
        dismissPopover();
        return;
    }
    const QPointer<SimplePopupViewController> self(this);
    fadeTo(0.0, [self] {
        if (self)
            self->dismissPopover();
    });
}

void SimplePopupViewController::dismissPopover() {
    removeObservers();
    if (parentView_)
        parentView_->removeEventFilter(this);
    if (fade_)
        fade_->stop();
    if (move_)
        move_->stop();
    if (isViewLoaded()) {
        view()->hide();
        view()->setParent(nullptr);
    }
    shown_ = false;
    if (SimplePopoverControllerDelegate* told = delegate())
        told->SimplePopoverControllerDidDismissPopover(this);
    window_ = nullptr;
    parentView_ = nullptr;
}

// ---- layout ----

double SimplePopupViewController::parentWidth() const {
    return parentView_ ? parentView_->width() : 0;
}

double SimplePopupViewController::parentHeight() const {
    return parentView_ ? parentView_->height() : 0;
}

void SimplePopupViewController::setupView() {
    layout(false);
}

void SimplePopupViewController::layout(bool animated) {
    if (!touchView_ || !contentView_)
        return;
    const double W = parentWidth();
    const double H = parentHeight();
    QWidget* root = view();
    root->setGeometry(0, 0, static_cast<int>(W), static_cast<int>(H));
    touchView_->setGeometry(root->rect());

    const bool pad = DeviceHelper::isIPAD();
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
    if (move_)
        move_->stop();
    contentView_->setGeometry(after);
    if (animated && before != after && root->isVisible()) {
        auto* animation = new QPropertyAnimation(contentView_.data(), "geometry", this);
        animation->setDuration(kFadeMs);
        animation->setStartValue(before);
        animation->setEndValue(after);
        move_ = animation;
        contentView_->setGeometry(before);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
    contentView_->update();
    touchView_->update();
    root->update();
    addDoneButton();
}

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
    if (event->type() == QEvent::Resize) {
        // The popup sizes its own view; only the window's root view drives the layout.
        if (isViewLoaded() && watched == view())
            return false;
        if (watched == parentView_.data()) {
            const qint64 before = orientation;
            deviceOrientationDidChange();
            if (orientation == before)
                setupView();
            return false;
        }
    }
    return OrietnationViewController::eventFilter(watched, event);
}
