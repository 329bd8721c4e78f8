#pragma once

#include "files/CloudFileBrowserDataController.h"

// The general browser of the cloud documents: the cloud dialog's list, search and delete, with a tap
// that previews the document.
class GeneralCloudFileBrowserController : public CloudFileBrowserDataController {
    Q_OBJECT
public:
    static inline const QString BrowserScreenId = QStringLiteral("SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID");

    Q_INVOKABLE explicit GeneralCloudFileBrowserController(QObject* parent = nullptr);

    // Fetches the document the tile shows and previews it.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
};
