#include "framework/data/FrameworkClasses.h"

#include "framework/data/BaseDataController.h"
#include "framework/data/TableDataController.h"
#include "framework/registry/ClassRegistry.h"

void registerFrameworkClasses() {
    ClassRegistry::registerClass<BaseDataController>();
    ClassRegistry::registerClass<TableDataController>();
}
