#pragma once

#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QString>

// Turns a screen id into a new screen definition. The screens that belong to no module are defined here;
// every other id goes to the factory of the calling screen's module (or to BridgeScreenFactory).
class ScreenFactory {
public:
    ScreenFactory() = delete;

    // A fresh record the caller owns; never null.
    static ScreenDataPtr GetScreen(const QString& screenId, const ParentPtr& parent);
    // The transition of the saved-server lists and of the module screens they open.
    static QString getProductSegue();
    // The screen that follows a bridge log-on; chosen when building.
    static QString GetProductScreen();
    // Tests start module roads from another screen without a second build; empty restores the built one.
    static void setProductScreenForTesting(const QString& screenId);
};
