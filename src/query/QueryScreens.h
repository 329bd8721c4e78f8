#pragma once

#include "framework/screens/ScreenData.h"

#include <QString>

// The studio's two screen definitions of a database module, as its screen table gives them: titled
// "Query", with the module's query data controller and the result grid as child screen.
// SCREEN_QUERY_STUDIO has mail, home, save and open; SCREEN_QUERY_DATABASE share and home, and Access
// has none.
class QueryScreens {
public:
    QueryScreens() = delete;

    // Null for another id, an application that is not a database module, or Access's second id.
    static ScreenDataPtr GetScreen(const QString& screenId, const QString& application);
};
