#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved Oracle data source: Name and Data Source; Windows Authentication, User and Password
// under "Login Info".
class OracleDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit OracleDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
};
