/*
 * Runs the common steps of a saved-connection list: a tap passes the shown row to getToken, and
 * gotoNextScreen performs the transition once the log-on has worked. This base getToken merely
 * logs a warning with the class name, so a subclass has to override it for a tap to log on.
 */
#include "framework/data/ServerDataController.h"

#include "core/store/Server.h"
#include "framework/data/GridViewControllerProtocol.h"

#include <QDebug>

ServerDataController::ServerDataController(QObject* parent) : TableDataController(parent) {}

void ServerDataController::tapOnDisclosure(qint64 index) {
    getToken(getRowData(index));
}

void ServerDataController::getToken(const QVariant& record) {
    Q_UNUSED(record);
    qWarning().noquote() << metaObject()->className() << "has no log-on for its saved connections";
}

void ServerDataController::gotoNextScreen() {
    GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return;
    grid->performSegueWithIdentifier(screen->toSegue, viewController());
}

bool ServerDataController::deleteRow() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid)
        return false;
    // A row that holds no ServerPtr converts to null and is refused below.
    const ServerPtr server = getRowData(grid->selectedIndex()).value<ServerPtr>();
    if (!server)
        return false;
    // A failed save has shown its alert; the list is not reloaded as if it had worked.
    return Server::Delete(server);
}
