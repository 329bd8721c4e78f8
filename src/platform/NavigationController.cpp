#include "platform/NavigationController.h"

#include "platform/ui/DoubleClickPress.h"
#include "platform/ui/EnterKeyPress.h"
#include "platform/ui/KeyboardHandOff.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/OverlayFocus.h"
#include "platform/ui/ScreenOrderFocus.h"
#include "platform/ui/ToolbarLayout.h"
#include "platform/ui/ViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int kToolbarHeight = 44;
}

NavigationController::NavigationController(QWidget* parent)
    : QWidget(parent), bar_(new NavigationBar(this)), screens_(new QStackedWidget(this)),
      toolbar_(new QWidget(this)) {
    EnterKeyPress::install();
    DoubleClickPress::install();
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setAccessibleName(tr("Toolbar"));
    toolbar_->setAutoFillBackground(true);
    toolbar_->setFixedHeight(kToolbarHeight);
    // Buttons that do not fit close up, then go behind an overflow button: the bar never widens the
    // window past a phone's width, and every button stays reachable.
    toolbarLayout_ = new ToolbarLayout(toolbar_);
    toolbarLayout_->setContentsMargins(6, 0, 6, 0);
    toolbar_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(screens_, 1);
    layout->addWidget(toolbar_);
    connect(bar_, &NavigationBar::backPressed, this, [this] { popViewControllerAnimated(true); });
}

NavigationController::~NavigationController() {
    // Controllers go before the widgets that show their views.
    const auto controllers = viewControllers();
    stack_.clear();
    for (ViewController* controller : controllers) {
        if (controller->isViewLoaded())
            controller->view()->setParent(nullptr);
        delete controller;
    }
}

void NavigationController::adopt(ViewController* controller) {
    controller->setParent(this);
    controller->setNavigationController(this);
    QWidget* view = controller->view();
    screens_->addWidget(view);
    connect(controller, &ViewController::titleChanged, this, [this] { updateBars(); });
    connect(controller, &ViewController::navigationItemChanged, this, [this] { updateBars(); });
    connect(controller, &ViewController::toolbarItemsChanged, this, [this] { updateToolbarItems(); });
}

void NavigationController::discard(ViewController* controller) {
    if (!controller)
        return;
    openers_.remove(controller);
    openerNames_.remove(controller);
    if (controller->isViewLoaded())
        screens_->removeWidget(controller->view());
    if (controller->rightBarButtonItem() && bar_->rightItem() == controller->rightBarButtonItem())
        bar_->setRightItem(nullptr);
    if (controller->leftBarButtonItem() && bar_->leftItem() == controller->leftBarButtonItem())
        bar_->setLeftItem(nullptr);
    controller->setNavigationController(nullptr);
    controller->deleteLater();
}

void NavigationController::transition(ViewController* from, ViewController* to, bool animated) {
    const bool shown = isVisible();
    if (shown && from && from->isAppearing())
        from->viewWillDisappear(animated);
    if (shown && to && !to->isAppearing())
        to->viewWillAppear(animated);
    if (to)
        screens_->setCurrentWidget(to->view());
    updateBars();
    if (shown && to)
        to->viewDidAppear(animated);
    if (shown && from)
        from->viewDidDisappear(animated);
}

void NavigationController::setRootViewController(ViewController* controller) {
    ViewController* old = topViewController();
    const auto previous = stack_;
    stack_.clear();
    if (controller) {
        // On the stack before its view loads: a root controller asks how deep it is.
        stack_.append(controller);
        adopt(controller);
    }
    transition(old, controller, false);
    for (const QPointer<ViewController>& each : previous)
        discard(each);
    emit viewControllersChanged();
}

void NavigationController::pushViewController(ViewController* controller, bool animated) {
    if (!controller || stack_.contains(controller))
        return;
    ViewController* old = topViewController();
    QWidget* focus = QApplication::focusWidget();
    // What the keyboard goes back to when this screen is popped: in a menu or popover that is closing,
    // the control that opened that; pushed at the end of a call that held the bars, the bar's control
    // the keyboard had to leave. A call begun by an alert's answer keeps that control even where the
    // window, given back meanwhile, put the keyboard on its own.
    QWidget* opener = focus ? OverlayFocus::returnsTo(focus) : barKeyboard_.data();
    if (barKeyboard_ && barKeyboardWhileAway_)
        opener = barKeyboard_;
    openers_.insert(controller, opener);
    openerNames_.insert(controller, opener ? opener->objectName() : QString());
    stack_.append(controller);
    adopt(controller);
    transition(old, controller, animated);
    emit viewControllersChanged();
    // Pushed from a menu or popover, the keyboard was in something that closes after the push: once it
    // has, the keyboard goes to the new screen unless it stands on a control the user can see.
    if (focus)
        QTimer::singleShot(
            0, this, [this, pushed = QPointer<ViewController>(controller)] { focusPushedScreen(pushed); });
}

