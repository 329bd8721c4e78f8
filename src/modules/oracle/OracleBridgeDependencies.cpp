#include "forms/modules/ChildScreenSwap.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "modules/oracle/OracleBridgeDataController.h"

void OracleBridgeDataController::dependentTouched(QObject* button) {
    Q_UNUSED(button);
    openDependencyList(QStringLiteral("SCREEN_ORACLE_DEPENDENCY"));
}

void OracleBridgeDataController::referenceTouched(QObject* button) {
    Q_UNUSED(button);
    openDependencyList(QStringLiteral("SCREEN_ORACLE_REFERENCE"));
}

void OracleBridgeDataController::openDependencyList(const QString& screenId) {
    if (!isRowSelected())
        return;
    GridViewControllerProtocol* grid = mainGridViewController();
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    if (!link)
        return;
    // The transition the list was opened by leads to a list screen; its own leads to its children.
    ChildScreenSwap::perform(grid, screenId, link->nextSegue(), viewController());
}
