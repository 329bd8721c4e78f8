#include "modules/visualstudio/VisualStudioModule.h"

#include "forms/FormsClasses.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/registry/ClassRegistry.h"
#include "modules/visualstudio/VisualStudioDataController.h"
#include "modules/visualstudio/VisualStudioDetailViewController.h"
#include "modules/visualstudio/VisualStudioExplorerDataController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"

void registerVisualStudioModule() {
    ClassRegistry::registerClass<VisualStudioDataController>();
    ClassRegistry::registerClass<VisualStudioExplorerDataController>();
    registerFormClass<VisualStudioDetailViewController>();
    ModuleScreenFactories::registerFactory(QStringLiteral("APP_VISUALSTUDIO"),
                                           &VisualStudioScreenFactory::GetScreen);
}
