/*
 * Registers the saved-connection list and its form, after which they can be found by their class
 * names.
 */
#include "modules/access/AccessModule.h"

#include "forms/FormsClasses.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/access/AccessDataController.h"
#include "modules/access/AccessDetailViewController.h"

void registerAccessModule() {
    ClassRegistry::registerClass<AccessDataController>();
    registerFormClass<AccessDetailViewController>();
}
