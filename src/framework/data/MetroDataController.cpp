#include "framework/data/MetroDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "framework/data/GridViewControllerProtocol.h"

MetroDataController::MetroDataController(QObject* parent) : BaseMetroDataController(parent) {}

void MetroDataController::tapOnDisclosure(qint64 index) {
    Q_UNUSED(index); // the row view has made the tapped tile the selected one
    GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return;
    // The Visual Studio module points the client at its machine; the module lists use the bridge.
    if (screen->id == QLatin1String("SCREEN_HOME"))
        BridgeCaller::resetBridgeUrl();
    grid->performSegueWithIdentifier(screen->toSegue, viewController());
}
