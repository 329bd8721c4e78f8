/*
 * Wraps a navigation stack as the view of a single controller, holding the root screen from
 * construction until loadView creates the stack and hands it over. Until then rootViewController
 * answers from root_, afterwards from the stack.
 */
#include "platform/ui/NavigationViewController.h"

#include "platform/NavigationController.h"

NavigationViewController::NavigationViewController(ViewController* rootViewController, QObject* parent)
    : ViewController(parent), root_(rootViewController) {
    // Until the stack adopts it, the root lives with this controller.
    if (rootViewController && !rootViewController->parent())
        rootViewController->setParent(this);
    if (rootViewController)
        setTitle(rootViewController->title());
}

NavigationViewController::~NavigationViewController() = default;

ViewController* NavigationViewController::rootViewController() const {
    return navigation_ ? navigation_->rootViewController() : root_.data();
}

void NavigationViewController::loadView() {
    auto* navigation = new NavigationController;
    navigation_ = navigation;
    setView(navigation);
    // root_ turns null if the root was deleted before the view loaded; the stack is then created
    // without one.
    if (root_)
        navigation->setRootViewController(root_.data());
}
