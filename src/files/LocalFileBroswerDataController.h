#pragma once

#include "files/FileBrowserDataController.h"

// The general browser of the application's documents, opened from the settings menu: the same listing,
// search, new folder and delete as the local dialog, with a delete button on each tile; a folder opens
// as the next level and a file in the preview.
class LocalFileBroswerDataController : public FileBrowserDataController {
    Q_OBJECT
public:
    static inline const QString BrowserScreenId = QStringLiteral("SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID");

    Q_INVOKABLE explicit LocalFileBroswerDataController(QObject* parent = nullptr);

    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // 1: a delete button on each tile.
    Q_INVOKABLE int tilesButtons() const { return 1; }
};
