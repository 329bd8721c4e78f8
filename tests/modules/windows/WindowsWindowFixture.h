#pragma once

#include "modules/windows/WindowsModule.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "support/ModuleWindowFixture.h"

// A Windows list screen in a main window, on the shared module window fixture.
class WindowsWindowFixture : public ModuleWindowFixture {
protected:
    void registerModule() override { registerWindowsModule(); }

    // Opens the screen as the root of the window, reached with the transition the machines list hands
    // down, and waits for its rows.
    MainCollectionViewController* openRoot(const QString& screenId) {
        const ScreenDataPtr screen = WindowsScreenFactory::GetScreen(screenId, nullptr);
        screen->toSegue = QStringLiteral("Menus1");
        return ModuleWindowFixture::openRoot(screen);
    }
};
