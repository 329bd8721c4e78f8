#include "shell/toolbar/ToolBar.h"

#include "platform/NavigationController.h"

void ToolBar::ShowToolBar(ViewController* controller) {
    if (NavigationController* navigation = controller ? controller->navigationController() : nullptr)
        navigation->setToolbarHidden(true, true);
}

void ToolBar::showTopBar(ViewController* controller) {
    Q_UNUSED(controller);
}
