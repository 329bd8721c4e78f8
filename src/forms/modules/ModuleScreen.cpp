/*
 * Static helpers that reach a module's screen through its data controller or the pressed button.
 * Where a link on the way is missing they give an empty id, the fallback number or no action, so
 * callers need no null checks of their own.
 */
#include "forms/modules/ModuleScreen.h"

#include "framework/data/BaseDataController.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "platform/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTag.h"
#include "shell/controllers/BaseViewController.h"

QString ModuleScreen::currentId(const BaseDataController* controller) {
    const GridViewControllerProtocol* grid = controller ? controller->gridViewController() : nullptr;
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    return screen ? screen->id : QString();
}

quint64 ModuleScreen::buttonNumber(QObject* button, quint64 lastClicked) {
    const auto* view = qobject_cast<const QWidget*>(button);
    const int tag = view ? viewTag(view) : 0;
    // A tag of 0 or below counts as none: with lastClicked 3, a tag of 5 gives 5 and a tag of 0
    // gives 3.
    return tag > 0 ? static_cast<quint64>(tag) : lastClicked;
}

void ModuleScreen::reloadBelowTop(const BaseDataController* controller, bool popTop) {
    auto* screen = controller ? qobject_cast<ViewController*>(controller->viewController()) : nullptr;
    NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation)
        return;
    // The stack is read before the pop, while the top screen is still on it: of three controllers,
    // index 1 is the one reloaded.
    const QList<ViewController*> stack = navigation->viewControllers();
    if (stack.size() >= 2)
        if (auto* below = qobject_cast<BaseViewController*>(stack[stack.size() - 2]))
            below->refreshView();
    if (popTop)
        navigation->popViewControllerAnimated(true);
}
