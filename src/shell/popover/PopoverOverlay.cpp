#include "shell/popover/PopoverOverlay.h"

#include "platform/MainWindow.h"
#include "platform/ui/OverlayFocus.h"
#include "shell/controllers/OrietnationViewController.h"
#include "shell/popover/TrevaneTouchView.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QPointer>

namespace {
constexpr int kOverlayAnimationMs = 200;
} // namespace

PopoverOverlay::PopoverOverlay(OrietnationViewController* owner, std::function<void()> relayout,
                               std::function<void()> fadeFinished)
    : owner_(owner), relayout_(std::move(relayout)), fadeFinished_(std::move(fadeFinished)) {}

TrevaneTouchView* PopoverOverlay::makeTouchView(std::function<void()> pressedOutside) {
    QWidget* root = owner_->view();
    auto* touch = new TrevaneTouchView(root);
    touch->setGeometry(root->rect());
    const QPointer<OrietnationViewController> weak(owner_);
    touch->setTouchedOutsideBlock([weak, pressedOutside] {
        if (weak)
            pressedOutside();
    });
    return touch;
}

double PopoverOverlay::parentWidth() const {
    return parentView_ ? parentView_->width() : 0;
}

double PopoverOverlay::parentHeight() const {
    return parentView_ ? parentView_->height() : 0;
}

bool PopoverOverlay::show(ViewController* content, double opacity) {
    // The content may take the keyboard as it appears; the control that had it gets it back after.
    const QPointer<QWidget> before = QApplication::focusWidget();
    QWidget* root = owner_->view();
    OverlayFocus::release(root);
    // A fade out that a new showing cut short left the view without input.
    root->setEnabled(true);
    if (parentView_)
        parentView_->removeEventFilter(owner_);
    root->hide();
    root->setParent(nullptr);
    window_ = nullptr;
    parentView_ = nullptr;
    MainWindow* first = MainWindow::firstWindow();
    if (!first)
        return false;
    window_ = first;
    parentView_ = first->rootView();
    shown_ = true;
    shownIdiom_ = Device::idiom();
    if (parentView_) {
        root->setParent(parentView_);
        root->show();
        root->raise();
        // The view follows the window's size, whatever else the controller observes.
        parentView_->installEventFilter(owner_);
    }
    if (content)
        content->viewDidAppear(true);
    relayout_();
    // The keyboard stays in the popover while it shows: the screen behind takes neither Tab nor focus.
    if (parentView_)
        OverlayFocus::hold(root, before.data());
    opacityEffect()->setOpacity(0.0);
    fadeTo(opacity, {});
    return true;
}

void PopoverOverlay::hide(const std::function<void()>& tell) {
    if (parentView_)
        parentView_->removeEventFilter(owner_);
    stopFade();
    stopMove();
    if (owner_->isViewLoaded()) {
        OverlayFocus::release(owner_->view());
        owner_->view()->hide();
        owner_->view()->setParent(nullptr);
        owner_->view()->setEnabled(true);
    }
    shown_ = false;
    // The delegate may delete the controller, and this with it.
    const QPointer<OrietnationViewController> alive(owner_);
    tell();
    if (!alive)
        return;
    window_ = nullptr;
    parentView_ = nullptr;
}

QGraphicsOpacityEffect* PopoverOverlay::opacityEffect() {
    QWidget* root = owner_->view();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(root->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(root);
        effect->setOpacity(1.0);
        root->setGraphicsEffect(effect);
    }
    return effect;
}

void PopoverOverlay::fadeTo(double opacity, std::function<void()> done) {
    QGraphicsOpacityEffect* effect = opacityEffect();
    stopFade();
    // Qt cannot draw the panel's shadow effect inside the fading view's effect: it waits for the end.
    if (panel_ && panel_->graphicsEffect())
        panel_->graphicsEffect()->setEnabled(false);
    auto* animation = new QPropertyAnimation(effect, "opacity", owner_);
    animation->setDuration(kOverlayAnimationMs);
    animation->setStartValue(effect->opacity());
    animation->setEndValue(opacity);
    fade_ = animation;
    const QPointer<OrietnationViewController> self(owner_);
    // done may delete the owner, and this with it: what runs after it is copied first.
    QObject::connect(animation, &QPropertyAnimation::finished, owner_,
                     [this, self, opacity, done, finished = fadeFinished_] {
                         if (!self)
                             return;
                         // A fully opaque view draws without the effect.
                         if (opacity >= 1.0 && self->isViewLoaded()) {
                             self->view()->setGraphicsEffect(nullptr);
                             if (panel_ && panel_->graphicsEffect())
                                 panel_->graphicsEffect()->setEnabled(true);
                         }
                         if (done)
                             done();
                         if (self)
                             finished();
                     });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PopoverOverlay::fadeOut(std::function<void()> done) {
    // Going, the view takes no more keys or presses: the screen behind has the keyboard back at once,
    // not only when the fade ends.
    if (owner_->isViewLoaded()) {
        OverlayFocus::release(owner_->view());
        owner_->view()->setEnabled(false);
    }
    fadeTo(0.0, std::move(done));
}

void PopoverOverlay::stopFade() {
    if (fade_)
        fade_->stop();
}

QPropertyAnimation* PopoverOverlay::runningFadeOut() const {
    if (fade_ && fade_->state() == QAbstractAnimation::Running && fade_->endValue().toDouble() == 0.0)
        return fade_.data();
    return nullptr;
}

void PopoverOverlay::fillParent(QWidget* touchView) {
    QWidget* root = owner_->view();
    root->setGeometry(0, 0, static_cast<int>(parentWidth()), static_cast<int>(parentHeight()));
    touchView->setGeometry(root->rect());
}

void PopoverOverlay::stopMove() {
    if (move_)
        move_->stop();
}

void PopoverOverlay::animateMove(const QRect& before, const QRect& after, bool animated) {
    if (!animated || !panel_ || before == after || !owner_->view()->isVisible())
        return;
    auto* animation = new QPropertyAnimation(panel_.data(), "geometry", owner_);
    animation->setDuration(kOverlayAnimationMs);
    animation->setStartValue(before);
    animation->setEndValue(after);
    move_ = animation;
    panel_->setGeometry(before);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PopoverOverlay::handleResize(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Resize)
        return false;
    // The controller sizes its own view; only the window's root view drives the layout.
    if (owner_->isViewLoaded() && watched == owner_->view())
        return true;
    if (watched != parentView_.data())
        return false;
    const qint64 before = owner_->orientation;
    owner_->deviceOrientationDidChange();
    if (owner_->orientation == before)
        relayout_();
    // The window takes its new size, and with it the idiom, once the views inside have theirs.
    const QPointer<OrietnationViewController> owner(owner_);
    QMetaObject::invokeMethod(
        owner_,
        [this, owner] {
            if (!owner || !shown_ || Device::idiom() == shownIdiom_)
                return;
            shownIdiom_ = Device::idiom();
            if (idiomChanged_)
                idiomChanged_();
        },
        Qt::QueuedConnection);
    return true;
}

void PopoverOverlay::releaseContent(ViewController* content) {
    if (content && content->parent() != owner_ && content->isViewLoaded() && owner_->isViewLoaded() &&
        owner_->view()->isAncestorOf(content->view())) {
        content->view()->hide();
        content->view()->setParent(nullptr);
    }
}
