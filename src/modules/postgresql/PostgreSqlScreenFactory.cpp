/*
 * Defines the PostgreSQL module's screens as rows of one static table and turns a row into a
 * screen definition on request. The rows link to each other by id: a menu names its tiles, a list
 * names its child screen, and a parameter names the list whose row supplies its value. Small
 * helpers add the controller and row views that menus or lists have in common before a row enters
 * the table. GetScreen and screenIds both read that table, so a new row is picked up by both.
 */
#include "modules/postgresql/PostgreSqlScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/postgresql/PostgreSqlScreenData.h"

#include <vector>

namespace {

// Class names are held as text, so renaming a class such as PostgreSqlBridgeDataController still
// compiles but leaves the screens naming a class that is gone. Change the two together.
const char* const PgTiles = "GenericRowViewController";
const char* const PgColumns = "ColumnsRowViewController";
const char* const PgGrid = "PostgreSqlBridgeDataController";

// The same text is written out in PostgreSqlBridgeDataController::scriptTouched, so a change here
// has to be made there too.
const char* const PgDatabase = "Quorral.Bridge.PostgreSql.Database, Quorral.Bridge.PostgreSql";
const char* const PgTable = "Quorral.Bridge.PostgreSql.Table, Quorral.Bridge.PostgreSql";
const char* const PgView = "Quorral.Bridge.PostgreSql.View, Quorral.Bridge.PostgreSql";
const char* const PgFunction = "Quorral.Bridge.PostgreSql.Function, Quorral.Bridge.PostgreSql";
// The users list keys its rows on "usename", which is PostgreSQL's own spelling of that column and
// not a slip.
const char* const PgUser = "Quorral.Bridge.PostgreSql.User, Quorral.Bridge.PostgreSql";

// A parameter is a column and the id of the list to read it from. With database shop selected in
// the databases list, this one stands for "shop" on every screen below it.
const ScreenParameter PgDatabaseName{"datname", "SCREEN_POSTGRESQL_DATABASES"};
const ScreenParameter PgSchemaName{"schema_name", "SCREEN_POSTGRESQL_SCHEMA"};
// Reads the tables list only. The views list also has a "table_name" column, so the view's column
// screen names its own source instead of using this constant.
const ScreenParameter PgTableName{"table_name", "SCREEN_POSTGRESQL_SCHEMA_TABLE"};

// Menus show tiles and get no data controller name from here, unlike the lists below.
ScreenRow pgMenu(ScreenRow row) {
    return databaseMenu(std::move(row), PgTiles);
}

// Gives a list the module's shared data controller, with the column view named ahead of the tile
// view. The row is taken by value and moved on, so callers can pass a braced row directly.
ScreenRow pgList(ScreenRow row) {
    return databaseList(std::move(row), PgGrid, PgColumns, PgTiles);
}

// A list that shows tiles first and the column grid as its alternate.
ScreenRow pgTilesFirst(ScreenRow row) {
    // Both views are set before pgList runs, because the tiles-first order depends on the shared
    // helper finding them already filled in.
    row.rowView = PgTiles;
    row.alternateRowView = PgColumns;
    return pgList(std::move(row));
}

// The table is built on the first call and shared by all later ones, so its rows must be treated
// as read-only. Fields in a row are designated initializers, which C++ requires in the order
// ScreenRow declares them; a field may be left out but not moved. The constants above have to be
// initialized first, so this function must not be called from another file's static initializer.
const std::vector<ScreenRow>& screens() {
    // Parameter order varies between rows and has to match the method called. Lists directly below
    // a schema pass database, schema. Lists below a table pass database, table, schema, so the
    // columns of public.orders in shop are asked for with "shop", "orders", "public". Index and
    // constraint columns below a table pass database, object, table. Triggers, constraints and
    // rules have two key fields, the name and its table, because PostgreSQL lets two tables use
    // the same name for them. Function arguments are found by "specific_name", since overloaded
    // functions share one "routine_name".
    static const std::vector<ScreenRow> table{
        // ---- menus ----
        pgMenu({.id = "SCREEN_POSTGRESQL_HOME",
                .tiles = {"SCREEN_POSTGRESQL_USERS", "SCREEN_POSTGRESQL_DATABASES"},
                .titleField = "name"}),
        pgMenu({.id = "SCREEN_POSTGRESQL_SCHEMA_HOME",
                .image = "schemas",
                .tiles = {"SCREEN_POSTGRESQL_SCHEMA_DOMAIN", "SCREEN_POSTGRESQL_SCHEMA_FUNCTION",
                          "SCREEN_POSTGRESQL_SCHEMA_SEQUENCE", "SCREEN_POSTGRESQL_SCHEMA_TABLE",
                          "SCREEN_POSTGRESQL_SCHEMA_TRIGGER", "SCREEN_POSTGRESQL_SCHEMA_VIEW",
                          "SCREEN_POSTGRESQL_SCHEMA_INDEX"},
                .titleField = "schema_name"}),
        pgMenu({.id = "SCREEN_POSTGRESQL_TABLE_HOME",
                .tiles = {"SCREEN_POSTGRESQL_TABLE_COLUMN", "SCREEN_POSTGRESQL_TABLE_INDEX",
                          "SCREEN_POSTGRESQL_TABLE_CONSTRAINT", "SCREEN_POSTGRESQL_TABLE_TRIGGER",
                          "SCREEN_POSTGRESQL_TABLE_RULE", "SCREEN_POSTGRESQL_TABLE_BROWSE_ID"},
                .titleField = "table_name"}),
        // ---- users, databases, schemas and the objects of a schema ----
        pgList({.id = "SCREEN_POSTGRESQL_USERS",
                .title = "Users",
                .image = "users",
                .disclosure = false,
                .type = PgUser,
                .method = "GetAllUsers",
                .keyFields = {"usename"}}),
        pgTilesFirst({.id = "SCREEN_POSTGRESQL_DATABASES",
                      .title = "Databases",
                      .image = "databases",
                      .childscreen = "SCREEN_POSTGRESQL_SCHEMA",
                      .type = PgDatabase,
                      .method = "Databases",
                      .keyFields = {"datname"}}),
        pgTilesFirst({.id = "SCREEN_POSTGRESQL_SCHEMA",
                      .title = "Schemas",
                      .image = "database",
                      .childscreen = "SCREEN_POSTGRESQL_SCHEMA_HOME",
                      .type = PgDatabase,
                      .method = "Schemas",
                      .parameters = {PgDatabaseName},
                      .keyFields = {"schema_name"}}),
        pgList({.id = "SCREEN_POSTGRESQL_SCHEMA_DOMAIN",
                .title = "Domains",
                .image = "domains",
                .childscreen = "SCREEN_POSTGRESQL_DOMAIN_CONSTRAINT",
                .type = PgDatabase,
                .method = "Domains",
                .parameters = {PgDatabaseName, PgSchemaName},
                .keyFields = {"domain_name"}}),
        pgList({.id = "SCREEN_POSTGRESQL_SCHEMA_FUNCTION",
                .title = "Functions",
                .image = "functions",
                .childscreen = "SCREEN_POSTGRESQL_FUNCTION_ARGUMENTS",
                .type = PgFunction,
                .method = "Functions",
                .parameters = {PgDatabaseName, PgSchemaName},
                .keyFields = {"routine_name"},
                .entity = "FUNCTION"}),
        pgList({.id = "SCREEN_POSTGRESQL_SCHEMA_SEQUENCE",
                .title = "Sequences",
                .image = "sequences",
                .type = PgDatabase,
                .method = "Sequences",
                .parameters = {PgDatabaseName, PgSchemaName},
                .keyFields = {"sequence_name"}}),
        pgList({.id = "SCREEN_POSTGRESQL_SCHEMA_TABLE",
                .title = "Tables",
                .image = "tables",
                .childscreen = "SCREEN_POSTGRESQL_TABLE_HOME",
                .type = PgTable,
                .method = "Tables",
                .parameters = {PgDatabaseName, PgSchemaName},
                .keyFields = {"table_name"},
                .entity = "TABLE"}),
        pgList({.id = "SCREEN_POSTGRESQL_SCHEMA_TRIGGER",
                .title = "Triggers",
                .image = "triggers",
                .type = PgDatabase,
                .method = "Triggers",
                .parameters = {PgDatabaseName, PgSchemaName},
                .keyFields = {"trigger_name", "event_object_table"},
                .entity = "TRIGGER"}),
        pgList({.id = "SCREEN_POSTGRESQL_SCHEMA_VIEW",
                .title = "Views",
                .image = "views",
                .childscreen = "SCREEN_POSTGRESQL_VIEW_COLUMN",
                .type = PgView,
                .method = "Views",
                .parameters = {PgDatabaseName, PgSchemaName},
                .keyFields = {"table_name"},
                .entity = "VIEW"}),
        pgList({.id = "SCREEN_POSTGRESQL_SCHEMA_INDEX",
                .title = "Indexes",
                .image = "indexes",
                .childscreen = "SCREEN_POSTGRESQL_SCHEMA_INDEX_COLUMNS",
                .type = PgDatabase,
                .method = "Indexes",
                .parameters = {PgDatabaseName, PgSchemaName},
                .keyFields = {"indexname"},
                .entity = "INDEX"}),
        // ---- lists below an object ----
        pgList(
            {.id = "SCREEN_POSTGRESQL_DOMAIN_CONSTRAINT",
             .title = "Constraints",
             .image = "constraints",
             .type = PgDatabase,
             .method = "DomainConstraints",
             .parameters = {PgDatabaseName, {"domain_name", "SCREEN_POSTGRESQL_SCHEMA_DOMAIN"}, PgSchemaName},
             .keyFields = {"constraint_name"},
             .entity = "DOMAINCONSTRAINT"}),
        pgList({.id = "SCREEN_POSTGRESQL_FUNCTION_ARGUMENTS",
                .title = "Arguments",
                .image = "arguments",
                .type = PgFunction,
                .method = "Arguments",
                .parameters = {PgDatabaseName,
                               {"specific_name", "SCREEN_POSTGRESQL_SCHEMA_FUNCTION"},
                               PgSchemaName},
                .keyFields = {"parameter_name"},
                .titleField = "routine_name"}),
        pgList({.id = "SCREEN_POSTGRESQL_VIEW_COLUMN",
                .title = "Columns",
                .image = "columns",
                .type = PgView,
                .method = "Columns",
                .parameters = {PgDatabaseName, {"table_name", "SCREEN_POSTGRESQL_SCHEMA_VIEW"}, PgSchemaName},
                .keyFields = {"column_name"},
                .titleField = "table_name"}),
        // The schema index list names its table "tablename".
        pgList({.id = "SCREEN_POSTGRESQL_SCHEMA_INDEX_COLUMNS",
                .title = "Columns",
                .image = "columns",
                .type = PgDatabase,
                .method = "IndexColumns",
                .parameters = {PgDatabaseName,
                               {"indexname", "SCREEN_POSTGRESQL_SCHEMA_INDEX"},
                               {"tablename", "SCREEN_POSTGRESQL_SCHEMA_INDEX"}},
                .keyFields = {"column_name"},
                .titleField = "indexname"}),
        pgList({.id = "SCREEN_POSTGRESQL_TABLE_COLUMN",
                .title = "Columns",
                .image = "columns",
                .type = PgTable,
                .method = "Columns",
                .parameters = {PgDatabaseName, PgTableName, PgSchemaName},
                .keyFields = {"column_name"}}),
        pgList({.id = "SCREEN_POSTGRESQL_TABLE_INDEX",
                .title = "Indexes",
                .image = "indexes",
                .childscreen = "SCREEN_POSTGRESQL_INDEX_COLUMNS",
                .type = PgTable,
                .method = "Indexes",
                .parameters = {PgDatabaseName, PgTableName, PgSchemaName},
                .keyFields = {"indexname"},
                .entity = "INDEX"}),
        pgList({.id = "SCREEN_POSTGRESQL_INDEX_COLUMNS",
                .title = "Columns",
                .image = "columns",
                .type = PgTable,
                .method = "IndexColumns",
                .parameters = {PgDatabaseName, {"indexname", "SCREEN_POSTGRESQL_TABLE_INDEX"}, PgTableName},
                .keyFields = {"column_name"},
                .titleField = "indexname"}),
        pgList({.id = "SCREEN_POSTGRESQL_TABLE_CONSTRAINT",
                .title = "Constraints",
                .image = "constraints",
                .childscreen = "SCREEN_POSTGRESQL_CONSTRAINT_COLUMNS",
                .type = PgTable,
                .method = "Constraints",
                .parameters = {PgDatabaseName, PgTableName, PgSchemaName},
                .keyFields = {"constraint_name", "table_name"},
                .entity = "CONSTRAINT"}),
        pgList({.id = "SCREEN_POSTGRESQL_CONSTRAINT_COLUMNS",
                .title = "Columns",
                .image = "columns",
                .type = PgTable,
                .method = "ConstraintColumns",
                .parameters = {PgDatabaseName,
                               {"constraint_name", "SCREEN_POSTGRESQL_TABLE_CONSTRAINT"},
                               PgTableName},
                .keyFields = {"column_name"},
                .titleField = "constraint_name"}),
        pgList({.id = "SCREEN_POSTGRESQL_TABLE_TRIGGER",
                .title = "Triggers",
                .image = "triggers",
                .type = PgTable,
                .method = "Triggers",
                .parameters = {PgDatabaseName, PgTableName, PgSchemaName},
                .keyFields = {"trigger_name", "table_name"},
                .entity = "TRIGGER"}),
        pgList({.id = "SCREEN_POSTGRESQL_TABLE_RULE",
                .title = "Rules",
                .image = "rules",
                .type = PgTable,
                .method = "Rules",
                .parameters = {PgDatabaseName, PgTableName, PgSchemaName},
                .keyFields = {"rulename", "table_name"},
                .entity = "RULE"}),
        // The browsed rows have no key and only the column grid.
        {.id = "SCREEN_POSTGRESQL_TABLE_BROWSE_ID",
         .title = "Browse",
         .dataController = PgGrid,
         .rowView = PgColumns,
         .image = "columns",
         .buttons = {4, 5, 7, 12, 27, 40},
         .type = PgTable,
         .method = "Browse",
         .parameters = {PgDatabaseName, PgTableName, PgSchemaName}},
        // ---- the query studio's screens, in the opener's application ----
        {.id = "SCREEN_QUERY_DATABASE",
         .title = "Query",
         .dataController = "PostgreSqlQueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {12, 40}},
        {.id = "SCREEN_QUERY_STUDIO",
         .title = "Query",
         .dataController = "PostgreSqlQueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {9, 12, 31, 32}},
    };
    // Tiles, child screens and parameter sources are plain text that the compiler can't check. A
    // mistyped id therefore shows up only at run time, where GetScreen answers it with a bare
    // definition. SCREEN_QUERY_RESULT, the child of both query screens, has no row in this table.
    return table;
}

} // namespace

// The template argument decides the class of the result. PostgreSqlScreenData sets its application
// in its constructor, before any row can be applied, which is why an id outside the table still
// carries "APP_POSTGRESQL".
ScreenDataPtr PostgreSqlScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    return ModuleScreenFactories::screenFromTable<PostgreSqlScreenData>(screens(), screenId, parent);
}

// Builds a new list on each call, from SCREEN_POSTGRESQL_HOME to SCREEN_QUERY_STUDIO, so the
// caller may change it freely.
QStringList PostgreSqlScreenFactory::screenIds() {
    QStringList ids;
    // The ids are converted as Latin-1, so they have to stay within that character set to match
    // the text a caller passes to GetScreen.
    for (const ScreenRow& row : screens())
        ids.append(QString::fromLatin1(row.id));
    return ids;
}
