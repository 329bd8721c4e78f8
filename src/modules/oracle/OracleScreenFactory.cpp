/*
 * Turns a constant table of rows into the Oracle module's screens. GetScreen hands the table, the
 * wanted id and the parent link to ModuleScreenFactories, and screenIds walks the same table, so a
 * new row reaches both. Menus and lists first pass through small helpers that fill in what they
 * share. The two dependency lists cannot be settled that early, because their server method and
 * parameters depend on the list they are opened from; their rows carry a finish function that
 * works these out from the parent link.
 */
#include "modules/oracle/OracleScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/oracle/OracleBridgeScreenData.h"

#include <vector>

namespace {

// Class names held as text, which the compiler does not check. OraGrid has to spell the class that
// registerOracleModule registers.
const char* const OraTiles = "GenericRowViewController";
const char* const OraColumns = "ColumnsRowViewController";
const char* const OraGrid = "OracleBridgeDataController";

// Each text gives a bridge class and, after the comma, its assembly. OracleBridgeDataController
// spells the OraDatabase text out again for its Script call, so a renamed class has to be changed
// in both places.
const char* const OraDatabase = "Quorral.Bridge.Oracle.Database, Quorral.Bridge.Oracle";
const char* const OraTable = "Quorral.Bridge.Oracle.Table, Quorral.Bridge.Oracle";
const char* const OraView = "Quorral.Bridge.Oracle.View, Quorral.Bridge.Oracle";
const char* const OraProcedure = "Quorral.Bridge.Oracle.Procedure, Quorral.Bridge.Oracle";
const char* const OraFunction = "Quorral.Bridge.Oracle.Function, Quorral.Bridge.Oracle";
const char* const OraPackage = "Quorral.Bridge.Oracle.Package, Quorral.Bridge.Oracle";
const char* const OraUser = "Quorral.Bridge.Oracle.User, Quorral.Bridge.Oracle";

// These ids name a row and also the place a parameter is read from. The controller repeats the
// users and tables ids as plain text when it looks up owner and table, so a change made here alone
// would break those lookups.
const char* const OraUsers = "SCREEN_ORACLE_USERS";
const char* const OraTables = "SCREEN_ORACLE_TABLE";
const char* const OraViews = "SCREEN_ORACLE_VIEW";

// A parameter pairs a column with the screen that supplies its value, so OraOwner stands for the
// USERNAME picked in the users list, however many screens lie between.
const ScreenParameter OraOwner{"USERNAME", OraUsers};
const ScreenParameter OraTableName{"TABLE_NAME", OraTables};
const ScreenParameter OraViewName{"VIEW_NAME", OraViews};

// The list set: refresh, query studio, pager, home, row detail, share, and any more.
std::vector<quint32> oraListSet(std::initializer_list<quint32> more = {}) {
    // Extra buttons go behind these: oraListSet({35}) gives 4, 5, 7, 12, 27, 40, 35, and a call
    // without arguments, as in the browse list, gives the six alone.
    std::vector<quint32> buttons{4, 5, 7, 12, 27, 40};
    buttons.insert(buttons.end(), more);
    return buttons;
}

// Menus take this way instead of oraList, so they get neither OraGrid nor the list buttons here.
ScreenRow oraMenu(ScreenRow row) {
    return databaseMenu(std::move(row), OraTiles);
}

// The lists: columns first with tiles to switch to (35); Script (8) where the row has an entity, and
// the dependency lists (10, 11) where asked for.
ScreenRow oraList(ScreenRow row, bool dependencies = false) {
    // This overwrites a controller named in the row. The designer and query rows, which name their
    // own, therefore stand in the table without this helper.
    row.dataController = OraGrid;
    // A row that names its first view keeps its alternate as given: the users list starts with
    // tiles and switches to columns, while the browse list names only columns and gets no
    // alternate.
    if (!row.rowView) {
        row.rowView = OraColumns;
        row.alternateRowView = OraTiles;
    }
    // This default must come before the buttons added below: once 8 was pushed, the vector would
    // no longer be empty and the shared set would be skipped. A row with its own buttons keeps
    // them, as the function arguments list does.
    if (row.buttons.empty())
        row.buttons = oraListSet({35});
    // scriptTouched sends the screen's entity as the kind of object, so a list without one gets no
    // Script button. The tables list, with an entity and dependencies, ends with 4, 5, 7, 12, 27,
    // 40, 35, 8, 10, 11.
    if (row.entity)
        row.buttons.push_back(8);
    if (dependencies) {
        row.buttons.push_back(10);
        row.buttons.push_back(11);
    }
    return row;
}

// Dependencies and References ask the server opposite questions of a table or view than of the other
// objects; both name the opener's object by its first key field, then its owner.
void dependencyList(BridgeScreenData& screen, const ParentPtr& parent, bool dependencies) {
    // The opener is null without a parent, and also when the link's screen is gone, since the link
    // holds it weakly. The function still goes on and sends the owner alone.
    const ScreenDataPtr opener = parent ? parent->screen.lock() : nullptr;
    const auto list = std::dynamic_pointer_cast<BridgeScreenData>(opener);
    const bool tableOrView =
        opener && (opener->id == QLatin1String(OraTables) || opener->id == QLatin1String(OraViews));
    // Comparing the two flags covers four cases. From the tables list, true == true makes the
    // Dependencies screen call Dependencies, and true == false makes the References screen call
    // References. From the procedures list it turns round: false == true gives References for the
    // Dependencies screen, and false == false gives Dependencies for the References screen.
    screen.bridgeMethod =
        tableOrView == dependencies ? QStringLiteral("Dependencies") : QStringLiteral("References");
    // Filled in calling order, object before owner. Opened from the tables list, it holds
    // TABLE_NAME from SCREEN_ORACLE_TABLE, then USERNAME from SCREEN_ORACLE_USERS; from the
    // packages list the first entry is OBJECT_NAME from SCREEN_ORACLE_PACKAGE.
    screen.bridgeParameters = OrderedDictionary();
    // An opener without key fields is passed over, because first() needs a list that is not empty.
    if (list && !list->keyFields.isEmpty())
        screen.bridgeParameters.setObject(list->id, list->keyFields.first());
    screen.bridgeParameters.setObject(QString::fromLatin1(OraUsers), QString::fromLatin1(OraOwner.column));
}

// Rows hang together by id. A childscreen or tile leads down, and a parameter points back up to
// the screen that holds its value: the package arguments take PROCEDURE_NAME from the package's
// children, OBJECT_NAME from the packages list and USERNAME from the users list. An id changed in
// one row must be changed wherever it is named.
const std::vector<ScreenRow>& oraScreens() {
    // Built on the first call and kept until the program ends. Within a row the named fields must
    // follow ScreenRow's declaration order, or the code does not compile. The order of key fields
    // counts too, because Script and the dependency lists name the selected object by the first
    // one alone.
    static const std::vector<ScreenRow> table{
        // ---- menus ----
        oraMenu({.id = "SCREEN_ORACLE_USER_HOME",
                 .image = "user",
                 .tiles = {"SCREEN_ORACLE_TABLE", "SCREEN_ORACLE_VIEW", "SCREEN_ORACLE_INDEX",
                           "SCREEN_ORACLE_PROCEDURE", "SCREEN_ORACLE_FUNCTION", "SCREEN_ORACLE_TRIGGER",
                           "SCREEN_ORACLE_TYPE", "SCREEN_ORACLE_SEQUENCE", "SCREEN_ORACLE_SYNONYM",
                           "SCREEN_ORACLE_PACKAGE"},
                 .titleField = "USERNAME"}),
        oraMenu({.id = "SCREEN_ORACLE_TABLE_HOME",
                 .tiles = {"SCREEN_ORACLE_TABLE_COLUMN", "SCREEN_ORACLE_TABLE_CONSTRAINT",
                           "SCREEN_ORACLE_TABLE_INDEX", "SCREEN_ORACLE_TABLE_TRIGGER",
                           "SCREEN_ORACLE_TABLE_BROWSE_ID"},
                 .titleField = "TABLE_NAME"}),
        oraMenu({.id = "SCREEN_ORACLE_VIEW_HOME_ID",
                 .tiles = {"SCREEN_ORACLE_VIEW_COLUMN", "SCREEN_ORACLE_VIEW_TRIGGER"},
                 .titleField = "VIEW_NAME"}),

        // ---- the schemas and the objects of a schema ----
        oraList({.id = OraUsers,
                 .title = "Users",
                 .rowView = OraTiles,
                 .alternateRowView = OraColumns,
                 .childscreen = "SCREEN_ORACLE_USER_HOME",
                 .type = OraUser,
                 .method = "GetAllUsers",
                 .keyFields = {"USERNAME"},
                 .titleField = "name"}),
        oraList({.id = OraTables,
                 .title = "Tables",
                 .image = "tables",
                 .childscreen = "SCREEN_ORACLE_TABLE_HOME",
                 .tabletButtons = {1, 2, 3},
                 .phoneButtons = {30},
                 .type = OraTable,
                 .method = "Tables",
                 .parameters = {OraOwner},
                 .keyFields = {"TABLE_NAME"},
                 .entity = "TABLE"},
                true),
        oraList({.id = OraViews,
                 .title = "Views",
                 .image = "views",
                 .childscreen = "SCREEN_ORACLE_VIEW_HOME_ID",
                 .type = OraView,
                 .method = "Views",
                 .parameters = {OraOwner},
                 .keyFields = {"VIEW_NAME"},
                 .entity = "VIEW"},
                true),
        oraList({.id = "SCREEN_ORACLE_INDEX",
                 .title = "Indexes",
                 .image = "indexes",
                 .childscreen = "SCREEN_ORACLE_INDEX_COLUMNS",
                 .type = OraDatabase,
                 .method = "Indexes",
                 .parameters = {OraOwner},
                 .keyFields = {"INDEX_NAME"},
                 .entity = "INDEX"}),
        oraList({.id = "SCREEN_ORACLE_PROCEDURE",
                 .title = "Procedures",
                 .image = "procedures",
                 .childscreen = "SCREEN_ORACLE_PROCEDURE_ARGUMENTS",
                 .type = OraProcedure,
                 .method = "Procedures",
                 .parameters = {OraOwner},
                 .keyFields = {"OBJECT_NAME"},
                 .entity = "PROCEDURE"},
                true),
        oraList({.id = "SCREEN_ORACLE_FUNCTION",
                 .title = "Functions",
                 .image = "functions",
                 .childscreen = "SCREEN_ORACLE_FUNCTION_ARGUMENTS",
                 .type = OraFunction,
                 .method = "Functions",
                 .parameters = {OraOwner},
                 .keyFields = {"OBJECT_NAME"},
                 .entity = "FUNCTION"},
                true),
        oraList({.id = "SCREEN_ORACLE_TRIGGER",
                 .title = "Triggers",
                 .image = "triggers",
                 .type = OraDatabase,
                 .method = "Triggers",
                 .parameters = {OraOwner},
                 .keyFields = {"TRIGGER_NAME"},
                 .entity = "TRIGGER"},
                true),
        oraList({.id = "SCREEN_ORACLE_TYPE",
                 .title = "Types",
                 .image = "types",
                 .type = OraDatabase,
                 .method = "Types",
                 .parameters = {OraOwner},
                 .keyFields = {"TYPE_NAME"},
                 .entity = "TYPE"},
                true),
        oraList({.id = "SCREEN_ORACLE_SEQUENCE",
                 .title = "Sequences",
                 .image = "sequences",
                 .type = OraDatabase,
                 .method = "Sequences",
                 .parameters = {OraOwner},
                 .keyFields = {"SEQUENCE_NAME"},
                 .entity = "SEQUENCE"},
                true),
        oraList({.id = "SCREEN_ORACLE_SYNONYM",
                 .title = "Synonyms",
                 .image = "aliases",
                 .type = OraDatabase,
                 .method = "Synonyms",
                 .parameters = {OraOwner},
                 .keyFields = {"SYNONYM_NAME"},
                 .entity = "SYNONYM"}),
        oraList({.id = "SCREEN_ORACLE_PACKAGE",
                 .title = "Packages",
                 .image = "packages",
                 .childscreen = "SCREEN_ORACLE_PACKAGE_CHILDREN",
                 .type = OraPackage,
                 .method = "Packages",
                 .parameters = {OraOwner},
                 .keyFields = {"OBJECT_NAME"},
                 .entity = "PACKAGE"},
                true),

        // ---- the lists below an object ----
        oraList({.id = "SCREEN_ORACLE_INDEX_COLUMNS",
                 .title = "Columns",
                 .image = "columns",
                 .type = OraDatabase,
                 .method = "IndexColumns",
                 .parameters = {{"INDEX_NAME", "SCREEN_ORACLE_INDEX"}, OraOwner},
                 .keyFields = {"COLUMN_NAME"},
                 .titleField = "INDEX_NAME"}),
        oraList({.id = "SCREEN_ORACLE_PACKAGE_CHILDREN",
                 .title = "Columns",
                 .image = "procedures",
                 .childscreen = "SCREEN_ORACLE_PACKAGE_ARGUMENTS",
                 .type = OraPackage,
                 .method = "Children",
                 .parameters = {{"OBJECT_NAME", "SCREEN_ORACLE_PACKAGE"}, OraOwner},
                 .keyFields = {"PROCEDURE_NAME"},
                 .titleField = "OBJECT_NAME"}),
        oraList({.id = "SCREEN_ORACLE_PACKAGE_ARGUMENTS",
                 .title = "Columns",
                 .image = "arguments",
                 .type = OraPackage,
                 .method = "Arguments",
                 .parameters = {{"PROCEDURE_NAME", "SCREEN_ORACLE_PACKAGE_CHILDREN"},
                                {"OBJECT_NAME", "SCREEN_ORACLE_PACKAGE"},
                                OraOwner},
                 .keyFields = {"ARGUMENT_NAME"},
                 .titleField = "PROCEDURE_NAME"}),
        oraList({.id = "SCREEN_ORACLE_PROCEDURE_ARGUMENTS",
                 .title = "Arguments",
                 .image = "arguments",
                 .type = OraProcedure,
                 .method = "Arguments",
                 .parameters = {{"OBJECT_NAME", "SCREEN_ORACLE_PROCEDURE"}, OraOwner},
                 .keyFields = {"ARGUMENT_NAME"},
                 .titleField = "OBJECT_NAME"}),
        // The one list without a share button.
        oraList({.id = "SCREEN_ORACLE_FUNCTION_ARGUMENTS",
                 .title = "Columns",
                 .image = "arguments",
                 .buttons = {4, 5, 7, 12, 27, 35},
                 .type = OraFunction,
                 .method = "Arguments",
                 .parameters = {{"OBJECT_NAME", "SCREEN_ORACLE_FUNCTION"}, OraOwner},
                 .keyFields = {"ARGUMENT_NAME"},
                 .titleField = "OBJECT_NAME"}),
        oraList({.id = "SCREEN_ORACLE_TABLE_COLUMN",
                 .title = "Columns",
                 .image = "columns",
                 .type = OraTable,
                 .method = "Columns",
                 .parameters = {OraTableName, OraOwner},
                 .keyFields = {"COLUMN_NAME"}}),
        oraList({.id = "SCREEN_ORACLE_TABLE_CONSTRAINT",
                 .title = "Constraints",
                 .image = "constraints",
                 .childscreen = "SCREEN_ORACLE_TABLE_CONSTRAINT_COLUMNS",
                 .type = OraTable,
                 .method = "Constraints",
                 .parameters = {OraTableName, OraOwner},
                 .keyFields = {"CONSTRAINT_NAME"},
                 .entity = "CONSTRAINT"}),
        // Sent without the owner.
        oraList({.id = "SCREEN_ORACLE_TABLE_CONSTRAINT_COLUMNS",
                 .title = "Columns",
                 .image = "columns",
                 .type = OraTable,
                 .method = "ConstraintColumns",
                 .parameters = {OraTableName, {"CONSTRAINT_NAME", "SCREEN_ORACLE_TABLE_CONSTRAINT"}},
                 .keyFields = {"COLUMN_NAME"},
                 .titleField = "CONSTRAINT_NAME"}),
        oraList({.id = "SCREEN_ORACLE_TABLE_INDEX",
                 .title = "Indexes",
                 .image = "indexes",
                 .childscreen = "SCREEN_ORACLE_TABLE_INDEX_COLUMNS",
                 .type = OraTable,
                 .method = "Indexes",
                 .parameters = {OraTableName, OraOwner},
                 .keyFields = {"INDEX_NAME"},
                 .entity = "INDEX"}),
        oraList({.id = "SCREEN_ORACLE_TABLE_INDEX_COLUMNS",
                 .title = "Columns",
                 .image = "columns",
                 .type = OraTable,
                 .method = "IndexColumns",
                 .parameters = {{"INDEX_NAME", "SCREEN_ORACLE_TABLE_INDEX"}, OraOwner},
                 .keyFields = {"COLUMN_NAME"},
                 .titleField = "INDEX_NAME"}),
        oraList({.id = "SCREEN_ORACLE_TABLE_TRIGGER",
                 .title = "Triggers",
                 .image = "triggers",
                 .type = OraTable,
                 .method = "Triggers",
                 .parameters = {OraTableName, OraOwner},
                 .keyFields = {"TRIGGER_NAME"},
                 .entity = "TRIGGER"}),
        // The browsed rows have no key and only the column grid.
        oraList({.id = "SCREEN_ORACLE_TABLE_BROWSE_ID",
                 .title = "Browse",
                 .rowView = OraColumns,
                 .image = "columns",
                 .buttons = oraListSet(),
                 .type = OraTable,
                 .method = "Browse",
                 .parameters = {OraTableName, OraOwner}}),
        oraList({.id = "SCREEN_ORACLE_VIEW_COLUMN",
                 .title = "Columns",
                 .image = "columns",
                 .type = OraView,
                 .method = "Columns",
                 .parameters = {OraViewName, OraOwner},
                 .keyFields = {"COLUMN_NAME"}}),
        oraList({.id = "SCREEN_ORACLE_VIEW_TRIGGER",
                 .title = "Triggers",
                 .image = "triggers",
                 .type = OraView,
                 .method = "Triggers",
                 .parameters = {OraViewName, OraOwner},
                 .keyFields = {"TRIGGER_NAME"},
                 .entity = "TRIGGER"}),

        // ---- the dependency lists, opened only by the Dependencies and References actions ----
        oraList({.id = "SCREEN_ORACLE_DEPENDENCY",
                 .title = "Dependencies",
                 .image = "odependency",
                 .type = OraDatabase,
                 .keyFields = {"NAME"},
                 .finish = [](BridgeScreenData& screen,
                              const ParentPtr& parent) { dependencyList(screen, parent, true); }}),
        oraList({.id = "SCREEN_ORACLE_REFERENCE",
                 .title = "References",
                 .image = "oreference",
                 .type = OraDatabase,
                 .keyFields = {"NAME"},
                 .finish = [](BridgeScreenData& screen,
                              const ParentPtr& parent) { dependencyList(screen, parent, false); }}),

        // ---- the table designer and the query studio's screens ----
        {.id = "SCREEN_ORACLE_TABLE_ADD_EDIT_ID",
         .title = "Table",
         .dataController = "TableAddEditDataController",
         .rowView = OraColumns,
         .form = "TableColumnDetailViewController",
         .buttons = {1, 2, 3, 8, 12, 40},
         .type = OraTable,
         .method = "Columns",
         .parameterBuilder = "tableParameters"},
        {.id = "SCREEN_QUERY_DATABASE",
         .title = "Query",
         .dataController = "OracleQueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {12, 40}},
        {.id = "SCREEN_QUERY_STUDIO",
         .title = "Query",
         .dataController = "OracleQueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {9, 12, 31, 32}},
    };
    return table;
}

} // namespace

// The template argument makes the screen an OracleBridgeScreenData, whose constructor sets
// APP_ORACLE, the same text registerOracleModule registers this function under.
ScreenDataPtr OracleScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    return ModuleScreenFactories::screenFromTable<OracleBridgeScreenData>(oraScreens(), screenId, parent);
}

// Reads the rows without making a screen, so no finish function runs and no parent is needed. The
// result runs from the user menu to SCREEN_QUERY_STUDIO, dependency lists included.
QStringList OracleScreenFactory::screenIds() {
    QStringList ids;
    for (const ScreenRow& row : oraScreens())
        ids.append(QString::fromLatin1(row.id));
    return ids;
}
