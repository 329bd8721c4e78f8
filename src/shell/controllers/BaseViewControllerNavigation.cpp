// Returning to an earlier screen of the navigation stack, and where a screen stands in it.
#include "shell/controllers/BaseViewController.h"

#include "core/app/VantelAppDelegate.h"
#include "platform/NavigationController.h"

// The target is worked out from the chain of parent links; the stack itself is not searched for
// the id. A screen's own id and an id that is not found both lead to the root.
void BaseViewController::poptoscreen(const QString& screenId) {
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    if (screen && screen->id == screenId) {
        navigation->popToRootViewControllerAnimated(true);
        return;
    }
    const QList<ViewController*> stack = navigation->viewControllers();
    qsizetype k = 0;
    // k counts every link walked, also those whose screen is gone, because it is turned into a
    // stack position below.
    for (ParentPtr link = parentLink; link; link = link->parent.lock(), ++k) {
        const ScreenDataPtr ancestor = link->screen.lock();
        if (!ancestor || ancestor->id != screenId)
            continue;
        // Screens shown in popups are in the chain but not on this stack: such an index may fall outside.
        const qsizetype index = stack.size() - 2 - k;
        // With this screen on top of a stack of 4, its direct parent has k 0 and index 2, and k 2
        // gives index 0; k 3 gives -1 and falls back on the root.
        if (index >= 0 && index < stack.size())
            navigation->popToViewController(stack.at(index), true);
        else
            navigation->popToRootViewControllerAnimated(true);
        return;
    }
    navigation->popToRootViewControllerAnimated(true);
}

// Looks in the stack of the application's current screen, which need not be the stack the given
// controller belongs to.
bool BaseViewController::isInNavigationStack(const ViewController* controller) {
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    const auto* current =
        delegate ? qobject_cast<ViewController*>(delegate->currentViewController()) : nullptr;
    const NavigationController* navigation = current ? current->navigationController() : nullptr;
    if (!navigation || !controller)
        return false;
    return navigation->viewControllers().contains(const_cast<ViewController*>(controller));
}

// After C is popped off the stack A, B, C it is no longer listed and gets true, while B gets
// false. A screen without a navigation controller counts as gone.
bool BaseViewController::disappearedOnPop() const {
    const NavigationController* navigation = navigationController();
    if (!navigation)
        return true;
    const QList<ViewController*> stack = navigation->viewControllers();
    auto* self = const_cast<BaseViewController*>(this);
    if (stack.size() >= 2 && stack.at(stack.size() - 2) == self)
        return false;
    return !stack.contains(self);
}
