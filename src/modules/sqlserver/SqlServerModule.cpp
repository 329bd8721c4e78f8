/*
 * Registers the module's connection list and its form by class, each through the registration call
 * for its kind.
 */
#include "modules/sqlserver/SqlServerModule.h"

#include "forms/FormsClasses.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/sqlserver/SqlServerDataController.h"
#include "modules/sqlserver/SqlServerDetailViewController.h"

void registerSqlServerModule() {
    ClassRegistry::registerClass<SqlServerDataController>();
    registerFormClass<SqlServerDetailViewController>();
}
