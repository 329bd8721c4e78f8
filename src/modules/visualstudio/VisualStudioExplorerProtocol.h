#pragma once

#include "shell/menus/MenuItem.h"

#include <QString>
#include <QVariant>

// What the solution explorer asks of the workspace that shows it.
class VisualStudioExplorerProtocol {
public:
    virtual ~VisualStudioExplorerProtocol() = default;

    // The path of the open solution on the PC; empty when none is open.
    virtual QString solutionPath() const = 0;
    // Opens that file of the solution in a tab: its item id, caption and path.
    virtual void openFile(const QString& id, const QString& name, const QString& path) = 0;
    // The text of the menu item chosen last, and forgetting it once its add was made.
    virtual QString lastClickedMenuText() const = 0;
    virtual void forgetLastClickedMenuItem() = 0;
    // The template chosen last for a new project or item.
    virtual QString lastSelectedTemplate() const = 0;
    // The seven adds of the explorer's add menu, in its order.
    virtual QList<MenuItemPtr> addMenuItems() const { return {}; }
    // Brings the panel into sight where a form the explorer shows goes into it.
    virtual void revealExplorerForForm() {}
};
