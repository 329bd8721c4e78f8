#pragma once

#include "forms/modules/SavedConnectionList.h"

// The saved SQL Server data sources. Checks and saves a connection and logs on to
// the tapped one.
class SqlServerDataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerDataController(QObject* parent = nullptr);
};
