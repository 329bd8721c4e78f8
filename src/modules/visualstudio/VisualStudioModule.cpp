#include "modules/visualstudio/VisualStudioModule.h"

#include "forms/FormsClasses.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/visualstudio/VisualStudioDataController.h"
#include "modules/visualstudio/VisualStudioDetailViewController.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioExplorerRowViewController.h"
#include "modules/visualstudio/VisualStudioHomeDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/ui/Storyboard.h"

void registerVisualStudioModule() {
    ClassRegistry::registerClass<VisualStudioDataController>();
    ClassRegistry::registerClass<VisualStudioExplorerDataController>();
    ClassRegistry::registerClass<VisualStudioHomeDataController>();
    ClassRegistry::registerClass<VisualStudioExplorerRowViewController>();
    ClassRegistry::registerClass<VisualStudioViewController>();
    registerFormClass<VisualStudioDetailViewController>();
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_VISUALSTUDIO"),
                                           &VisualStudioScreenFactory::GetScreen);
    // The saved list opens the workspace after a log-on.
    Storyboard& board = Storyboard::main();
    board.registerScene(VisualStudioViewController::SceneIdentifier,
                        [] { return new VisualStudioViewController; });
    board.registerSegue(QStringLiteral("VISUAL_STUDIO"), VisualStudioViewController::SceneIdentifier);
}
