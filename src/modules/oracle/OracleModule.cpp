/*
 * Enters the Oracle classes, table designer and screen factory in the shared registries. Screen
 * rows name their controller only as text, so a list's controller must be registered here before
 * that name can be turned into an object.
 */
#include "modules/oracle/OracleModule.h"

#include "forms/FormsClasses.h"
#include "forms/designer/TableDesigner.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/oracle/OracleBridgeDataController.h"
#include "modules/oracle/OracleDataController.h"
#include "modules/oracle/OracleDetailViewController.h"
#include "modules/oracle/OracleScreenFactory.h"
#include "modules/oracle/OracleTableDesigner.h"

void registerOracleModule() {
    ClassRegistry::registerClass<OracleDataController>();
    ClassRegistry::registerClass<OracleBridgeDataController>();
    registerFormClass<OracleDetailViewController>();
    registerTableDesigner();
    registerOracleTableDesigner();
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_ORACLE"), &OracleScreenFactory::GetScreen);
}
