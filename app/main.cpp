#include "core/app/PellorinAppDelegate.h"
#include "core/messages/ErrorRouting.h"
#include "forms/FormsClasses.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/factory/Screens.h"
#include "platform/ApplicationMain.h"
#include "shell/ShellClasses.h"
#include "shell/theme/ShellTheme.h"

int main(int argc, char* argv[]) {
    return ApplicationMain(argc, argv, [] {
        // The layers meet here: alerts and error routing, then the screens and classes named by text.
        installMessageRouting();
        Screens::registerFrameworkScreens();
        registerFrameworkClasses();
        registerShellClasses();
        registerShellTheme();
        registerForms();
        return std::make_unique<PellorinAppDelegate>();
    });
}
