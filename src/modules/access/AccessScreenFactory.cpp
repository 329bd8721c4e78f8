/*
 * Defines the screens of the Access module as rows of one static table and builds a definition
 * from the row whose id is asked for. Small helpers fill in what menus and lists have in common,
 * so a row states just its own differences; two rows are written out in full. Screens refer to
 * each other by id text: tiles and childscreen lead downwards, while parameters point back up to
 * the ancestor screen that supplies a value.
 */
#include "modules/access/AccessScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/access/AccessBridgeScreenData.h"

#include <vector>

namespace {

// Class names are given as text since screen definitions name their classes that way; a
// misspelling is not caught when compiling.
const char* const AccessTiles = "GenericRowViewController";
const char* const AccessColumns = "ColumnsRowViewController";
const char* const AccessGrid = "AccessBridgeDataController";

// The type a row names decides which bridge class its method belongs to: "Columns" is used with
// Table, Query and Relation alike, and the type alone tells them apart.
const char* const AccessDatabase = "Quorral.Bridge.Access.Database, Quorral.Bridge.Access";
const char* const AccessTable = "Quorral.Bridge.Access.Table, Quorral.Bridge.Access";
const char* const AccessQuery = "Quorral.Bridge.Access.Query, Quorral.Bridge.Access";
const char* const AccessRelation = "Quorral.Bridge.Access.Relation, Quorral.Bridge.Access";

// Takes the column Table from the tables screen; shared by the screens below it: columns, indexes,
// index columns and browse.
const ScreenParameter AccessTableName{"Table", "SCREEN_ACCESS_TABLE"};

// The menus: tiles of their screens and only the home button.
ScreenRow accessMenu(ScreenRow row) {
    // The row arrives by value and is changed and returned, so the fields set here replace those
    // given in the table, while id, tiles and titleField pass through.
    row.title = "Home";
    row.dataController = "MetroDataController";
    row.rowView = AccessTiles;
    row.menu = true;
    row.disclosure = true;
    row.buttons = {12};
    return row;
}

// The lists: refresh, studio, pager, home, row detail, share and the switch, plus Script where the row has
// an entity.
ScreenRow accessList(ScreenRow row, const char* rowView, const char* alternate) {
    // Title, image, childscreen, bridge call and keys stay as the table gave them. The buttons are
    // replaced as a whole, so a row that set its own before coming here would lose them.
    row.dataController = AccessGrid;
    row.rowView = rowView;
    row.alternateRowView = alternate;
    row.buttons = {4, 5, 7, 12, 27, 35, 40};
    // SCREEN_ACCESS_TABLE has the entity TABLE and ends up with 4, 5, 7, 12, 27, 35, 40, 8;
    // SCREEN_ACCESS_TABLE_COLUMN has none and keeps the first seven.
    if (row.entity)
        row.buttons.push_back(8);
    return row;
}

// Tables, indexes, queries, relations and the project's objects show tiles first.
ScreenRow accessObjects(ScreenRow row) {
    return accessList(std::move(row), AccessTiles, AccessColumns);
}

// Column lists swap the two views: the column grid comes first and the tiles are the alternate.
ScreenRow accessColumns(ScreenRow row) {
    return accessList(std::move(row), AccessColumns, AccessTiles);
}

const std::vector<ScreenRow>& screens() {
    // Built once, on the first call, and shared from then on. The longest path is
    // SCREEN_ACCESS_HOME, SCREEN_ACCESS_TABLE, SCREEN_ACCESS_TABLE_HOME,
    // SCREEN_ACCESS_TABLE_INDEX, SCREEN_ACCESS_INDEX_COUMN; the last takes Table from the second
    // of these and Index from the fourth, in that order. An id is spelled out in its own row and
    // wherever tiles, childscreen or parameters refer to it, so a rename must change all of them.
    // Browse does not go through accessList, which would add button 35 and an alternate view.
    static const std::vector<ScreenRow> table{
        // ---- menus ----
        accessMenu({.id = "SCREEN_ACCESS_HOME",
                    .tiles = {"SCREEN_ACCESS_TABLE", "SCREEN_ACCESS_QUERY", "SCREEN_ACCESS_RELATION",
                              "SCREEN_ACCESS_FORM", "SCREEN_ACCESS_REPORT", "SCREEN_ACCESS_MODULE",
                              "SCREEN_ACCESS_MACRO"}}),
        accessMenu({.id = "SCREEN_ACCESS_TABLE_HOME",
                    .tiles = {"SCREEN_ACCESS_TABLE_COLUMN", "SCREEN_ACCESS_TABLE_INDEX",
                              "SCREEN_ACCESS_TABLE_BROWSE"},
                    .titleField = "Table"}),
        // ---- tables ----
        accessObjects({.id = "SCREEN_ACCESS_TABLE",
                       .title = "Tables",
                       .image = "tables",
                       .childscreen = "SCREEN_ACCESS_TABLE_HOME",
                       .type = AccessTable,
                       .method = "Tables",
                       .keyFields = {"Table"},
                       .entity = "TABLE"}),
        accessColumns({.id = "SCREEN_ACCESS_TABLE_COLUMN",
                       .title = "Columns",
                       .image = "columns",
                       .type = AccessTable,
                       .method = "Columns",
                       .parameters = {AccessTableName},
                       .keyFields = {"TableColumn"}}),
        accessObjects({.id = "SCREEN_ACCESS_TABLE_INDEX",
                       .title = "Indexes",
                       .image = "indexes",
                       .childscreen = "SCREEN_ACCESS_INDEX_COUMN",
                       .type = AccessTable,
                       .method = "Indexes",
                       .parameters = {AccessTableName},
                       .keyFields = {"Index", "Table"},
                       .entity = "INDEX"}),
        accessColumns({.id = "SCREEN_ACCESS_INDEX_COUMN",
                       .title = "Columns",
                       .image = "columns",
                       .type = AccessTable,
                       .method = "IndexColumns",
                       .parameters = {AccessTableName, {"Index", "SCREEN_ACCESS_TABLE_INDEX"}},
                       .keyFields = {"IndexColumn"},
                       .titleField = "Index"}),
        // The browsed rows have no key and only the column grid.
        {.id = "SCREEN_ACCESS_TABLE_BROWSE",
         .title = "Browse",
         .dataController = AccessGrid,
         .rowView = AccessColumns,
         .image = "columns",
         .buttons = {4, 5, 7, 12, 27, 40},
         .type = AccessTable,
         .method = "Browse",
         .parameters = {AccessTableName}},
        // ---- queries and relations ----
        // Nothing opens a query's columns: the queries list leads nowhere.
        accessObjects({.id = "SCREEN_ACCESS_QUERY",
                       .title = "Queries",
                       .image = "queries",
                       .type = AccessQuery,
                       .method = "Queries",
                       .keyFields = {"Query"},
                       .entity = "QUERY"}),
        accessColumns({.id = "SCREEN_ACCESS_QUERY_COLUMN",
                       .title = "Columns",
                       .image = "columns",
                       .type = AccessQuery,
                       .method = "Columns",
                       .parameters = {{"Query", "SCREEN_ACCESS_QUERY"}},
                       .keyFields = {"QueryColumn"},
                       .titleField = "Query"}),
        accessObjects({.id = "SCREEN_ACCESS_RELATION",
                       .title = "Relations",
                       .image = "relations",
                       .childscreen = "SCREEN_ACCESS_RELATION_COLUMN",
                       .type = AccessRelation,
                       .method = "Relations",
                       .keyFields = {"Relation"},
                       .entity = "RELATION"}),
        accessColumns({.id = "SCREEN_ACCESS_RELATION_COLUMN",
                       .title = "Columns",
                       .image = "columns",
                       .type = AccessRelation,
                       .method = "Columns",
                       .parameters = {{"Relation", "SCREEN_ACCESS_RELATION"}},
                       .keyFields = {"Table", "Name"},
                       .titleField = "Relation"}),
        // ---- the project's objects ----
        accessObjects({.id = "SCREEN_ACCESS_FORM",
                       .title = "Forms",
                       .image = "forms",
                       .type = AccessDatabase,
                       .method = "Forms",
                       .keyFields = {"Form"},
                       .entity = "FORM"}),
        accessObjects({.id = "SCREEN_ACCESS_REPORT",
                       .title = "Reports",
                       .image = "reports",
                       .type = AccessDatabase,
                       .method = "Reports",
                       .keyFields = {"Report"},
                       .entity = "REPORT"}),
        accessObjects({.id = "SCREEN_ACCESS_MODULE",
                       .title = "Modules",
                       .image = "modules",
                       .type = AccessDatabase,
                       .method = "Modules",
                       .keyFields = {"Module"},
                       .entity = "MODULE"}),
        accessObjects({.id = "SCREEN_ACCESS_MACRO",
                       .title = "Macros",
                       .image = "macros",
                       .type = AccessDatabase,
                       .method = "Macros",
                       .keyFields = {"Macro"},
                       .entity = "MACRO"}),
        // ---- the query studio, in the opener's application; Access has no database query screen ----
        {.id = "SCREEN_QUERY_STUDIO",
         .title = "Query",
         .dataController = "AccessQueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {9, 12, 31, 32}},
    };
    return table;
}

} // namespace

// The parent link goes along with the table so that a definition can depend on its opener: the
// query studio row asks for that with inheritsApplication, while the AccessBridgeScreenData
// constructor starts each definition off with APP_ACCESS.
ScreenDataPtr AccessScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    return ModuleScreenFactories::screenFromTable<AccessBridgeScreenData>(screens(), screenId, parent);
}

// Reads the same table as GetScreen, so a row added there is listed here too, in table order.
QStringList AccessScreenFactory::screenIds() {
    QStringList ids;
    for (const ScreenRow& row : screens())
        ids.append(QString::fromLatin1(row.id));
    return ids;
}
