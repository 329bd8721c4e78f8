#pragma once

#include "forms/modules/SavedConnectionForm.h"

// Adds or edits a saved PostgreSQL server: the standard connection form.
class PostgreSqlDetailViewController : public SavedConnectionForm {
    Q_OBJECT
public:
    Q_INVOKABLE explicit PostgreSqlDetailViewController(QObject* parent = nullptr);

    static FmRootElementPtr createForm();
};
