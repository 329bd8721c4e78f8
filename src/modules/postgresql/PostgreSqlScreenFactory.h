#pragma once

#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QStringList>

// The screens of the PostgreSQL module after the saved-servers list, read from one table of definitions.
class PostgreSqlScreenFactory {
public:
    PostgreSqlScreenFactory() = delete;

    // A fresh definition of that id; an id outside the table has only its id, transition and application.
    static ScreenDataPtr GetScreen(const QString& screenId, const ParentPtr& parent);
    // Every id of the table, in table order.
    static QStringList screenIds();
};
