/*
 * Holds the SQL Server module's screens as rows of one static table and turns a row into screen
 * data when its id is asked for. The helpers menu, list and scripted fill in what rows of a kind
 * share, and scripted also attaches the Script inputs and the Help procedure as a SqlServerExtra.
 * GetScreen has the shared factory code build the screen from its row, then completes the bridge
 * type and copies the extra in. The two query screens take their content from QueryScreens
 * instead. Rows point to each other by screen id, as tiles, as child screens and as the source of
 * a parameter.
 */
#include "modules/sqlserver/SqlServerScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/sqlserver/SqlServerBridgeScreenData.h"
#include "query/QueryScreens.h"

#include <vector>

namespace {

// The two row views a list can switch between. list() shows Columns first with Tiles as the
// alternate; the databases list names both itself, the other way round.
const char* const Tiles = "GenericRowViewController";
const char* const Columns = "ColumnsRowViewController";
// Controllers are given by name, Metro for menus and Grid for lists. As plain text they are not
// checked by the compiler, so renaming a controller class means changing the text here too.
const char* const Metro = "MetroDataController";
const char* const Grid = "SqlServerBridgeDataController";

// Each of these ids names a list and is also the source its child screens read parameters from, so
// one constant keeps the two in step. The home menus spell the same ids out as literals in their
// tiles, and a change has to reach those as well.
const char* const Databases = "SCREEN_SQLSERVER_DATABASES";
const char* const Tables = "SCREEN_SQLSERVER_DATABASE_TABLE";
const char* const Views = "SCREEN_SQLSERVER_DATABASE_VIEW";
// Goes first in the Script inputs of the tables and views lists, as column and screen id alike. No
// row of screens() has this id, so unlike the other inputs it does not point to a list of this
// module.
const char* const Placeholder = "PLACEHOLDER_PARAM";

// What the module's own definition adds to a row: the Script inputs and the Help procedure.
struct SqlServerExtra {
    // The order matters: GetScreen adds the inputs to the screen's scriptParameters in the order
    // they have here.
    std::vector<ScreenParameter> scriptParameters;
    // Null means the screen has no Help; GetScreen then leaves the screen's helpCommand empty.
    const char* helpCommand = nullptr;
};

using Parameters = std::vector<ScreenParameter>;

// The database chosen on the databases list.
const Parameters& database() {
    // A function-local static is built on the first call, so ofTable() and ofView(), which reach
    // it through inDatabase() while building their own statics, get it complete whichever of them
    // is used first.
    static const Parameters parameters{{"Database", Databases}};
    return parameters;
}

// Parameters ending in the database: the given ones first.
Parameters inDatabase(Parameters first) {
    // Works on its own copy of the given parameters, so the shared database() vector is only read.
    // The database goes last because the order of the parameters is kept all the way into the
    // screen's dictionaries.
    first.insert(first.end(), database().begin(), database().end());
    return first;
}

// The table, its schema and its database.
const Parameters& ofTable() {
    // Gives Table, Schema, Database in that order. Table and Schema are two columns of the same
    // selected row on the tables list, while Database comes from the databases list further up.
    static const Parameters parameters = inDatabase({{"Table", Tables}, {"Schema", Tables}});
    return parameters;
}

// The view, its schema and its database.
const Parameters& ofView() {
    // The counterpart of ofTable() for the screens under a view: View, Schema, Database, with the
    // first two read from the views list.
    static const Parameters parameters = inDatabase({{"View", Views}, {"Schema", Views}});
    return parameters;
}

// The own row's column first, then the rest.
Parameters own(const char* column, const char* screen, const Parameters& rest) {
    // Copies the rest into a new vector, so the shared statics passed in stay as they are. For the
    // keys list, own("Key", ..., ofTable()) gives Key, Table, Schema, Database: the key comes from
    // the list itself and the other three from the lists above it.
    Parameters parameters{{column, screen}};
    parameters.insert(parameters.end(), rest.begin(), rest.end());
    return parameters;
}

// The list set: refresh, query studio, pager, home, row detail, share, and any more.
std::vector<quint32> listSet(std::initializer_list<quint32> more = {}) {
    // The extra buttons go after the fixed ones and nothing is sorted or checked for duplicates:
    // listSet({8, 35}) gives 4, 5, 7, 12, 27, 40, 8, 35. A caller should therefore not pass a
    // number that is already in the fixed set.
    std::vector<quint32> buttons{4, 5, 7, 12, 27, 40};
    buttons.insert(buttons.end(), more);
    return buttons;
}

// A menu: tiles of its screens, the query studio and home.
ScreenRow menu(ScreenRow row) {
    // These assignments come after the row's own initialiser and replace whatever it gave for the
    // same fields. A menu that needs another controller, row view or button set has to be changed
    // after this call, not in the braces passed to it.
    row.dataController = Metro;
    row.rowView = Tiles;
    row.menu = true;
    row.disclosure = true;
    row.buttons = {5, 12};
    return row;
}

// A list: columns first with tiles to switch to, switched with button 35.
ScreenRow list(ScreenRow row) {
    row.dataController = Grid;
    // A row that names its view keeps its alternate as given, even when it gives none. The browse
    // and archive screens rely on this: they set Columns alone and take listSet() without button
    // 35, so they have no second view and no button to switch to it.
    if (!row.rowView) {
        row.rowView = Columns;
        row.alternateRowView = Tiles;
    }
    // Only an empty set gets the default. Rows with their own buttons keep them, and so do rows
    // from scripted(), which fills the buttons before it calls this function. An empty set given
    // on purpose cannot be told from a missing one.
    if (row.buttons.empty())
        row.buttons = listSet({35});
    return row;
}

// A list the user can script (and ask for help on, with a help procedure).
ScreenRow scripted(ScreenRow row, const char* entity, Parameters script, const char* help = nullptr) {
    // Stays null for the rows that pass nullptr, such as synonyms, stored procedures and logins.
    // Where it is given it can differ from the row's type: the scalar functions list has type
    // Function but entity Functions.
    row.entity = entity;
    // Button 25 is added only together with a help procedure, so the button and the screen's
    // helpCommand come and go as one. Keys pass no procedure and get 8 and 35 after the fixed set;
    // constraints pass sp_help and get 8, 25 and 35. Buttons given in the row's braces are
    // overwritten here.
    row.buttons = help ? listSet({8, 25, 35}) : listSet({8, 35});
    // GetScreen asks for the extra by this same type, so the type stored here and the one named
    // there have to change together.
    row.extra = SqlServerExtra{std::move(script), help};
    // Called last, so that the controller and the row views are filled in while the buttons set
    // above, no longer empty, are left alone.
    return list(std::move(row));
}

// Function parameters belong to the function list the screen was opened from.
void functionParameters(BridgeScreenData& screen, const ParentPtr& parent) {
    // The scalar and the table-valued function lists both name the parameters screen as their
    // child, so its row cannot say in advance which list to read from. The row carries this
    // function in its finish field and the source is worked out from the parent. With no parent,
    // or with its screen already gone, lock() leaves nothing and the id below is empty.
    const ScreenDataPtr opener = parent ? parent->screen.lock() : nullptr;
    const QString from = opener ? opener->id : QString();
    // Starts from an empty dictionary, so that the result holds just the three entries below, in
    // this order.
    screen.bridgeParameters = OrderedDictionary();
    // setObject takes the value first and the key second: the screen id is the value, the column
    // name the key. Opened from SCREEN_SQLSERVER_FUNCTION_SCALAR_ID, Function and Schema both
    // point to that list.
    screen.bridgeParameters.setObject(from, QStringLiteral("Function"));
    screen.bridgeParameters.setObject(from, QStringLiteral("Schema"));
    // The database does not depend on the opener: both function lists lie below the databases
    // list.
    screen.bridgeParameters.setObject(QString::fromLatin1(Databases), QStringLiteral("Database"));
}

// The one source for GetScreen and screenIds(). An id is matched as text, so a tile, a child
// screen or a parameter source has to spell it exactly as the row does, as with
// SCREEN_SQLSERVER_TABLE_TRIIGER_ID. Method names are not unique: GetTriggers appears with the
// types Table, Views and Trigger, and it is the type and method together that tell the calls
// apart.
const std::vector<ScreenRow>& screens() {
    // Built once and never changed, so a pointer to a row stays valid. The named initialisers must
    // follow the order in which ScreenRow declares its fields, as C++ requires, so a field added
    // to a row has to go in its proper place and not simply at the end.
    static const std::vector<ScreenRow> table{
        // ---- menus ----
        menu({.id = "SCREEN_SQLSERVER_HOME",
              .title = "Objects",
              .tiles = {"SCREEN_SQLSERVER_DATABASES", "SCREEN_SQLSERVER_SECURITY",
                        "SCREEN_SQLSERVER_SERVER_OBJECTS", "SCREEN_SQLSERVER_MANAGEMENT",
                        "SCREEN_SQLSERVER_AGENT"},
              .titleField = "name"}),
        menu({.id = "SCREEN_SQLSERVER_DATABASE_HOME",
              .title = "Objects",
              .image = "database",
              .tiles = {"SCREEN_SQLSERVER_DATABASE_TABLE", "SCREEN_SQLSERVER_DATABASE_VIEW",
                        "SCREEN_SQLSERVER_DATABASE_SYNONYM", "SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY",
                        "SCREEN_SQLSERVER_DATABASE_SECURITY"},
              .titleField = "Database"}),
        menu({.id = "SCREEN_SQLSERVER_TABLE_HOME_ID",
              .title = "Objects",
              .tiles = {"SCREEN_SQLSERVER_TABLE_COLUMN_ID", "SCREEN_SQLSERVER_TABLE_KEY_ID",
                        "SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID", "SCREEN_SQLSERVER_TABLE_TRIIGER_ID",
                        "SCREEN_SQLSERVER_TABLE_INDEX_ID", "SCREEN_SQLSERVER_TABLE_STATISTIC_ID",
                        "SCREEN_SQLSERVER_TABLE_BROWSE_ID"},
              .titleField = "Table"}),
        menu({.id = "SCREEN_SQLSERVER_VIEW_HOME_ID",
              .title = "Objects",
              .tiles = {"SCREEN_SQLSERVER_VIEW_COLUMN_ID", "SCREEN_SQLSERVER_VIEW_TRIGGER_ID",
                        "SCREEN_SQLSERVER_VIEW_INDEX_ID", "SCREEN_SQLSERVER_VIEW_STATISTIC_ID"},
              .titleField = "View"}),
        menu({.id = "SCREEN_SQLSERVER_DATABASE_PROGRAMMABILITY",
              .title = "Programmability",
              .image = "procedures",
              .tiles = {"SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID", "SCREEN_SQLSERVER_PROG_FUNCTION_ID",
                        "SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID", "SCREEN_SQLSERVER_PROG_ASSEMBLY_ID",
                        "SCREEN_SQLSERVER_PROG_TYPE_ID", "SCREEN_SQLSERVER_PROG_RULE_ID",
                        "SCREEN_SQLSERVER_PROG_DEFAULT_ID"}}),
        menu({.id = "SCREEN_SQLSERVER_PROG_FUNCTION_ID",
              .title = "Functions",
              .image = "functions",
              .tiles = {"SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID", "SCREEN_SQLSERVER_FUNCTION_TABLE_ID",
                        "SCREEN_SQLSERVER_FUNCTION_SCALAR_ID"}}),
        menu({.id = "SCREEN_SQLSERVER_PROG_TYPE_ID",
              .title = "Types",
              .image = "types",
              .tiles = {"SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID",
                        "SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID",
                        "SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID", "SCREEN_SQLSERVER_TYPE_XMLSCHEMA_ID"}}),
        menu({.id = "SCREEN_SQLSERVER_DATABASE_SECURITY",
              .title = "Security",
              .image = "securities",
              .tiles = {"SCREEN_SQLSERVER_DB_SECURITY_USER_ID", "SCREEN_SQLSERVER_DB_SECURITY_ROLE_ID",
                        "SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID",
                        "SCREEN_SQLSERVER_DB_SECURITY_ASYMMETRICKEY_ID",
                        "SCREEN_SQLSERVER_DB_SECURITY_SYMMETRICKEYID",
                        "SCREEN_SQLSERVER_DB_SECURITY_DATABSE_AUDIT_SPECIFICATION_ID"}}),
        menu({.id = "SCREEN_SQLSERVER_DB_SECURITY_ROLE_ID",
              .title = "Roles",
              .image = "groups",
              .tiles = {"SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID",
                        "SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID"}}),
        menu({.id = "SCREEN_SQLSERVER_SECURITY",
              .title = "Security",
              .image = "securities",
              .tiles = {"SCREEN_SQLSERVER_SECURITY_LOGIN_ID", "SCREEN_SQLSERVER_SECURITY_SERVER_ROLE_ID",
                        "SCREEN_SQLSERVER_SECURITY_CREDENTIAL_ID", "SCREEN_SQLSERVER_SECURITY_AUDIT_ID",
                        "SCREEN_SQLSERVER_SECURITY_SERVER_AUDIT_SPECIFICATION_ID"}}),
        menu({.id = "SCREEN_SQLSERVER_SERVER_OBJECTS",
              .title = "Server Objects",
              .image = "objects",
              .tiles = {"SCREEN_SQLSERVER_BACKUP_DEVICE_ID"}}),
        menu({.id = "SCREEN_SQLSERVER_MANAGEMENT",
              .title = "Management",
              .image = "management",
              .tiles = {"SCREEN_SQLSERVER_LOG_ID"}}),
        menu({.id = "SCREEN_SQLSERVER_AGENT",
              .title = "Agent",
              .image = "agents",
              .tiles = {"SCREEN_SQLSERVER_AGENT_JOB_ID", "SCREEN_SQLSERVER_AGENT_JOB__ACTIVITY_ID",
                        "SCREEN_SQLSERVER_AGENT_ALERT_ID", "SCREEN_SQLSERVER_AGENT_OPERATOR_ID",
                        "SCREEN_SQLSERVER_AGENT_LOG_ID"}}),

        // ---- the lists of a database ----
        list({.id = Databases,
              .title = "Databases",
              .rowView = Tiles,
              .alternateRowView = Columns,
              .image = "databases",
              .childscreen = "SCREEN_SQLSERVER_DATABASE_HOME",
              .buttons = listSet({13, 35}),
              .type = "Database",
              .method = "GetUserDatabase",
              .keyFields = {"Database"}}),
        [] {
            // Written as a lambda called on the spot, because scripted() sets the buttons itself
            // and the row has to be adjusted afterwards, inside the table's initialiser. The list
            // call needs just the database, while Script gets four inputs in this order: the
            // placeholder, Table, Schema and Database.
            ScreenRow row = scripted({.id = Tables,
                                      .title = "Tables",
                                      .image = "tables",
                                      .childscreen = "SCREEN_SQLSERVER_TABLE_HOME_ID",
                                      .type = "Table",
                                      .method = "GetUserTables",
                                      .parameters = database(),
                                      .keyFields = {"Table"}},
                                     "Tables", own(Placeholder, Placeholder, ofTable()), "sp_help");
            // Replaces the whole set that scripted() chose in order to add 13. The 8 and 25 that
            // go with Script and Help have to be repeated here, or the list would lose them while
            // its extra still held their data.
            row.buttons = listSet({8, 13, 25, 35});
            // No other row fills these two fields; the buttons that differ by device are kept out
            // of the common set above.
            row.tabletButtons = {1, 2, 3};
            row.phoneButtons = {30};
            return row;
        }(),
        list({.id = "SCREEN_SQLSERVER_TABLE_COLUMN_ID",
              .title = "Columns",
              .image = "columns",
              .type = "Table",
              .method = "GetColumns",
              .parameters = ofTable(),
              .keyFields = {"Name"}}),
        list({.id = "SCREEN_SQLSERVER_TABLE_BROWSE_ID",
              .title = "Browse",
              .rowView = Columns,
              .image = "columns",
              .buttons = listSet(),
              .type = "Table",
              .method = "Browse",
              .parameters = ofTable()}),
        scripted({.id = "SCREEN_SQLSERVER_TABLE_KEY_ID",
                  .title = "Keys",
                  .image = "securities",
                  .type = "Table",
                  .method = "GetKeys",
                  .parameters = ofTable(),
                  .keyFields = {"Key"}},
                 "Keys", own("Key", "SCREEN_SQLSERVER_TABLE_KEY_ID", ofTable())),
        scripted({.id = "SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID",
                  .title = "Constraints",
                  .image = "constraints",
                  .type = "Table",
                  .method = "GetConstraints",
                  .parameters = ofTable(),
                  .keyFields = {"Constraint"}},
                 "Constraints", own("Constraint", "SCREEN_SQLSERVER_TABLE_CONSTRAINT_ID", ofTable()),
                 "sp_help"),
        scripted({.id = "SCREEN_SQLSERVER_TABLE_TRIIGER_ID",
                  .title = "Triggers",
                  .image = "triggers",
                  .type = "Table",
                  .method = "GetTriggers",
                  .parameters = ofTable(),
                  .keyFields = {"Trigger"}},
                 "Triggers", own("Trigger", "SCREEN_SQLSERVER_TABLE_TRIIGER_ID", ofTable()),
                 "sp_helptrigger"),
        scripted({.id = "SCREEN_SQLSERVER_TABLE_INDEX_ID",
                  .title = "Indexes",
                  .image = "indexes",
                  .type = "Table",
                  .method = "GetIndexes",
                  .parameters = ofTable(),
                  .keyFields = {"Name"}},
                 "Indexes", own("Name", "SCREEN_SQLSERVER_TABLE_INDEX_ID", ofTable()), "sp_helpindex"),
        list({.id = "SCREEN_SQLSERVER_TABLE_STATISTIC_ID",
              .title = "Statistics",
              .image = "statistics",
              .type = "Table",
              .method = "GetStatistics",
              .parameters = ofTable(),
              .keyFields = {"Statistic"}}),
        scripted({.id = Views,
                  .title = "Views",
                  .image = "views",
                  .childscreen = "SCREEN_SQLSERVER_VIEW_HOME_ID",
                  .type = "Views",
                  .method = "GetUserViews",
                  .parameters = database(),
                  .keyFields = {"View"}},
                 "Views", own(Placeholder, Placeholder, ofView()), "sp_help"),
        list({.id = "SCREEN_SQLSERVER_VIEW_COLUMN_ID",
              .title = "Columns",
              .image = "columns",
              .type = "Views",
              .method = "GetColumns",
              .parameters = ofView(),
              .keyFields = {"Name"}}),
        scripted({.id = "SCREEN_SQLSERVER_VIEW_TRIGGER_ID",
                  .title = "Triggers",
                  .image = "triggers",
                  .type = "Views",
                  .method = "GetTriggers",
                  .parameters = ofView(),
                  .keyFields = {"Trigger"}},
                 "Triggers", own("Trigger", "SCREEN_SQLSERVER_VIEW_TRIGGER_ID", ofView()), "sp_helptrigger"),
        scripted({.id = "SCREEN_SQLSERVER_VIEW_INDEX_ID",
                  .title = "Indexes",
                  .image = "indexes",
                  .type = "Views",
                  .method = "GetIndexes",
                  .parameters = ofView(),
                  .keyFields = {"Name"}},
                 "Indexes", own("Name", "SCREEN_SQLSERVER_VIEW_INDEX_ID", ofView()), "sp_helpindex"),
        list({.id = "SCREEN_SQLSERVER_VIEW_STATISTIC_ID",
              .title = "Statistics",
              .image = "statistics",
              .type = "Views",
              .method = "GetStatistics",
              .parameters = ofView(),
              .keyFields = {"Statistic"}}),
        scripted({.id = "SCREEN_SQLSERVER_DATABASE_SYNONYM",
                  .title = "Synonyms",
                  .image = "aliases",
                  .type = "Synonyms",
                  .method = "GetSynonyms",
                  .parameters = database(),
                  .keyFields = {"Synonym"}},
                 nullptr,
                 inDatabase({{"Synonym", "SCREEN_SQLSERVER_DATABASE_SYNONYM"},
                             {"Schema", "SCREEN_SQLSERVER_DATABASE_SYNONYM"}}),
                 "sp_help"),

        // ---- programmability and security of a database ----
        scripted({.id = "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID",
                  .title = "Stored Procedures",
                  .image = "procedures",
                  .childscreen = "SCREEN_SQLSERVER_STOREDPROCEDURE_PARAMETER_ID",
                  .type = "StoredProcedure",
                  .method = "GetUserStoredProcedure",
                  .parameters = database(),
                  .keyFields = {"StoredProcedure"}},
                 nullptr,
                 inDatabase({{"StoredProcedure", "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID"},
                             {"Schema", "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID"}}),
                 "sp_help"),
        list({.id = "SCREEN_SQLSERVER_STOREDPROCEDURE_PARAMETER_ID",
              .title = "Parameters",
              .image = "arguments",
              .type = "StoredProcedure",
              .method = "GetParameters",
              .parameters = inDatabase({{"StoredProcedure", "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID"},
                                        {"Schema", "SCREEN_SQLSERVER_PROG_STOREDPROCEDURE_ID"}}),
              .keyFields = {"Name"}}),
        scripted({.id = "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID",
                  .title = "Aggregate",
                  .image = "functions",
                  .childscreen = "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_PARAMETERS_ID",
                  .type = "Function",
                  .method = "GetAggregateFunctions",
                  .parameters = database(),
                  .keyFields = {"Function"}},
                 "AggregateFunctions",
                 inDatabase({{"Function", "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID"},
                             {"Schema", "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID"}}),
                 "sp_help"),
        list({.id = "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_PARAMETERS_ID",
              .title = "Parameters",
              .image = "arguments",
              .type = "Function",
              .method = "GetAggregateFunctionParameters",
              .parameters = inDatabase({{"Function", "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID"},
                                        {"Schema", "SCREEN_SQLSERVER_FUNCTION_AGGREGATE_ID"}}),
              .keyFields = {"Name"}}),
        scripted({.id = "SCREEN_SQLSERVER_FUNCTION_SCALAR_ID",
                  .title = "Scalar",
                  .image = "functions",
                  .childscreen = "SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID",
                  .type = "Function",
                  .method = "GetScalarValuedFunctions",
                  .parameters = database(),
                  .keyFields = {"Function"}},
                 "Functions",
                 inDatabase({{"Function", "SCREEN_SQLSERVER_FUNCTION_SCALAR_ID"},
                             {"Schema", "SCREEN_SQLSERVER_FUNCTION_SCALAR_ID"}}),
                 "sp_help"),
        scripted({.id = "SCREEN_SQLSERVER_FUNCTION_TABLE_ID",
                  .title = "Table Valued",
                  .image = "functions",
                  .childscreen = "SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID",
                  .type = "Function",
                  .method = "GetTableValuedFunctions",
                  .parameters = database(),
                  .keyFields = {"Function"}},
                 "Functions",
                 inDatabase({{"Function", "SCREEN_SQLSERVER_FUNCTION_TABLE_ID"},
                             {"Schema", "SCREEN_SQLSERVER_FUNCTION_TABLE_ID"}}),
                 "sp_help"),
        list({.id = "SCREEN_SQLSERVER_FUNCTION_PARAMETERS_ID",
              .title = "Parameters",
              .image = "arguments",
              .type = "Function",
              .method = "GetFunctionParameters",
              .keyFields = {"Name"},
              .finish = &functionParameters}),
        scripted({.id = "SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID",
                  .title = "Triggers",
                  .image = "triggers",
                  .type = "Trigger",
                  .method = "GetTriggers",
                  .parameters = database(),
                  .keyFields = {"Trigger"}},
                 nullptr, own("Trigger", "SCREEN_SQLSERVER_PROG_DATABASE_TRIGGER_ID", database())),
        list({.id = "SCREEN_SQLSERVER_PROG_ASSEMBLY_ID",
              .title = "Assemblies",
              .image = "assemblies",
              .type = "Assemblies",
              .method = "GetUserAssembly",
              .parameters = database(),
              .keyFields = {"Assembly"}}),
        scripted({.id = "SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID",
                  .title = "Data Types",
                  .image = "types",
                  .type = "Types",
                  .method = "GetUserDefinedDatatype",
                  .parameters = database(),
                  .keyFields = {"Type"}},
                 "UserDefinedDataType",
                 inDatabase({{"Type", "SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID"},
                             {"Schema", "SCREEN_SQLSERVER_TYPE_USERDEFINED_DATATYPE_ID"}}),
                 "sp_help"),
        scripted({.id = "SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID",
                  .title = "Table Types",
                  .image = "types",
                  .type = "Types",
                  .method = "GetUserDefinedTabletype",
                  .parameters = database(),
                  .keyFields = {"Type"}},
                 "UserDefinedTableType",
                 inDatabase({{"Type", "SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID"},
                             {"Schema", "SCREEN_SQLSERVER_TYPE_USERDEFINED_TABLETYPE_ID"}}),
                 "sp_help"),
        scripted({.id = "SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID",
                  .title = "Types",
                  .image = "types",
                  .type = "Types",
                  .method = "GetUserDefinedtype",
                  .parameters = database(),
                  .keyFields = {"Type"}},
                 "UserDefinedType",
                 inDatabase({{"Type", "SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID"},
                             {"Schema", "SCREEN_SQLSERVER_TYPE_USERDEFINED_TYPE_ID"}}),
                 "sp_help"),
        list({.id = "SCREEN_SQLSERVER_TYPE_XMLSCHEMA_ID",
              .title = "Xml Schema",
              .image = "schemas",
              .type = "Types",
              .method = "GetXMLSchema",
              .parameters = database(),
              .keyFields = {"XmlSchema"}}),
        scripted({.id = "SCREEN_SQLSERVER_PROG_RULE_ID",
                  .title = "Rules",
                  .image = "rules",
                  .type = "Rule",
                  .method = "GetRules",
                  .parameters = database(),
                  .keyFields = {"Rule"}},
                 nullptr,
                 inDatabase({{"Rule", "SCREEN_SQLSERVER_PROG_RULE_ID"},
                             {"Schema", "SCREEN_SQLSERVER_PROG_RULE_ID"}}),
                 "sp_help"),
        scripted({.id = "SCREEN_SQLSERVER_PROG_DEFAULT_ID",
                  .title = "Defaults",
                  .image = "defaults",
                  .type = "Default",
                  .method = "GetDefault",
                  .parameters = database(),
                  .keyFields = {"Default"}},
                 nullptr,
                 inDatabase({{"Default", "SCREEN_SQLSERVER_PROG_DEFAULT_ID"},
                             {"Schema", "SCREEN_SQLSERVER_PROG_DEFAULT_ID"}}),
                 "sp_help"),
        scripted({.id = "SCREEN_SQLSERVER_DB_SECURITY_USER_ID",
                  .title = "Users",
                  .image = "users",
                  .type = "User",
                  .method = "GetDatabaseUsers",
                  .parameters = database(),
                  .keyFields = {"Name"}},
                 nullptr, own("Name", "SCREEN_SQLSERVER_DB_SECURITY_USER_ID", database()), "sp_helpuser"),
        scripted({.id = "SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID",
                  .title = "Application",
                  .image = "appgroups",
                  .type = "Role",
                  .method = "GetApplicationRoles",
                  .parameters = database(),
                  .keyFields = {"Name"}},
                 "ApplicationRole",
                 own("Name", "SCREEN_SQLSERVER_DB_SECURITY_ROLE_APPLICATION_ID", database()), "sp_helprole"),
        scripted({.id = "SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID",
                  .title = "Database",
                  .image = "groups",
                  .type = "Role",
                  .method = "GetDatabaseRoles",
                  .parameters = database(),
                  .keyFields = {"Name"}},
                 "DatabaseRole", own("Name", "SCREEN_SQLSERVER_DB_SECURITY_ROLE_DATABASE_ID", database()),
                 "sp_helprole"),
        scripted({.id = "SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID",
                  .title = "Schemas",
                  .image = "schemas",
                  .type = "Schema",
                  .method = "GetSecuritySchemas",
                  .parameters = database(),
                  .keyFields = {"Name"}},
                 nullptr, own("Name", "SCREEN_SQLSERVER_DB_SECURITY_SCHEMA_ID", database())),
        list({.id = "SCREEN_SQLSERVER_DB_SECURITY_ASYMMETRICKEY_ID",
              .title = "Asymmetric Keys",
              .image = "securities",
              .type = "AsymmetricKeys",
              .method = "GetAsymmetricKeys",
              .parameters = database(),
              .keyFields = {"Name"}}),
        list({.id = "SCREEN_SQLSERVER_DB_SECURITY_SYMMETRICKEYID",
              .title = "Symmetric Keys",
              .image = "securities",
              .type = "SymmetricKeys",
              .method = "GetSymmetricKeys",
              .parameters = database(),
              .keyFields = {"Name"}}),
        list({.id = "SCREEN_SQLSERVER_DB_SECURITY_DATABSE_AUDIT_SPECIFICATION_ID",
              .title = "Audit Specification",
              .image = "databaseaudit",
              .type = "DatabaseAuditSpecification",
              .method = "GetDatabaseAuditSpecifications",
              .parameters = database(),
              .keyFields = {"Name"}}),

        // ---- server-level lists ----
        scripted({.id = "SCREEN_SQLSERVER_SECURITY_LOGIN_ID",
                  .title = "Logins",
                  .image = "users",
                  .type = "Login",
                  .method = "GetLogin",
                  .keyFields = {"Login"}},
                 nullptr, {{"Login", "SCREEN_SQLSERVER_SECURITY_LOGIN_ID"}}),
        list({.id = "SCREEN_SQLSERVER_SECURITY_SERVER_ROLE_ID",
              .title = "Server Roles",
              .image = "groups",
              .type = "ServerRole",
              .method = "GetServerRole",
              .keyFields = {"ServerRole"}}),
        list({.id = "SCREEN_SQLSERVER_SECURITY_CREDENTIAL_ID",
              .title = "Credentials",
              .image = "users",
              .type = "Credential",
              .method = "GetCredential",
              .keyFields = {"Credential"}}),
        list({.id = "SCREEN_SQLSERVER_SECURITY_AUDIT_ID",
              .title = "Audits",
              .image = "audits",
              .type = "Audit",
              .method = "GetAudits",
              .keyFields = {"Audit"}}),
        list({.id = "SCREEN_SQLSERVER_SECURITY_SERVER_AUDIT_SPECIFICATION_ID",
              .title = "Audit Specification",
              .image = "serverauditspecs",
              .type = "ServeAuditSpecifications",
              .method = "GetServeAuditSpecification",
              .keyFields = {"Name"}}),
        list({.id = "SCREEN_SQLSERVER_BACKUP_DEVICE_ID",
              .title = "Backup Devices",
              .image = "backupdevices",
              .type = "BackupDevice",
              .method = "GetBackupDevice",
              .keyFields = {"BackUpDevice"}}),
        list({.id = "SCREEN_SQLSERVER_LOG_ID",
              .title = "Logs",
              .image = "logs",
              .childscreen = "SCREEN_SQLSERVER_LOG_ARCHIVE_ID",
              .type = "SqlLogs",
              .method = "GetSqlLogs",
              .keyFields = {"ArchiveNo"}}),
        list({.id = "SCREEN_SQLSERVER_LOG_ARCHIVE_ID",
              .title = "Archive",
              .rowView = Columns,
              .image = "logs",
              .buttons = listSet(),
              .type = "SqlLogs",
              .method = "GetSqlLogArchive",
              .parameters = {{"ArchiveNo", "SCREEN_SQLSERVER_LOG_ID"}},
              .titleField = "ArchiveNo"}),
        [] {
            // Jobs belong to the server and not to a database, so the list call takes no
            // parameters and Job, from the list's own selected row, is the single Script input. No
            // help procedure is passed, so the screen has neither button 25 nor a helpCommand.
            ScreenRow row = scripted({.id = "SCREEN_SQLSERVER_AGENT_JOB_ID",
                                      .title = "Jobs",
                                      .image = "agents",
                                      .toolbarMethod = "showAgentAction:",
                                      .type = "Agent",
                                      .method = "GetJobs",
                                      .keyFields = {"Job"}},
                                     nullptr, {{"Job", "SCREEN_SQLSERVER_AGENT_JOB_ID"}});
            // Set after scripted(), which would have overwritten it. 14 and 15 are the values
            // getAgentAction() turns into "Start" and "Stop", and the row's toolbarMethod names
            // showAgentAction, which asks the user first. Changing either number here means
            // changing it there.
            row.buttons = listSet({8, 14, 15, 35});
            return row;
        }(),
        list({.id = "SCREEN_SQLSERVER_AGENT_JOB__ACTIVITY_ID",
              .title = "Job Activity",
              .image = "serverauditspecs",
              .type = "Agent",
              .method = "GetJobActivity",
              .keyFields = {"Name"}}),
        list({.id = "SCREEN_SQLSERVER_AGENT_ALERT_ID",
              .title = "Alerts",
              .image = "alerts",
              .type = "Agent",
              .method = "GetAlerts",
              .keyFields = {"Alert"}}),
        list({.id = "SCREEN_SQLSERVER_AGENT_OPERATOR_ID",
              .title = "Operators",
              .image = "users",
              .type = "Agent",
              .method = "GetOperators",
              .keyFields = {"Operator"}}),
        list({.id = "SCREEN_SQLSERVER_AGENT_LOG_ID",
              .title = "Logs",
              .image = "logs",
              .childscreen = "SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID",
              .type = "Agent",
              .method = "GetLogs",
              .keyFields = {"ArchiveNo"}}),
        list({.id = "SCREEN_SQLSERVER_AGENT_LOG_ARCHIVE_ID",
              .title = "Archive",
              .rowView = Columns,
              .image = "logs",
              .buttons = listSet(),
              .type = "Agent",
              .method = "GetLogDetails",
              .parameters = {{"ArchiveNo", "SCREEN_SQLSERVER_AGENT_LOG_ID"}},
              .keyFields = {"ArchiveNo"},
              .titleField = "ArchiveNo"}),

        // ---- screens of the designer and the studio ----
        {.id = "SCREEN_SQLSERVER_TABLE_ADD_EDIT_ID",
         .title = "Table",
         .dataController = "TableAddEditDataController",
         .rowView = Columns,
         .form = "TableColumnDetailViewController",
         .buttons = {1, 2, 3, 8, 12, 40},
         .type = "Table",
         .method = "GetColumns",
         .parameterBuilder = "tableParameters"},
        {.id = "SCREEN_QUERY_DATABASE"},
        {.id = "SCREEN_QUERY_STUDIO"},
    };
    // The last two rows hold nothing but an id. That is enough to have them listed by screenIds()
    // and found by GetScreen, which then fills them through fillQueryScreen().
    return table;
}

// The studio's definition as every database module gives it, for the opener's application.
void fillQueryScreen(SqlServerBridgeScreenData& screen, const ParentPtr& parent) {
    // The opener's application is passed along because the same query screen ids serve several
    // database modules.
    const ScreenDataPtr query = QueryScreens::GetScreen(screen.id, openingApplication(parent));
    // Without a definition the screen stays as its table row made it, with little more than its
    // id.
    if (!query)
        return;
    // The assignment below replaces the whole ScreenData part, toSegue included, so the value this
    // screen already has is saved first and put back afterwards.
    const QString segue = screen.toSegue;
    // Assigning through the base reference copies only the members ScreenData declares. What the
    // derived classes add, such as scriptParameters and helpCommand, is not touched, and the
    // definition that QueryScreens returned is only read.
    static_cast<ScreenData&>(screen) = *query;
    screen.toSegue = segue;
}

} // namespace

