#include "modules/postgresql/PostgreSqlModule.h"

#include "forms/FormsClasses.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/postgresql/PostegreSqlDataController.h"
#include "modules/postgresql/PostgreSqlBridgeDataController.h"
#include "modules/postgresql/PostgreSqlDetailViewController.h"
#include "modules/postgresql/PostgreSqlScreenFactory.h"

void registerPostgreSqlModule() {
    ClassRegistry::registerClass<PostegreSqlDataController>();
    ClassRegistry::registerClass<PostgreSqlBridgeDataController>();
    registerFormClass<PostgreSqlDetailViewController>();
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_POSTGRESQL"),
                                           &PostgreSqlScreenFactory::GetScreen);
}
