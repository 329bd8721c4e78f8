/*
 * Connects the module to the program through registries: classes known by name, the maker of unit
 * test pages, the screen factory and the workspace's scene. It shows nothing itself; what it hands
 * over are types and functions to be used later.
 */
#include "modules/visualstudio/VisualStudioModule.h"

#include "forms/FormsClasses.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/visualstudio/AddReferenceDataController.h"
#include "modules/visualstudio/ReflectorDataController.h"
#include "modules/visualstudio/ReflectorViewController.h"
#include "modules/visualstudio/TemplateSelectDataController.h"
#include "modules/visualstudio/UnitTestDataController.h"
#include "modules/visualstudio/UnitTestViewController.h"
#include "modules/visualstudio/VisualStudioCommands.h"
#include "modules/visualstudio/VisualStudioDataController.h"
#include "modules/visualstudio/VisualStudioDetailViewController.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioExplorerRowViewController.h"
#include "modules/visualstudio/VisualStudioHomeDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/ui/Storyboard.h"

void registerVisualStudioModule() {
    // The screen table names its data controllers and the explorer's row view as strings, such as
    // "UnitTestDataController". A class renamed here must be renamed there too.
    ClassRegistry::registerClass<VisualStudioDataController>();
    ClassRegistry::registerClass<VisualStudioExplorerDataController>();
    ClassRegistry::registerClass<VisualStudioHomeDataController>();
    ClassRegistry::registerClass<VisualStudioExplorerRowViewController>();
    ClassRegistry::registerClass<VisualStudioViewController>();
    ClassRegistry::registerClass<ReflectorDataController>();
    ClassRegistry::registerClass<ReflectorViewController>();
    ClassRegistry::registerClass<AddReferenceDataController>();
    ClassRegistry::registerClass<TemplateSelectDataController>();
    ClassRegistry::registerClass<UnitTestDataController>();
    ClassRegistry::registerClass<UnitTestViewController>();
    registerFormClass<VisualStudioDetailViewController>();
    // The View menu's Unit Test opens a tab of the chosen assembly's test classes.
    VisualStudioCommands::setUnitTestPageMaker([](const FileInfoPtr& assembly) -> ViewController* {
        // The lambda captures nothing, so it can be called long after this function has returned.
        return UnitTestViewController::forAssembly(assembly);
    });
    // Only the function's address is handed over; the table behind it is built when it is first
    // asked for.
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_VISUALSTUDIO"),
                                           &VisualStudioScreenFactory::GetScreen);
    // The saved list opens the workspace after a log-on.
    Storyboard& board = Storyboard::main();
    // Each call of the maker creates a new workspace, so no tabs or solution carry over from an
    // earlier one.
    board.registerScene(VisualStudioViewController::SceneIdentifier,
                        [] { return new VisualStudioViewController; });
    // The segue refers to the scene by its identifier, so both calls must use the same constant.
    board.registerSegue(QStringLiteral("VISUAL_STUDIO"), VisualStudioViewController::SceneIdentifier);
}
