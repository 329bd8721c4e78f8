/*
 * Describes the MySQL screens as one table of rows and has a screen built from that table for a
 * requested id. Small wrappers pass the module's own names to the shared menu and list helpers,
 * and rows that fit neither are written out in full. Screens are linked by id through tiles,
 * childscreen and parameters: from the databases one goes to SCREEN_MYSQL_DATABASE, its tables,
 * SCREEN_MYSQL_TABLE_HOME and the lists of one table. The ids are text, so a broken link shows
 * only when the program runs.
 */
#include "modules/mysql/MySqlScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/mysql/MySqlBridgeScreenData.h"

#include <vector>

namespace {

const char* const MyTiles = "GenericRowViewController";
const char* const MyColumns = "ColumnsRowViewController";
// Spells the class that registerMySqlModule() registers. Renaming the class means changing this
// text too, and the compiler will not point it out.
const char* const MyGrid = "MySqlBridgeDataController";

// Type name, comma, assembly name, as .NET writes it. MySqlBridgeDataController repeats the
// Database text for its Script call, so a change here has to be made there as well.
const char* const MyDatabase = "Quorral.Bridge.MySql.Database, Quorral.Bridge.MySql";
const char* const MyTable = "Quorral.Bridge.MySql.Table, Quorral.Bridge.MySql";
const char* const MyView = "Quorral.Bridge.MySql.View, Quorral.Bridge.MySql";
const char* const MyProcedure = "Quorral.Bridge.MySql.Procedure, Quorral.Bridge.MySql";
const char* const MyFunction = "Quorral.Bridge.MySql.Function, Quorral.Bridge.MySql";
const char* const MyUser = "Quorral.Bridge.MySql.User, Quorral.Bridge.MySql";

// Names the column and the list that supplies the schema. The Script button looks up the same
// column on the same screen id with its own copies of both texts, so a rename must reach that
// controller too.
const ScreenParameter MySchema{"SCHEMA_NAME", "SCREEN_MYSQL_DATABASES"};
// Stands for a table chosen in the tables list only. Views are keyed by TABLE_NAME as well, but on
// SCREEN_MYSQL_VIEW, so the columns of a view name that screen instead of using this constant.
const ScreenParameter MyTableName{"TABLE_NAME", "SCREEN_MYSQL_TABLE"};

// The row is taken by value and moved on, so the strings and lists just written into it need not
// be copied again.
ScreenRow myMenu(ScreenRow row) {
    return databaseMenu(std::move(row), MyTiles);
}

// The three names passed on have the same type, so swapping two of them would still compile. The
// databases list sets its own pair of row views, tiles first, and the users list turns its
// disclosure off.
ScreenRow myList(ScreenRow row) {
    return databaseList(std::move(row), MyGrid, MyColumns, MyTiles);
}

// Parameters go from the inner object to the outer one. The columns of a schema-wide index need
// three: INDEX_NAME and TABLE_NAME from the index list, then the schema, because MySQL index names
// are unique only within a table, and two tables can each have a PRIMARY. The columns of a view
// have the bare id "Columns", and the childscreen of SCREEN_MYSQL_VIEW must match it exactly. The
// table designer uses the type and method of SCREEN_MYSQL_TABLE_COLUMN, but names a
// parameterBuilder where that row lists its parameters.
const std::vector<ScreenRow>& screens() {
    // Filled on the first call and then shared by later ones, so building screens repeatedly does
    // not rebuild the rows. The rows are const: what varies from one opening to the next has to
    // live in the screen built from them.
    static const std::vector<ScreenRow> table{
        // ---- menus ----
        myMenu({.id = "SCREEN_MYSQL_HOME",
                .tiles = {"SCREEN_MYSQL_USERS", "SCREEN_MYSQL_DATABASES"},
                .titleField = "name"}),
        myMenu({.id = "SCREEN_MYSQL_DATABASE",
                .image = "database",
                .tiles = {"SCREEN_MYSQL_TABLE", "SCREEN_MYSQL_VIEW", "SCREEN_MYSQL_INDEX",
                          "SCREEN_MYSQL_PROCEDURE", "SCREEN_MYSQL_FUNCTION", "SCREEN_MYSQL_TRIGGER"},
                .titleField = "SCHEMA_NAME"}),
        myMenu({.id = "SCREEN_MYSQL_TABLE_HOME",
                .tiles = {"SCREEN_MYSQL_TABLE_COLUMN", "SCREEN_MYSQL_TABLE_CONSTRAINT",
                          "SCREEN_MYSQL_TABLE_INDEX", "SCREEN_MYSQL_TABLE_TRIGGER",
                          "SCREEN_MYSQL_TABLE_BROWSE_ID"},
                .titleField = "TABLE_NAME"}),
        // ---- the server's databases and users ----
        myList({.id = "SCREEN_MYSQL_DATABASES",
                .title = "Databases",
                .rowView = MyTiles,
                .alternateRowView = MyColumns,
                .image = "databases",
                .childscreen = "SCREEN_MYSQL_DATABASE",
                .type = MyDatabase,
                .method = "Databases",
                .keyFields = {"SCHEMA_NAME"}}),
        myList({.id = "SCREEN_MYSQL_USERS",
                .title = "Users",
                .image = "users",
                .disclosure = false,
                .type = MyUser,
                .method = "GetAllUsers",
                .keyFields = {"USER"}}),
        // ---- the objects of a database ----
        [] {
            // The tables list is built in a lambda called on the spot, because it needs statements
            // after the helper has run and an initializer list takes only expressions.
            ScreenRow row = myList({.id = "SCREEN_MYSQL_TABLE",
                                    .title = "Tables",
                                    .image = "tables",
                                    .childscreen = "SCREEN_MYSQL_TABLE_HOME",
                                    .type = MyTable,
                                    .method = "Tables",
                                    .parameters = {MySchema},
                                    .keyFields = {"TABLE_NAME"},
                                    .entity = "TABLE"});
            // Set after myList() has returned, so nothing the helper does to the row can replace
            // them. No other row here has separate buttons for tablet and phone; the add, edit and
            // delete actions of the controller belong to this list.
            row.tabletButtons = {1, 2, 3};
            row.phoneButtons = {30};
            // The finished row takes its place in the table like its neighbours, which keeps the
            // order of the ids unchanged.
            return row;
        }(),
        myList({.id = "SCREEN_MYSQL_VIEW",
                .title = "Views",
                .image = "views",
                .childscreen = "Columns",
                .type = MyView,
                .method = "Views",
                .parameters = {MySchema},
                .keyFields = {"TABLE_NAME"},
                .entity = "VIEW"}),
        myList({.id = "SCREEN_MYSQL_INDEX",
                .title = "Indexes",
                .image = "indexes",
                .childscreen = "SCREEN_MYSQL_INDEX_COLUMNS",
                .type = MyDatabase,
                .method = "Indexes",
                .parameters = {MySchema},
                .keyFields = {"INDEX_NAME"}}),
        myList({.id = "SCREEN_MYSQL_PROCEDURE",
                .title = "Procedures",
                .image = "procedures",
                .childscreen = "SCREEN_MYSQL_PROCEDURE_ARGUMENTS",
                .type = MyProcedure,
                .method = "Procedures",
                .parameters = {MySchema},
                .keyFields = {"SPECIFIC_NAME"},
                .entity = "PROCEDURE"}),
        myList({.id = "SCREEN_MYSQL_FUNCTION",
                .title = "Functions",
                .image = "functions",
                .childscreen = "SCREEN_MYSQL_FUNCTION_ARGUMENTS",
                .type = MyFunction,
                .method = "Functions",
                .parameters = {MySchema},
                .keyFields = {"SPECIFIC_NAME"},
                .entity = "FUNCTION"}),
        myList({.id = "SCREEN_MYSQL_TRIGGER",
                .title = "Triggers",
                .image = "triggers",
                .type = MyDatabase,
                .method = "Triggers",
                .parameters = {MySchema},
                .keyFields = {"TRIGGER_NAME"},
                .entity = "TRIGGER"}),
        // ---- the lists of a table ----
        myList({.id = "SCREEN_MYSQL_TABLE_COLUMN",
                .title = "Columns",
                .image = "columns",
                .type = MyTable,
                .method = "Columns",
                .parameters = {MyTableName, MySchema},
                .keyFields = {"COLUMN_NAME"}}),
        myList({.id = "SCREEN_MYSQL_TABLE_CONSTRAINT",
                .title = "Constraints",
                .image = "constraints",
                .childscreen = "SCREEN_MYSQL_TABLE_CONSTRAINT_COLUMNS",
                .type = MyTable,
                .method = "Constraints",
                .parameters = {MyTableName, MySchema},
                .keyFields = {"CONSTRAINT_NAME"}}),
        myList({.id = "SCREEN_MYSQL_TABLE_CONSTRAINT_COLUMNS",
                .title = "Columns",
                .image = "columns",
                .type = MyTable,
                .method = "ConstraintColumns",
                .parameters = {{"CONSTRAINT_NAME", "SCREEN_MYSQL_TABLE_CONSTRAINT"}, MyTableName, MySchema},
                .keyFields = {"COLUMN_NAME"},
                .titleField = "CONSTRAINT_NAME"}),
        myList({.id = "SCREEN_MYSQL_TABLE_INDEX",
                .title = "Indexes",
                .image = "indexes",
                .childscreen = "SCREEN_MYSQL_TABLE_INDEX_COLUMNS",
                .type = MyTable,
                .method = "Indexes",
                .parameters = {MyTableName, MySchema},
                .keyFields = {"INDEX_NAME"}}),
        myList({.id = "SCREEN_MYSQL_TABLE_INDEX_COLUMNS",
                .title = "Columns",
                .image = "columns",
                .type = MyTable,
                .method = "IndexColumns",
                .parameters = {{"INDEX_NAME", "SCREEN_MYSQL_TABLE_INDEX"}, MyTableName, MySchema},
                .keyFields = {"COLUMN_NAME"},
                .titleField = "INDEX_NAME"}),
        myList({.id = "SCREEN_MYSQL_TABLE_TRIGGER",
                .title = "Triggers",
                .image = "triggers",
                .type = MyTable,
                .method = "Triggers",
                .parameters = {MyTableName, MySchema},
                .keyFields = {"TRIGGER_NAME"},
                .entity = "TRIGGER"}),
        // The browsed rows have no key and only the column grid.
        {.id = "SCREEN_MYSQL_TABLE_BROWSE_ID",
         .title = "Browse",
         .dataController = MyGrid,
         .rowView = MyColumns,
         .image = "columns",
         .buttons = {4, 5, 7, 12, 27, 40},
         .type = MyTable,
         .method = "Browse",
         .parameters = {MyTableName, MySchema}},
        // ---- the lists below a view, an index, a procedure and a function ----
        myList({.id = "Columns",
                .title = "Columns",
                .image = "columns",
                .type = MyView,
                .method = "Columns",
                .parameters = {{"TABLE_NAME", "SCREEN_MYSQL_VIEW"}, MySchema},
                .keyFields = {"COLUMN_NAME"},
                .titleField = "TABLE_NAME"}),
        myList({.id = "SCREEN_MYSQL_INDEX_COLUMNS",
                .title = "Columns",
                .image = "columns",
                .type = MyDatabase,
                .method = "IndexColumns",
                .parameters = {{"INDEX_NAME", "SCREEN_MYSQL_INDEX"},
                               {"TABLE_NAME", "SCREEN_MYSQL_INDEX"},
                               MySchema},
                .keyFields = {"COLUMN_NAME"},
                .titleField = "INDEX_NAME"}),
        myList({.id = "SCREEN_MYSQL_PROCEDURE_ARGUMENTS",
                .title = "Arguments",
                .image = "arguments",
                .type = MyProcedure,
                .method = "Arguments",
                .parameters = {{"SPECIFIC_NAME", "SCREEN_MYSQL_PROCEDURE"}, MySchema},
                .keyFields = {"PARAMETER_NAME"},
                .titleField = "SPECIFIC_NAME"}),
        myList({.id = "SCREEN_MYSQL_FUNCTION_ARGUMENTS",
                .title = "Arguments",
                .image = "arguments",
                .type = MyFunction,
                .method = "Arguments",
                .parameters = {{"SPECIFIC_NAME", "SCREEN_MYSQL_FUNCTION"}, MySchema},
                .keyFields = {"PARAMETER_NAME"},
                .titleField = "SPECIFIC_NAME"}),
        // ---- the table designer and the query studio's screens ----
        {.id = "SCREEN_MYSQL_TABLE_ADD_EDIT_ID",
         .title = "Table",
         .dataController = "TableAddEditDataController",
         .rowView = MyColumns,
         .form = "TableColumnDetailViewController",
         .buttons = {1, 2, 3, 8, 12, 40},
         .type = MyTable,
         .method = "Columns",
         .parameterBuilder = "tableParameters"},
        {.id = "SCREEN_QUERY_DATABASE",
         .title = "Query",
         .dataController = "MySqlQueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {12, 40}},
        {.id = "SCREEN_QUERY_STUDIO",
         .title = "Query",
         .dataController = "MySqlQueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {9, 12, 31, 32}},
    };
    // The reference stays valid until the program ends, because the table is static.
    return table;
}

} // namespace

// Has the signature that registerMySqlModule() stores under "APP_MYSQL". Screens are built as
// MySqlBridgeScreenData, whose constructor sets that same application; the two query studio rows
// ask for the opener's application through inheritsApplication instead.
ScreenDataPtr MySqlScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    return ModuleScreenFactories::screenFromTable<MySqlBridgeScreenData>(screens(), screenId, parent);
}

// Reads the ids from the same table that GetScreen() searches, so both know the same screens.
QStringList MySqlScreenFactory::screenIds() {
    QStringList ids;
    // Follows the order of the rows, starting with SCREEN_MYSQL_HOME. The view's column list
    // appears among them simply as "Columns", so code that goes by a common prefix would pass it
    // over.
    for (const ScreenRow& row : screens())
        ids.append(QString::fromLatin1(row.id));
    return ids;
}
