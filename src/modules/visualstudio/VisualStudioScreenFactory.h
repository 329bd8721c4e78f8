#pragma once

#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

// The screens of the Visual Studio module: the workspace, its explorer, pick lists, unit tests and object
// browser, read from one table of definitions.
class VisualStudioScreenFactory {
public:
    VisualStudioScreenFactory() = delete;

    // A fresh definition of that id; an id outside the table has only its id, transition and application.
    static ScreenDataPtr GetScreen(const QString& screenId, const ParentPtr& parent);
    // Every id of the table, in table order.
    static QStringList screenIds();
};
