#include "framework/data/FrameworkClasses.h"

#include "framework/data/BaseDataController.h"
#include "framework/data/FilterDataController.h"
#include "framework/data/ListImageSelectDataController.h"
#include "framework/data/ListSelectDataController.h"
#include "framework/data/QueryResultDataController.h"
#include "framework/data/SortDataController.h"
#include "framework/data/TableDataController.h"
#include "framework/registry/ClassRegistry.h"

void registerFrameworkClasses() {
    ClassRegistry::registerClass<BaseDataController>();
    ClassRegistry::registerClass<TableDataController>();
    ClassRegistry::registerClass<FilterDataController>();
    ClassRegistry::registerClass<SortDataController>();
    ClassRegistry::registerClass<ListSelectDataController>();
    ClassRegistry::registerClass<ListImageSelectDataController>();
    ClassRegistry::registerClass<QueryResultDataController>();
}
