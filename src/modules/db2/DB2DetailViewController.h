#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved DB2 database: Name, Server, Port and Database; User and Password under "Login Info".
class DB2DetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DB2DetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
};