// Whether the keyboard stands on a control the user sees on the screen, or on something shown over it
// (a popover, a dialog): not on nothing, the screen itself, something hidden or the bars.
bool NavigationController::keyboardSettledOn(const QWidget* screen) const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus != screen && focus->isVisible() && focus->isEnabled() &&
           (screen->isAncestorOf(focus) || !isAncestorOf(focus));
}

void NavigationController::focusPushedScreen(ViewController* pushed) {
    if (!pushed || pushed != topViewController() || !pushed->isViewLoaded() || !isVisible() ||
        keyboardSettledOn(pushed->view()))
        return;
    QList<QWidget*> stops = ScreenOrderFocus::screenOrder(pushed->view());
    if (stops.isEmpty() && !QApplication::focusWidget())
        stops = ScreenOrderFocus::screenOrder(this);
    if (!stops.isEmpty())
        stops.first()->setFocus(Qt::OtherFocusReason);
}

// After a pop that took the screen with the keyboard: back to the control that opened the first screen
// popped, else to the first control of the screen now shown.
void NavigationController::focusAfterPop(QWidget* opener) {
    ViewController* top = topViewController();
    // The screens' stack puts the keyboard back where it last stood on the screen now shown; a control
    // outside the screens that opened the popped one (a bar's button, or one outside this stack such as
    // the menu bar of the screen that holds it) is what the user acted on, and no row reused meanwhile.
    const bool openedOutsideScreens =
        opener && opener->window() == window() &&
        (bar_->isAncestorOf(opener) || toolbar_->isAncestorOf(opener) || !isAncestorOf(opener));
    // Left from a menu that is still closing, the keyboard goes on from the menu once it has: the screen
    // below is held behind the menu until then.
    QWidget* focus = QApplication::focusWidget();
    const bool inMenu = focus && OverlayFocus::returnsTo(focus) != focus;
    if (!top || !top->isViewLoaded() || !isVisible() ||
        (!openedOutsideScreens && !inMenu && keyboardSettledOn(top->view())))
        return;
    QWidget* target = nullptr;
    if (opener && opener->isVisible() && (inMenu || opener->isEnabled()) && opener->window() == window()) {
        target = opener;
    } else if (QWidget* home = top->keyboardComesBackTo(); home && home->isVisible()) {
        target = home;
    } else {
        const QList<QWidget*> stops = ScreenOrderFocus::screenOrder(top->view());
        target = stops.value(0);
    }
    if (target && inMenu)
        OverlayFocus::handBackTo(focus, target);
    else if (target)
        target->setFocus(Qt::OtherFocusReason);
}

QWidget* NavigationController::openerOf(const ViewController* controller) const {
    if (QWidget* opener = openers_.value(controller))
        return opener;
    const QString name = openerNames_.value(controller);
    if (name.isEmpty())
        return nullptr;
    for (QWidget* bar : {static_cast<QWidget*>(bar_), toolbar_})
        for (QWidget* widget : bar->findChildren<QWidget*>(name))
            if (widget->isVisible() && (widget->focusPolicy() & Qt::TabFocus))
                return widget;
    return nullptr;
}

// Whether the keyboard is with the controllers about to be popped: on their screens, on the bars, or on
// nothing at all.
bool NavigationController::keyboardLeavesWith(const QList<QPointer<ViewController>>& popped) const {
    // In a menu, the keyboard is where the menu gives it back to.
    const QWidget* focus = OverlayFocus::returnsTo(QApplication::focusWidget());
    if (!focus)
        return false;
    if (bar_->isAncestorOf(focus) || toolbar_->isAncestorOf(focus))
        return true;
    for (const QPointer<ViewController>& each : popped)
        if (each && each->isViewLoaded() && (each->view() == focus || each->view()->isAncestorOf(focus)))
            return true;
    return !focus->isVisible();
}

