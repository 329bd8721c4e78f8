/*
 * Connects the TFS module to the registries that find classes, screens and scenes by name. It has
 * to run before a TFS screen is requested, because the screen table refers to its data controllers
 * and forms by strings only.
 */
#include "modules/tfs/TFSModule.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/FormsClasses.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/tfs/SourceDataController.h"
#include "modules/tfs/SourceViewController.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSDataController.h"
#include "modules/tfs/TFSDetailViewController.h"
#include "modules/tfs/TFSScreenFactory.h"
#include "modules/tfs/WorkItem.h"
#include "modules/tfs/WorkItemDetailViewController.h"
#include "platform/ui/Storyboard.h"

void registerTFSModule() {
    ClassRegistry::registerClass<TFSDataController>();
    ClassRegistry::registerClass<TFSBridgeDataController>();
    // Form classes go through registerFormClass instead of the plain class registration used for
    // the data controllers.
    registerFormClass<TFSDetailViewController>();
    registerFormClass<WorkItemDetailViewController>();
    // The work-item form binds its record's fields by name.
    KeyValueCoding::registerSharedPointer<WorkItem>();
    ClassRegistry::registerClass<SourceDataController>();
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_TFS"), &TFSScreenFactory::GetScreen);

    // Files open in the source viewer.
    Storyboard& board = Storyboard::main();
    board.registerScene(SourceViewController::SceneIdentifier, [] { return new SourceViewController; });
    // The name must equal the "Source" segue in the screen table's changeset and label item rows.
    board.registerSegue(QStringLiteral("Source"), SourceViewController::SceneIdentifier);
}
