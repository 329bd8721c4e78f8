#include "modules/db2/DB2Module.h"

#include "forms/FormsClasses.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/db2/DB2BridgeDataController.h"
#include "modules/db2/DB2DataController.h"
#include "modules/db2/DB2DetailViewController.h"
#include "modules/db2/DB2ScreenFactory.h"

void registerDB2Module() {
    ClassRegistry::registerClass<DB2DataController>();
    ClassRegistry::registerClass<DB2BridgeDataController>();
    registerFormClass<DB2DetailViewController>();
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_DB2"), &DB2ScreenFactory::GetScreen);
}
