#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved MySQL server: Name, Server, Port and Charset; User and Password under "Login Info".
class MySqlDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
};
