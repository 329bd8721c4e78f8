#pragma once

#include "forms/modules/SavedConnectionList.h"

// The saved MySQL servers: a new one starts on port 3306 with the "latin1" character set. Checks and saves a
// connection and logs on to the tapped one.
class MySqlDataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlDataController(QObject* parent = nullptr);
};
