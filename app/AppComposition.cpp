#include "AppComposition.h"

#include "charts/ChartsModule.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/messages/ErrorRouting.h"
#include "files/FilesModule.h"
#include "forms/FormsClasses.h"
#include "forms/bridges/BridgeScreenClasses.h"
#include "forms/modules/ScriptStandInViewController.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/factory/Screens.h"
#include "modules/windows/WindowsModule.h"
#include "reports/ReportsRegistration.h"
#include "shell/ShellClasses.h"
#include "shell/theme/ShellTheme.h"

std::unique_ptr<ApplicationDelegateBase> composeApplication() {
    installMessageRouting();
    Screens::registerFrameworkScreens();
    registerFrameworkClasses();
    registerShellClasses();
    registerShellTheme();
    registerForms();
    registerBridgeScreenClasses();
    registerFilesModule();
    registerChartsModule();
    registerReports();
    // Until the query studio takes "QUERY_STUDIO", the scripts modules hand over show read-only.
    registerScriptStandIn();
    registerWindowsModule();
    return std::make_unique<PellorinAppDelegate>();
}