bool NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() <= 1)
        return false;
    const bool keyboardLeaves = keyboardLeavesWith({stack_.last()});
    ViewController* top = stack_.takeLast();
    transition(top, topViewController(), animated);
    // Looked up once the bars show the screen below: its buttons may have been rebuilt meanwhile.
    const QPointer<QWidget> opener = openerOf(top);
    discard(top);
    emit viewControllersChanged();
    if (keyboardLeaves)
        focusAfterPop(opener);
    return true;
}

void NavigationController::popToViewController(ViewController* controller, bool animated) {
    const qsizetype at = stack_.indexOf(controller);
    if (at < 0 || at == stack_.size() - 1)
        return;
    ViewController* top = topViewController();
    const auto removed = stack_.mid(at + 1);
    const bool keyboardLeaves = keyboardLeavesWith(removed);
    stack_.resize(at + 1);
    transition(top, controller, animated);
    const QPointer<QWidget> opener = openerOf(removed.first());
    for (const QPointer<ViewController>& each : removed)
        discard(each);
    emit viewControllersChanged();
    if (keyboardLeaves)
        focusAfterPop(opener);
}

void NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (!stack_.isEmpty())
        popToViewController(stack_.first(), animated);
}

QList<ViewController*> NavigationController::viewControllers() const {
    QList<ViewController*> controllers;
    for (const QPointer<ViewController>& each : stack_) {
        if (each)
            controllers.append(each.data());
    }
    return controllers;
}

ViewController* NavigationController::topViewController() const {
    return stack_.isEmpty() ? nullptr : stack_.last().data();
}

ViewController* NavigationController::rootViewController() const {
    return stack_.isEmpty() ? nullptr : stack_.first().data();
}

void NavigationController::setToolbarHidden(bool hidden, bool animated) {
    Q_UNUSED(animated);
    toolbarHidden_ = hidden;
    toolbar_->setVisible(!hidden);
}

QToolButton* NavigationController::toolbarOverflowButton() const {
    return toolbarLayout_->overflowButton();
}

void NavigationController::setToolbarOverflowIcon(const QIcon& icon) {
    toolbarLayout_->setOverflowIcon(icon);
}

void NavigationController::setNavigationBarHidden(bool hidden) {
    bar_->setVisible(!hidden);
}

void NavigationController::setBarsEnabled(bool enabled) {
    QWidget* focus = QApplication::focusWidget();
    // Between an alert answered and the window given back, no window has the keyboard: this one's is
    // where it will come back to.
    const bool away = !focus;
    if (away)
        focus = window()->focusWidget();
    // A disabled control drops the keyboard to nowhere.
    if (!enabled && focus && (bar_->isAncestorOf(focus) || toolbar_->isAncestorOf(focus))) {
        barKeyboard_ = focus;
        barKeyboardWhileAway_ = away;
    }
    bar_->setEnabled(enabled);
    toolbar_->setEnabled(enabled);
    if (!enabled)
        return;
    const QPointer<QWidget> had = std::exchange(barKeyboard_, nullptr);
    // Unless something here took the keyboard meanwhile (a saved row while an alert held it, kept for
    // when this window is given back), the control gets it back; where another window has it now (the
    // mail window), for when that one closes.
    const bool free = !window()->focusWidget();
    if (had && free && had->isVisible() && had->isEnabled())
        had->setFocus(Qt::OtherFocusReason);
}

void NavigationController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The first appearance of the root happens when the window shows it.
    if (ViewController* top = topViewController(); top && !top->isAppearing()) {
        top->viewWillAppear(false);
        top->viewDidAppear(false);
    }
}

void NavigationController::updateBars() {
    ViewController* top = topViewController();
    bar_->setTitle(top ? top->title() : QString());
    const qsizetype count = stack_.size();
    ViewController* below = count >= 2 ? stack_.at(count - 2).data() : nullptr;
    bar_->setLeftItem(top ? top->leftBarButtonItem() : nullptr);
    bar_->setBackTitle(below ? below->title() : QString(), below != nullptr);
    bar_->setRightItem(top ? top->rightBarButtonItem() : nullptr);
    updateToolbarItems();
}

