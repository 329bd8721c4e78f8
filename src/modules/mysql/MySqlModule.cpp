#include "modules/mysql/MySqlModule.h"

#include "forms/FormsClasses.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/mysql/MySqlDataController.h"
#include "modules/mysql/MySqlDetailViewController.h"

void registerMySqlModule() {
    ClassRegistry::registerClass<MySqlDataController>();
    registerFormClass<MySqlDetailViewController>();
}
