#include "platform/NavigationController.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int kToolbarHeight = 44;
}

NavigationController::NavigationController(QWidget* parent)
    : QWidget(parent), bar_(new NavigationBar(this)), screens_(new QStackedWidget(this)),
      toolbarArea_(new QScrollArea(this)), toolbar_(new QWidget) {
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setAccessibleName(tr("Toolbar"));
    toolbar_->setAutoFillBackground(true);
    toolbar_->setFixedHeight(kToolbarHeight);
    auto* toolbarLayout = new QHBoxLayout(toolbar_);
    toolbarLayout->setContentsMargins(6, 0, 6, 0);
    // Buttons that do not fit scroll sideways instead of widening the window past a phone's width.
    toolbarArea_->setFrameShape(QFrame::NoFrame);
    toolbarArea_->setWidgetResizable(true);
    toolbarArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    toolbarArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    toolbarArea_->viewport()->setAutoFillBackground(false);
    toolbarArea_->setWidget(toolbar_);
    toolbarArea_->setFixedHeight(kToolbarHeight);
    toolbarArea_->horizontalScrollBar()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(screens_, 1);
    layout->addWidget(toolbarArea_);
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
    stack_.append(controller);
    adopt(controller);
    transition(old, controller, animated);
    emit viewControllersChanged();
}

bool NavigationController::popViewControllerAnimated(bool animated) {
    if (stack_.size() <= 1)
        return false;
    ViewController* top = stack_.takeLast();
    transition(top, topViewController(), animated);
    discard(top);
    emit viewControllersChanged();
    return true;
}

void NavigationController::popToViewController(ViewController* controller, bool animated) {
    const qsizetype at = stack_.indexOf(controller);
    if (at < 0 || at == stack_.size() - 1)
        return;
    ViewController* top = topViewController();
    const auto removed = stack_.mid(at + 1);
    stack_.resize(at + 1);
    transition(top, controller, animated);
    for (const QPointer<ViewController>& each : removed)
        discard(each);
    emit viewControllersChanged();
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
    toolbarArea_->setVisible(!hidden);
}

bool NavigationController::eventFilter(QObject* watched, QEvent* event) {
    // The bar grows by the scroll bar while one is needed, so the buttons keep their full height.
    QScrollBar* scroller = toolbarArea_->horizontalScrollBar();
    if (watched == scroller && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        toolbarArea_->setFixedHeight(kToolbarHeight +
                                     (event->type() == QEvent::Show ? scroller->sizeHint().height() : 0));
    return QWidget::eventFilter(watched, event);
}

void NavigationController::setNavigationBarHidden(bool hidden) {
    bar_->setVisible(!hidden);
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
    QLayout* layout = toolbar_->layout();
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
