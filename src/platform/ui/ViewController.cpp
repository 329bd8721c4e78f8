/*
 * Runs a screen's life: makes its view on first request, holds its title and bar widgets and
 * signals when they change, and pushes the next screen for a named segue. Widgets are held in
 * QPointers, so one destroyed elsewhere reads as null here instead of dangling.
 */
#include "platform/ui/ViewController.h"

#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "platform/ui/Storyboard.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>

ViewController::ViewController(QObject* parent) : QObject(parent) {
    // Made on the pool, a controller still lives and dies with the UI.
    if (!parent && !Dispatch::isMainThread() && QCoreApplication::instance())
        moveToThread(QCoreApplication::instance()->thread());
}

ViewController::~ViewController() {
    // A parent widget may have deleted these already; the QPointer is then null and the delete
    // does nothing.
    delete rightBarButtonItem_.data();
    delete leftBarButtonItem_.data();
    for (const QPointer<QWidget>& item : toolbarItems_)
        delete item.data();
    delete view_.data();
}

NavigationController* ViewController::navigationController() const {
    // Stored as a plain QWidget pointer; setNavigationController is its only writer, so the
    // downcast gives back the type that went in.
    return static_cast<NavigationController*>(navigationController_.data());
}

void ViewController::setNavigationController(NavigationController* controller) {
    navigationController_ = controller;
}

QWidget* ViewController::view() {
    Q_ASSERT(Dispatch::isMainThread());
    // A loadView that calls view() gets the current pointer, perhaps null, instead of starting a
    // second load.
    if (!view_ && !loading_) {
        loading_ = true;
        loadView();
        if (!view_)
            setView(new QWidget);
        // Cleared before viewDidLoad, which can already call view() and get the finished widget.
        loading_ = false;
        viewDidLoad();
    }
    return view_.data();
}

void ViewController::loadView() {
    setView(new QWidget);
}

void ViewController::setView(QWidget* view) {
    if (view_ == view)
        return;
    delete view_.data();
    view_ = view;
}

void ViewController::setTitle(const QString& title) {
    if (title_ == title)
        return;
    title_ = title;
    emit titleChanged(title_);
}

void ViewController::setRightBarButtonItem(QWidget* item) {
    if (rightBarButtonItem_ == item)
        return;
    // deleteLater keeps the old item alive until control is back in the event loop, so it can be
    // replaced from its own click handler.
    if (rightBarButtonItem_)
        rightBarButtonItem_->deleteLater();
    rightBarButtonItem_ = item;
    emit navigationItemChanged();
}

void ViewController::setLeftBarButtonItem(QWidget* item) {
    if (leftBarButtonItem_ == item)
        return;
    if (leftBarButtonItem_)
        leftBarButtonItem_->deleteLater();
    leftBarButtonItem_ = item;
    emit navigationItemChanged();
}

QList<QWidget*> ViewController::toolbarItems() const {
    QList<QWidget*> items;
    for (const QPointer<QWidget>& item : toolbarItems_) {
        if (item)
            items.append(item.data());
    }
    return items;
}

void ViewController::setToolbarItems(const QList<QWidget*>& items) {
    for (const QPointer<QWidget>& old : toolbarItems_) {
        // Items in both lists survive: going from a, b to b, c deletes only a.
        if (old && !items.contains(old.data()))
            old->deleteLater();
    }
    toolbarItems_.clear();
    for (QWidget* item : items)
        toolbarItems_.append(item);
    emit toolbarItemsChanged();
}

Storyboard* ViewController::storyboard() const {
    return storyboard_ ? storyboard_ : &Storyboard::main();
}

void ViewController::performSegueWithIdentifier(const QString& identifier, QObject* sender) {
    Storyboard* board = storyboard();
    const QString scene = board->sceneForSegue(identifier);
    if (scene.isEmpty()) {
        qWarning().noquote() << "No transition" << identifier << "in the storyboard";
        return;
    }
    ViewController* destination = board->instantiateViewControllerWithIdentifier(scene);
    if (!destination)
        return;
    // This runs before the navigation controller is looked up, so an override may fill a
    // destination that is then deleted without being pushed.
    prepareForSegue(StoryboardSegue{identifier, this, destination}, sender);
    NavigationController* navigation = navigationController();
    if (!navigation) {
        qWarning().noquote() << "Transition" << identifier << "needs a navigation controller";
        delete destination;
        return;
    }
    navigation->pushViewController(destination, true);
}

void ViewController::prepareForSegue(const StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(segue);
    Q_UNUSED(sender);
}

void ViewController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    // An override has to call this version too, or isAppearing() stays false.
    appearing_ = true;
}

void ViewController::viewDidAppear(bool animated) {
    Q_UNUSED(animated);
}

void ViewController::viewWillDisappear(bool animated) {
    Q_UNUSED(animated);
    appearing_ = false;
}

void ViewController::viewDidDisappear(bool animated) {
    Q_UNUSED(animated);
}
