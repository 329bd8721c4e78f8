#include "modules/sqlserver/SqlServerModule.h"

#include "forms/FormsClasses.h"
#include "forms/designer/TableDesigner.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/sqlserver/SqlServerBridgeDataController.h"
#include "modules/sqlserver/SqlServerDataController.h"
#include "modules/sqlserver/SqlServerDetailViewController.h"
#include "modules/sqlserver/SqlServerScreenFactory.h"
#include "modules/sqlserver/SqlServerTableDesigner.h"

void registerSqlServerModule() {
    ClassRegistry::registerClass<SqlServerDataController>();
    ClassRegistry::registerClass<SqlServerBridgeDataController>();
    registerFormClass<SqlServerDetailViewController>();
    registerTableDesigner();
    registerSqlServerTableDesigner();
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_SQLSERVER"),
                                           &SqlServerScreenFactory::GetScreen);
}