void NavigationController::updateToolbarItems() {
    ToolbarLayout* layout = toolbarLayout_;
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
        }
        delete item;
    }
    ViewController* top = topViewController();
    if (!top)
        return;
    for (QWidget* item : top->toolbarItems()) {
        layout->addWidget(item);
        item->show();
    }
}

void NavigationController::watchToolbarKeys(QObject* item) {
    auto* widget = qobject_cast<QWidget*>(item);
    if (!widget)
        return;
    widget->installEventFilter(this);
    for (QWidget* inside : widget->findChildren<QWidget*>())
        inside->installEventFilter(this);
}

bool NavigationController::moveAlongToolbar(QWidget* from, int key) {
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Down;
    if (!forward && key != Qt::Key_Left && key != Qt::Key_Up)
        return false;
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : toolbar_->findChildren<QAbstractButton*>())
        if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
            buttons.append(button);
    std::stable_sort(buttons.begin(), buttons.end(), [this](const QWidget* a, const QWidget* b) {
        return a->mapTo(toolbar_, QPoint(0, 0)).x() < b->mapTo(toolbar_, QPoint(0, 0)).x();
    });
    const qsizetype at = buttons.indexOf(from);
    if (at < 0)
        return false;
    const qsizetype count = buttons.size();
    buttons.at((at + (forward ? 1 : count - 1)) % count)->setFocus(Qt::TabFocusReason);
    return true;
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolbar_ && event->type() == QEvent::ChildAdded) {
        watchToolbarKeys(static_cast<QChildEvent*>(event)->child());
    } else if (event->type() == QEvent::KeyPress && watched != toolbar_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* press = static_cast<QKeyEvent*>(event);
        if (widget && toolbar_->isAncestorOf(widget) &&
            (press->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            moveAlongToolbar(widget, press->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NavigationController::keyPressEvent(QKeyEvent* event) {
    ViewController* top = topViewController();
    // Only from the screen or the bars: a popover or sheet over them is no part of the screen.
    const QWidget* from = QApplication::focusWidget();
    const bool onScreen = !from || from == this || bar_->isAncestorOf(from) || toolbar_->isAncestorOf(from) ||
                          (top && top->isViewLoaded() && top->view()->isAncestorOf(from));
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        onScreen && stack_.size() > 1 && top && top->leavesOnEscape()) {
        event->accept();
        popViewControllerAnimated(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool NavigationController::focusNextPrevChild(bool next) {
    if (QWidget* disabled = KeyboardHandOff::disabledHolder(this); disabled && isAncestorOf(disabled))
        return handOffFrom(disabled) || QWidget::focusNextPrevChild(next);
    // A stack inside another screen (a side panel) is one part of that screen's order, not a ring of its
    // own: Tab leaves it at its last control for whatever stands after it.
    for (QWidget* outer = isWindow() ? nullptr : parentWidget(); outer;
         outer = outer->isWindow() ? nullptr : outer->parentWidget())
        if (qobject_cast<NavigationController*>(outer))
            return QWidget::focusNextPrevChild(next);
    if (ScreenOrderFocus::moveInScreenOrder(this, next))
        return true;
    return QWidget::focusNextPrevChild(next);
}

bool NavigationController::handOffFrom(QWidget* disabled) {
    ViewController* top = topViewController();
    QWidget* screen = top && top->isViewLoaded() ? top->view() : nullptr;
    // A bar's item (the page arrows) is a group of its own; the toolbar's buttons are one group.
    const QWidget* group = nullptr;
    if (bar_->isAncestorOf(disabled)) {
        for (group = disabled; group->parentWidget() != bar_;)
            group = group->parentWidget();
    } else if (toolbar_->isAncestorOf(disabled)) {
        group = toolbar_;
    } else if (screen && screen->isAncestorOf(disabled)) {
        group = screen;
    }
    QWidget* to = KeyboardHandOff::nearestInGroup(disabled, group);
    // A bar's group with nothing left to take it: the screen it works on, where the user was, rather
    // than another bar's control.
    if (!to && group != screen && screen) {
        if (QWidget* home = top->keyboardComesBackTo(); home && home->isVisible() && home->isEnabled())
            to = home;
        else
            to = ScreenOrderFocus::screenOrder(screen).value(0);
    }
    if (!to)
        return false;
    to->setFocus(Qt::OtherFocusReason);
    return true;
}