// The steps depend on their order: the screen is built from its row, a query screen is filled and
// returned at once, and only the others get the full bridge type and the Script and Help data. The
// row's type becomes the last part of the type name before the comma, so Table ends up as the
// class and the assembly name follows it. Menu rows give no type, and the check for an empty one
// keeps them from getting a name with a gap in it.
ScreenDataPtr SqlServerScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    // The screen type is given as the template argument because the steps below write to
    // scriptParameters and helpCommand, which only the derived class has.
    auto screen =
        ModuleScreenFactories::screenFromTable<SqlServerBridgeScreenData>(screens(), screenId, parent);
    if (screenId == QLatin1String("SCREEN_QUERY_DATABASE") ||
        screenId == QLatin1String("SCREEN_QUERY_STUDIO")) {
        // Returning right after this keeps the steps below away from the definition just copied
        // in; the two query rows have no type or extra of their own to apply.
        fillQueryScreen(*screen, parent);
        return screen;
    }
    // The rows name the kind; the bridge wants the assembly-qualified type.
    if (!screen->brigeType.isEmpty())
        screen->brigeType =
            QStringLiteral("Quorral.Bridge.Sql.%1, Quorral.Bridge.Sql").arg(screen->brigeType);
    // The extra sits on the row and not on the finished screen, so the row is looked up here once
    // more.
    const ScreenRow* row = findScreenRow(screens(), screenId);
    // Only rows made by scripted() carry a SqlServerExtra. For menus and plain lists the block is
    // skipped, and both scriptParameters and helpCommand stay empty.
    if (const SqlServerExtra* extra = row ? screenRowExtra<SqlServerExtra>(*row) : nullptr) {
        // The column is the key and the screen id the value, because one screen can supply several
        // columns. For the keys list this gives Key from the keys list, Table and Schema both from
        // the tables list, and Database from the databases list; keyed by screen, Table and Schema
        // would collide. Going through the vector from the front keeps the order in which the
        // inputs are sent.
        for (const ScreenParameter& parameter : extra->scriptParameters)
            screen->scriptParameters.setObject(QString::fromLatin1(parameter.screen),
                                               QString::fromLatin1(parameter.column));
        // Checked because a scripted row may come without a help procedure, as keys, database
        // triggers, schemas, logins and jobs do.
        if (extra->helpCommand)
            screen->helpCommand = QString::fromLatin1(extra->helpCommand);
    }
    return screen;
}

// Gives the ids in table order, menus first and the two query screens at the end. It reads the
// same table as GetScreen, so a new row shows up here without further work and no id is listed
// that has no row.
QStringList SqlServerScreenFactory::screenIds() {
    QStringList ids;
    for (const ScreenRow& row : screens())
        ids.append(QString::fromLatin1(row.id));
    return ids;
}
