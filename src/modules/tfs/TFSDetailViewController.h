#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved TFS connection: Name and TFS Url; User and Password under "Login Info".
class TFSDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit TFSDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
};
