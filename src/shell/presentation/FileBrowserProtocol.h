#pragma once

#include "core/files/FileInfo.h"

class QObject;

// The delegate of the open and save dialogs: told of the chosen file, and asked to close a dialog that
// is shown in a popup.
class FileBrowserProtocol {
public:
    virtual ~FileBrowserProtocol() = default;

    // The chosen file (or the one to write) and the dialog's controller.
    virtual void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) = 0;
    // Optional: closes the popup that shows the dialog; nothing by default. The form with the dialog
    // falls back on the plain one.
    virtual void dismissPopup() {}
    virtual void dismissPopup(QObject* dialog) {
        (void)dialog;
        dismissPopup();
    }
};
