#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved SQL Server data source: Name and Data Source; Windows Authentication, User and
// Password under "Login Info".
class SqlServerDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit SqlServerDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
};
