#pragma once

#include "forms/modules/SavedConnectionList.h"

// The saved TFS connections. Checks and saves a connection and logs on to the tapped one, which opens its
// collections under the connection's name.
class TFSDataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFSDataController(QObject* parent = nullptr);
};
