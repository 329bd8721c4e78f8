#pragma once

#include "forms/modules/SavedConnectionList.h"
#include "shell/presentation/FileBrowserProtocol.h"

// The saved Access databases: files on the bridge machine. A new one starts from a file chosen in the
// bridge machine's open dialog; the connection token is cleared before that dialog and before a log-on,
// so both carry the bridge session.
class AccessDataController : public SavedConnectionList, public FileBrowserProtocol {
    Q_OBJECT
public:
    Q_INVOKABLE explicit AccessDataController(QObject* parent = nullptr);

    // Opens the bridge machine's open dialog over every file.
    Q_INVOKABLE void addRow() override;
    // The chosen file becomes a new connection as user "Admin", opened in the form. The dialog is left to
    // close as the form shows.
    void fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) override;
};
