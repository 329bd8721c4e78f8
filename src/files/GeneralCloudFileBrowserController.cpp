/*
 * Turns a tap on a cloud document's tile into a preview over the current screen.
 */
#include "files/GeneralCloudFileBrowserController.h"

#include "shell/controllers/BaseViewController.h"
#include "shell/web/VantelPreviewController.h"

GeneralCloudFileBrowserController::GeneralCloudFileBrowserController(QObject* parent)
    : CloudFileBrowserDataController(parent) {}

void GeneralCloudFileBrowserController::tapOnDisclosure(qint64 index) {
    const QString name = documentAt(index);
    // An index that yields no document name ends the tap here, before a preview is asked for.
    if (name.isEmpty())
        return;
    if (auto* screen = qobject_cast<BaseViewController*>(viewController()))
        VantelPreviewController::createPreviewController(name, true, screen);
}
