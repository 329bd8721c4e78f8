#pragma once

#include "shell/presentation/FileBrowserProtocol.h"

#include <QPointer>
#include <QString>

// The fields of an open or save dialog screen (the "FileBrowserViewController" scene), set by the
// opener before it shows. The dialog screen inherits it next to its screen controller.
class FileBrowserDialog {
public:
    virtual ~FileBrowserDialog() = default;

    // A save dialog has a file-name field and a Save button; an open dialog has neither.
    bool saveDialog = false;
    // Copied into the file-name field when the view loads.
    QString defaultFileName;
    // The file extension the dialog lists, such as "csv".
    QString type;
    // The folder shown first.
    QString startupDir;

    // Not owned; a delegate that is a QObject is dropped when it is destroyed.
    FileBrowserProtocol* fileBrowserDelegate() const;
    void setFileBrowserDelegate(FileBrowserProtocol* delegate);

private:
    FileBrowserProtocol* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;
    bool delegateIsObject_ = false;
};
