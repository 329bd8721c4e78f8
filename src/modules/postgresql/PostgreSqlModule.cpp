/*
 * Enters the saved-servers controller in the class registry and the connection form through the
 * forms' own registration function.
 */
#include "modules/postgresql/PostgreSqlModule.h"

#include "forms/FormsClasses.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/postgresql/PostegreSqlDataController.h"
#include "modules/postgresql/PostgreSqlDetailViewController.h"

void registerPostgreSqlModule() {
    ClassRegistry::registerClass<PostegreSqlDataController>();
    registerFormClass<PostgreSqlDetailViewController>();
}
