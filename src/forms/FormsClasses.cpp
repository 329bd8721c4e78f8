/*
 * Registers the form controllers and detail forms, and gives DetailFormRegistry two callbacks: one
 * builds the root for a grid row's detail, the other finds the controller for a given root.
 */
#include "forms/FormsClasses.h"

#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchWebController.h"
#include "forms/detail/DirectoryDetailViewController.h"
#include "forms/detail/FilterDetailViewController.h"
#include "forms/detail/OrderingDetailViewController.h"
#include "forms/detail/ResponseRowDetailViewController.h"
#include "forms/detail/SortDetailViewController.h"

void registerForms() {
    ClassRegistry::registerClass<FenmarchController>();
    ClassRegistry::registerClass<FenmarchWebController>();
    ClassRegistry::registerClass<QuickDetailViewController>();
    // RemoteFileBrowserDataController::editRow asks for this form by its class name as a string,
    // so renaming the class means changing that string too.
    registerFormClass<DirectoryDetailViewController>();
    registerFormClass<FilterDetailViewController>();
    registerFormClass<SortDetailViewController>();
    registerFormClass<OrderingDetailViewController>();
    // Made from the root it builds for a grid's row, not through ShowDetail.
    ClassRegistry::registerClass<ResponseRowDetailViewController>();
    // The parent arrives as a plain QObject. The cast gives null when it is no BaseViewController,
    // and the root is then created with a null parent.
    DetailFormRegistry::setRowDetailRoot([](const QString& title, const ResponseColumns& columns,
                                            const ResponseRowPtr& row, QObject* parentController) {
        return QVariant::fromValue(ResponseRowDetailViewController::createResponseRowDetailWithTitle(
            title, columns, row, qobject_cast<BaseViewController*>(parentController)));
    });
    // Runs on the pool: the controller is made there, its view later on the main thread.
    DetailFormRegistry::setControllerForRoot([](const QVariant& root) -> BaseViewController* {
        // A variant holding no FmRootElementPtr yields a default-constructed one, which is passed
        // on without a check here.
        return FenmarchController::classControllerForRoot(root.value<FmRootElementPtr>());
    });
}
