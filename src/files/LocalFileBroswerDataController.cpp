/*
 * Answers a tap in the general local browser by opening a folder or previewing a file.
 */
#include "files/LocalFileBroswerDataController.h"

#include "files/FileBrowserViewController.h"
#include "shell/web/VantelPreviewController.h"

LocalFileBroswerDataController::LocalFileBroswerDataController(QObject* parent)
    : FileBrowserDataController(parent) {}

void LocalFileBroswerDataController::tapOnDisclosure(qint64 index) {
    const FileInfoPtr entry = fileAt(index);
    if (!entry)
        return;
    // Folders must be sorted out first, because what follows hands the path to the preview.
    // BrowserScreenId gives the next level this browser's screen.
    if (entry->isDir) {
        openFolder(entry, BrowserScreenId);
        return;
    }
    if (auto* screen = qobject_cast<BaseViewController*>(viewController()))
        VantelPreviewController::createPreviewController(entry->fullName, false, screen);
}
