#pragma once

#include "framework/GridDouble.h"
#include "modules/sqlserver/SqlServerBridgeDataController.h"
#include "modules/sqlserver/SqlServerModule.h"
#include "modules/sqlserver/SqlServerScreenFactory.h"
#include "support/ModuleFixture.h"

// The server-side type of a SQL Server kind, as the bridge names it.
inline QString sqlType(const QString& kind) {
    return QStringLiteral("Quorral.Bridge.Sql.%1, Quorral.Bridge.Sql").arg(kind);
}

// A list open on a grid double under a link, with its own controller.
struct SqlServerList {
    GridDouble grid;
    SqlServerBridgeDataController controller;
    SqlServerBridgeScreenDataPtr screen;

    ParentPtr linkToSelected(qint64 row = 0) {
        grid.selected = row;
        return grid.createParent();
    }
};

// The SQL Server module on the shared module fixture. Every list call is answered by one row whose cells
// name their column and the method that sent them ("Schema@GetUserTables"), so a parameter shows where
// it was read.
class SqlServerFixture : public ModuleFixture {
protected:
    static inline const QStringList kColumns{
        "Database",  "Table",     "Schema",          "View",     "Name", "Key",  "Constraint", "Trigger",
        "Statistic", "Synonym",   "StoredProcedure", "Function", "Type", "Rule", "Default",    "Login",
        "Job",       "ArchiveNo", "Assembly",        "XmlSchema"};

    void registerModule() override { registerSqlServerModule(); }

    void SetUp() override {
        ModuleFixture::SetUp();
        for (const QString& id : SqlServerScreenFactory::screenIds()) {
            const auto screen =
                std::dynamic_pointer_cast<BridgeScreenData>(SqlServerScreenFactory::GetScreen(id, nullptr));
            if (!screen || screen->brigeType.isEmpty() || screen->bridgeMethod.isEmpty())
                continue;
            bridge.addReply(screen->brigeType, screen->bridgeMethod, rowNaming(screen->bridgeMethod));
        }
    }

    // One row whose cells are "<column>@<method>".
    static QJsonObject rowNaming(const QString& method, const QStringList& columns = kColumns) {
        QStringList cells;
        for (const QString& column : columns)
            cells.append(column + QLatin1Char('@') + method);
        return tableReply(columns, {cells});
    }

    // Opens the screen under the link and waits for its list call; the call's body.
    QJsonObject open(SqlServerList& list, const QString& id, const ParentPtr& link) {
        list.screen =
            std::dynamic_pointer_cast<SqlServerBridgeScreenData>(SqlServerScreenFactory::GetScreen(id, link));
        if (!list.screen)
            return {};
        return loadOnGrid(list.grid, list.controller, list.screen, link);
    }

    // A menu's link under its opener, as a tile tap makes it; the fixture keeps the menu and the link,
    // which the chain holds only weakly.
    ParentPtr menuLink(const QString& id, const ParentPtr& opener) {
        auto link = std::make_shared<Parent>();
        const ScreenDataPtr menu = SqlServerScreenFactory::GetScreen(id, opener);
        kept.append(menu);
        link->screen = menu;
        link->parent = opener;
        keptLinks.append(link);
        return link;
    }

    QList<ScreenDataPtr> kept;
    QList<ParentPtr> keptLinks;

    // The databases list answering the one database "Sales", its row selected, and that database's menu.
    void openSalesDatabase() {
        bridge.addReply(sqlType(QStringLiteral("Database")), QStringLiteral("GetUserDatabase"),
                        tableReply({"Database"}, {{"Sales"}}));
        ASSERT_FALSE(open(databases, QStringLiteral("SCREEN_SQLSERVER_DATABASES"), nullptr).isEmpty());
        database = databases.linkToSelected();
        databaseHome = menuLink(QStringLiteral("SCREEN_SQLSERVER_DATABASE_HOME"), database);
    }

    SqlServerList databases;
    ParentPtr database;
    ParentPtr databaseHome;

    // The body of the next request after before, once it came.
    QJsonObject nextBody(qsizetype before) {
        if (!waitForRequests(before + 1))
            return {};
        return bridge.requests().at(before).body;
    }

    static QStringList texts(const QJsonArray& values) {
        QStringList list;
        for (const QJsonValue& value : values)
            list.append(value.toString());
        return list;
    }
};
