#pragma once

#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QStringList>

// The MySQL screens: menus of tiles, the lists the bridge fills, the table designer and the query
// studio's two screens.
class MySqlScreenFactory {
public:
    MySqlScreenFactory() = delete;

    // A fresh definition, never null: an id the module does not hold keeps only its id, transition and
    // application.
    static ScreenDataPtr GetScreen(const QString& screenId, const ParentPtr& parent);
    // Every id the module defines, in table order.
    static QStringList screenIds();
};
