#pragma once

#include "forms/modules/SavedConnectionList.h"

// The saved Oracle data sources, always stored with port 0. Checks and saves a connection and logs on to
// the tapped one.
class OracleDataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleDataController(QObject* parent = nullptr);
};
