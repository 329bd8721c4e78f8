#pragma once

#include "forms/modules/SavedConnectionList.h"

// The saved PostgreSQL servers: a new one starts on port 5432. Checks and saves a connection and logs on to
// the tapped one.
class PostegreSqlDataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostegreSqlDataController(QObject* parent = nullptr);
};
