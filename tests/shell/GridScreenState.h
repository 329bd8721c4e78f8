#pragma once

#include "core/app/AppDelegateRegistry.h"
#include "core/bridge/BridgeCaller.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/screens/BridgeScreenData.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Storyboard.h"
#include "shell/ShellClasses.h"

// What a test of grid screens on a bridge shares with the others: it starts from default settings, no
// bridge address or tokens and no scenes, with the framework's and the shell's classes registered as at
// start-up, and leaves the same behind.
inline void startGridScreenTest() {
    UserDefaults::standard().resetForTesting();
    BridgeCaller::resetForTesting();
    Storyboard::main().resetForTesting();
    registerFrameworkClasses();
    registerShellClasses();
}

inline void endGridScreenTest() {
    AppDelegateRegistry::resetForTesting();
    BridgeCaller::resetForTesting();
    Storyboard::main().resetForTesting();
    UserDefaults::standard().resetForTesting();
}

// A grid screen of columns that lists what the bridge answers to the type's method.
inline std::shared_ptr<BridgeScreenData> columnGridScreen(const QString& id, const QString& title,
                                                          const QString& type, const QString& method,
                                                          const QString& dataController) {
    auto screen = std::make_shared<BridgeScreenData>();
    screen->id = screen->screen = id;
    screen->title = title;
    screen->brigeType = type;
    screen->bridgeMethod = method;
    screen->dataController = dataController;
    screen->rowView = QStringLiteral("ColumnsRowViewController");
    return screen;
}
