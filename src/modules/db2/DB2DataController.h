#pragma once

#include "forms/modules/SavedConnectionList.h"

// The saved DB2 databases: a new one starts on port 50000. Checks and saves a connection and logs on to
// the tapped one.
class DB2DataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2DataController(QObject* parent = nullptr);
};
