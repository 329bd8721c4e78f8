/*
 * Enters the framework's data controllers in the class registry, with one template call for each
 * class. Nothing is created here; the calls only make the types known.
 */
#include "framework/data/FrameworkClasses.h"

#include "framework/data/BaseDataController.h"
#include "framework/data/BaseMetroDataController.h"
#include "framework/data/FilterDataController.h"
#include "framework/data/HomeDataController.h"
#include "framework/data/ListImageSelectDataController.h"
#include "framework/data/ListSelectDataController.h"
#include "framework/data/MetroDataController.h"
#include "framework/data/QueryResultDataController.h"
#include "framework/data/ServerDataController.h"
#include "framework/data/SortDataController.h"
#include "framework/data/TableDataController.h"
#include "framework/registry/ClassRegistry.h"

void registerFrameworkClasses() {
    // Base classes have entries of their own beside their subclasses, so a definition can name
    // TableDataController itself as well as something derived from it. A new framework controller
    // that definitions should name needs its include above and its own line here.
    ClassRegistry::registerClass<BaseDataController>();
    ClassRegistry::registerClass<TableDataController>();
    ClassRegistry::registerClass<FilterDataController>();
    ClassRegistry::registerClass<SortDataController>();
    ClassRegistry::registerClass<ListSelectDataController>();
    ClassRegistry::registerClass<ListImageSelectDataController>();
    ClassRegistry::registerClass<QueryResultDataController>();
    ClassRegistry::registerClass<ServerDataController>();
    ClassRegistry::registerClass<BaseMetroDataController>();
    ClassRegistry::registerClass<MetroDataController>();
    ClassRegistry::registerClass<HomeDataController>();
}
