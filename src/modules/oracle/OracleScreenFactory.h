#pragma once

#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QStringList>

// The Oracle screens: the schemas (users) and the menus and lists of their objects, the two dependency
// lists, the table designer and the query studio's two screens.
class OracleScreenFactory {
public:
    OracleScreenFactory() = delete;

    // A fresh definition, never null: an id the module does not hold keeps only its id, transition and
    // application.
    static ScreenDataPtr GetScreen(const QString& screenId, const ParentPtr& parent);
    // Every id the module defines, in table order.
    static QStringList screenIds();
};
