#include "modules/oracle/OracleModule.h"

#include "forms/FormsClasses.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/oracle/OracleDataController.h"
#include "modules/oracle/OracleDetailViewController.h"

void registerOracleModule() {
    ClassRegistry::registerClass<OracleDataController>();
    registerFormClass<OracleDetailViewController>();
}
