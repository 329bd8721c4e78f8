#include "modules/access/AccessModule.h"

#include "forms/FormsClasses.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/access/AccessBridgeDataController.h"
#include "modules/access/AccessDataController.h"
#include "modules/access/AccessDetailViewController.h"
#include "modules/access/AccessScreenFactory.h"

void registerAccessModule() {
    ClassRegistry::registerClass<AccessDataController>();
    ClassRegistry::registerClass<AccessBridgeDataController>();
    registerFormClass<AccessDetailViewController>();
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_ACCESS"), &AccessScreenFactory::GetScreen);
}
