/*
 * Enters the module's list controllers, forms, user record and screen factory in the shared
 * registries. Screen rows and forms refer to these classes by text, so renaming a class means
 * changing those strings too.
 */
#include "modules/windows/WindowsModule.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/FormsClasses.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsDataController.h"
#include "modules/windows/WindowsDetailViewController.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "modules/windows/WindowsUser.h"
#include "modules/windows/WindowsUserDetailViewController.h"

void registerWindowsModule() {
    ClassRegistry::registerClass<WindowsDataController>();
    ClassRegistry::registerClass<WindowsBridgeDataController>();
    registerFormClass<WindowsDetailViewController>();
    registerFormClass<WindowsUserDetailViewController>();
    // The new-user form binds its record's fields by name.
    KeyValueCoding::registerSharedPointer<WindowsUser>();
    // Only the function's address is stored; the screen table is built at its first use.
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_WINDOWS"), &WindowsScreenFactory::GetScreen);
}
