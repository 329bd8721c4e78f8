#include "forms/FormsClasses.h"

#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchWebController.h"
#include "forms/detail/OrderingDetailViewController.h"

void registerForms() {
    ClassRegistry::registerClass<FenmarchController>();
    ClassRegistry::registerClass<FenmarchWebController>();
    ClassRegistry::registerClass<QuickDetailViewController>();
    registerFormClass<OrderingDetailViewController>();
    // Runs on the pool: the controller is made there, its view later on the main thread.
    DetailFormRegistry::setControllerForRoot([](const QVariant& root) -> BaseViewController* {
        return FenmarchController::classControllerForRoot(root.value<FmRootElementPtr>());
    });
}
