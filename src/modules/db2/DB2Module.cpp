/*
 * Registers DB2DataController as a plain class and the form that edits saved databases as a form
 * class.
 */
#include "modules/db2/DB2Module.h"

#include "forms/FormsClasses.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/db2/DB2DataController.h"
#include "modules/db2/DB2DetailViewController.h"

void registerDB2Module() {
    ClassRegistry::registerClass<DB2DataController>();
    registerFormClass<DB2DetailViewController>();
}
