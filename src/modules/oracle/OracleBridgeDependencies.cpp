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
    // The list's own transition leads to its children; the one it was opened by leads to a list.
    ChildScreenSwap::perform(grid, screenId, link->nextSegue(), viewController());
}
