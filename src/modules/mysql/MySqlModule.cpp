/*
 * Enters the MySQL classes, table designer and screen factory in the shared registries. The screen
 * table refers to MySqlBridgeDataController by text alone.
 */
#include "modules/mysql/MySqlModule.h"

#include "forms/FormsClasses.h"
#include "forms/designer/TableDesigner.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/mysql/MySqlBridgeDataController.h"
#include "modules/mysql/MySqlDataController.h"
#include "modules/mysql/MySqlDetailViewController.h"
#include "modules/mysql/MySqlScreenFactory.h"
#include "modules/mysql/MySqlTableDesigner.h"

void registerMySqlModule() {
    ClassRegistry::registerClass<MySqlDataController>();
    ClassRegistry::registerClass<MySqlBridgeDataController>();
    registerFormClass<MySqlDetailViewController>();
    registerTableDesigner();
    registerMySqlTableDesigner();
    // The key is the same text that MySqlBridgeScreenData sets as its application, so the two have
    // to change together.
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_MYSQL"), &MySqlScreenFactory::GetScreen);
}
