/*
 * Runs the start-up registrations one after another on the calling thread, from message routing
 * through framework, shell and forms to the feature modules, and then builds the delegate. No
 * step's result is checked here; an exception from one skips the rest, and the caller gets no
 * delegate.
 */
#include "AppComposition.h"

#include "charts/ChartsModule.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/messages/ErrorRouting.h"
#include "files/FilesModule.h"
#include "forms/FormsClasses.h"
#include "forms/bridges/BridgeScreenClasses.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/factory/Screens.h"
#include "modules/access/AccessModule.h"
#include "modules/db2/DB2Module.h"
#include "modules/mysql/MySqlModule.h"
#include "modules/oracle/OracleModule.h"
#include "modules/postgresql/PostgreSqlModule.h"
#include "modules/sqlserver/SqlServerModule.h"
#include "modules/tfs/TFSModule.h"
#include "modules/windows/WindowsModule.h"
#include "query/QueryModule.h"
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
    registerQueryModule();
    registerWindowsModule();
    registerSqlServerModule();
    registerMySqlModule();
    registerOracleModule();
    registerPostgreSqlModule();
    registerDB2Module();
    registerAccessModule();
    registerTFSModule();
    // Built last, so the delegate's constructor runs after every registration above. The caller
    // becomes its sole owner, through a base class pointer.
    return std::make_unique<PellorinAppDelegate>();
}
