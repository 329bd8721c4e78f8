/*
 * Describes the DB2 screens as one table of rows and has a screen built from that table for a
 * requested id. Two helpers fill in what menus and lists have in common, so a row states little
 * more than what sets it apart. Rows refer to one another by id: a menu through its tiles, a list
 * through its childscreen, a parameter through the screen named beside its column. One path runs
 * from the schema list through SCREEN_DB2_SCHEMA_HOME, SCREEN_DB2_TABLE and SCREEN_DB2_TABLE_HOME
 * to the constraints and their columns. These links are plain text, so a renamed id must be
 * changed wherever it is quoted.
 */
#include "modules/db2/DB2ScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/db2/DB2BridgeScreenData.h"

#include <vector>

namespace {

// The row views and the grid's controller are named as text, so the compiler cannot notice a
// misspelling here. Keeping each name in one constant means that a rename touches one line instead
// of many rows.
const char* const Db2Tiles = "GenericRowViewController";
const char* const Db2Columns = "ColumnsRowViewController";
const char* const Db2Grid = "DB2BridgeDataController";

// These texts have the .NET form of a type name, a comma and the assembly name. A row pairs one
// with a method, and the same method name can occur on two types: "Indexes" on the Database type
// takes only the schema for SCREEN_DB2_INDEX, while "Indexes" on the Table type takes table and
// schema for SCREEN_DB2_TABLE_INDEX. Change type, method and parameters of a row together.
const char* const Db2Database = "Quorral.Bridge.DB2.Database, Quorral.Bridge.DB2";
const char* const Db2Table = "Quorral.Bridge.DB2.Table, Quorral.Bridge.DB2";
const char* const Db2View = "Quorral.Bridge.DB2.View, Quorral.Bridge.DB2";
const char* const Db2Procedure = "Quorral.Bridge.DB2.Procedure, Quorral.Bridge.DB2";
const char* const Db2Function = "Quorral.Bridge.DB2.Function, Quorral.Bridge.DB2";
const char* const Db2Type = "Quorral.Bridge.DB2.Type, Quorral.Bridge.DB2";

// The schema list's id names the module twice, and every lookup spells it so.
const char* const Db2Schemas = "SCREEN_DB2_SCREEN_DB2_SCHEMA";
// Pairs a column with the screen that has it, here the schema list, whose key field is SCHEMANAME.
// Column lists below an index do not use it: they take INDSCHEMA from the index list, because in
// DB2 an index can belong to another schema than its table. The lists below a view likewise take
// VIEWSCHEMA from the view list.
const ScreenParameter Db2SchemaName{"SCHEMANAME", Db2Schemas};
// Belongs to SCREEN_DB2_TABLE alone. The alias and nickname lists also have TABNAME as their key,
// but under their own ids, so a list placed below one of those would need a parameter of its own.
// Where it is used it stands before the schema, going from the inner object to the outer one.
const ScreenParameter Db2TableName{"TABNAME", "SCREEN_DB2_TABLE"};

// The menus: tiles of their screens, the studio and home buttons.
ScreenRow db2Menu(ScreenRow row) {
    // The home menus of a schema, a table and a view set a titleField but no title, so they
    // receive "Objects" here. SCREEN_DB2_APPLICATION_OBJECTS and SCREEN_DB2_USERGROUPS bring their
    // own titles, which this test leaves alone.
    if (!row.title)
        row.title = "Objects";
    // From here on the values are assigned without a test, so a controller, row view or button
    // list written into a menu row would be lost. A menu that needs something else has to be
    // written as a plain row.
    row.dataController = "MetroDataController";
    row.rowView = Db2Tiles;
    row.menu = true;
    row.disclosure = true;
    row.buttons = {5, 12};
    // The row came in by value, so the changes were made to this function's own copy and the
    // result is handed back for the table.
    return row;
}

// The lists: columns first with tiles to switch to; refresh, studio, pager, home, row detail, share and
// the switch, plus Script where the row has an entity.
ScreenRow db2List(ScreenRow row) {
    // Replaces whatever controller the row named. The two query studio rows need another
    // controller, which is one reason why they are written out without this helper.
    row.dataController = Db2Grid;
    // Row view and alternate are filled in as a pair, and only when the row names no row view. The
    // schema list names both itself, tiles first and columns second, and so keeps the reverse
    // order. A row that set rowView alone would end up with no alternate from here.
    if (!row.rowView) {
        row.rowView = Db2Columns;
        row.alternateRowView = Db2Tiles;
    }
    // This assignment discards buttons given in the row. The browse row goes without 35 and
    // without an alternate row view, so it cannot pass through here and spells out its own list.
    row.buttons = {4, 5, 7, 12, 27, 35, 40};
    // Must follow the assignment above, which would otherwise wipe the added button. For
    // SCREEN_DB2_TABLE, with the entity "TABLE", the result is 4, 5, 7, 12, 27, 35, 40, 8; for
    // SCREEN_DB2_ALIASE, which has no entity, it stops at 40.
    if (row.entity)
        row.buttons.push_back(8);
    // An entity is set for tables, views, procedures, functions and constraints. Giving one to
    // another list is enough to add the extra button there, so do it only where the server can
    // write a script for that kind of object.
    return row;
}

// Holds the rows in the order in which screenIds() reports them. Parameters run from the innermost
// object outwards: the columns of a constraint take CONSTNAME from the constraint list, then
// TABNAME from the table list, then SCHEMANAME from the schema list. To add a level, give the
// parent list a childscreen, or its menu a tile, write the row under exactly that id, and name as
// parameter sources the lists passed on the way down. Designated initializers must keep the order
// in which ScreenRow declares its members, or the row does not compile.
const std::vector<ScreenRow>& screens() {
    // Built once, on the first call, and kept until the program ends, so the reference returned
    // below stays valid. Building it inside the function also puts it off until it is asked for,
    // instead of at static initialization, when the parameter constants of another source could
    // not be relied on to exist yet.
    static const std::vector<ScreenRow> table{
        // ---- menus ----
        db2Menu({.id = "SCREEN_DB2_SCHEMA_HOME",
                 .image = "schemas",
                 .tiles = {"SCREEN_DB2_TABLE", "SCREEN_DB2_VIEW", "SCREEN_DB2_ALIASE", "SCREEN_DB2_NICKNAME",
                           "SCREEN_DB2_TRIGGER", "SCREEN_DB2_INDEX", "SCREEN_DB2_TABLESPACE",
                           "SCREEN_DB2_APPLICATION_OBJECTS", "SCREEN_DB2_USERGROUPS"},
                 .titleField = "SCHEMANAME"}),
        db2Menu({.id = "SCREEN_DB2_TABLE_HOME",
                 .tiles = {"SCREEN_DB2_TABLE_COLUMN", "SCREEN_DB2_TABLE_CONSTRAINT", "SCREEN_DB2_TABLE_INDEX",
                           "SCREEN_DB2_TABLE_TRIGGER", "SCREEN_DB2_TABLE_BROWSE"},
                 .titleField = "TABNAME"}),
        db2Menu({.id = "SCREEN_DB2_VIEW_HOME",
                 .tiles = {"SCREEN_DB2_VIEW_COLUMN", "SCREEN_DB2_VIEW_TRIGGER"},
                 .titleField = "VIEWNAME"}),
        db2Menu(
            {.id = "SCREEN_DB2_APPLICATION_OBJECTS",
             .title = "Application Objects",
             .image = "objects",
             .tiles = {"SCREEN_DB2_APPLICATION_OBJECT_PROCEDURE", "SCREEN_DB2_APPLICATION_OBJECT_FUNCTION",
                       "SCREEN_DB2_APPLICATION_OBJECT_PACKAGE", "SCREEN_DB2_APPLICATION_OBJECT_STRU_TYPE",
                       "SCREEN_DB2_APPLICATION_OBJECT_DIST_TYPE"}}),
        db2Menu({.id = "SCREEN_DB2_USERGROUPS",
                 .title = "Security",
                 .image = "securities",
                 .tiles = {"SCREEN_DB2_USER_GROUP_USER", "SCREEN_DB2_USER_GROUP_GROUP"}}),
        // ---- schemas and the objects of a schema ----
        db2List({.id = Db2Schemas,
                 .title = "Schemas",
                 .rowView = Db2Tiles,
                 .alternateRowView = Db2Columns,
                 .image = "db2",
                 .childscreen = "SCREEN_DB2_SCHEMA_HOME",
                 .type = Db2Database,
                 .method = "Schemas",
                 .keyFields = {"SCHEMANAME"}}),
        db2List({.id = "SCREEN_DB2_TABLE",
                 .title = "Tables",
                 .image = "tables",
                 .childscreen = "SCREEN_DB2_TABLE_HOME",
                 .type = Db2Table,
                 .method = "Tables",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"TABNAME"},
                 .entity = "TABLE"}),
        db2List({.id = "SCREEN_DB2_VIEW",
                 .title = "Views",
                 .image = "views",
                 .childscreen = "SCREEN_DB2_VIEW_HOME",
                 .type = Db2View,
                 .method = "Views",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"VIEWNAME"},
                 .entity = "VIEW"}),
        db2List({.id = "SCREEN_DB2_ALIASE",
                 .title = "Aliases",
                 .image = "aliases",
                 .type = Db2Table,
                 .method = "Aliases",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"TABNAME"}}),
        db2List({.id = "SCREEN_DB2_NICKNAME",
                 .title = "NickNames",
                 .image = "aliases",
                 .type = Db2Table,
                 .method = "NickNames",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"TABNAME"}}),
        db2List({.id = "SCREEN_DB2_TRIGGER",
                 .title = "Triggers",
                 .image = "triggers",
                 .type = Db2Database,
                 .method = "Triggers",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"TRIGNAME"}}),
        db2List({.id = "SCREEN_DB2_INDEX",
                 .title = "Indexes",
                 .image = "indexes",
                 .childscreen = "SCREEN_DB2_INDEX_COLUMNS",
                 .type = Db2Database,
                 .method = "Indexes",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"INDNAME"}}),
        db2List({.id = "SCREEN_DB2_TABLESPACE",
                 .title = "Table Spaces",
                 .image = "tablespaces",
                 .type = Db2Database,
                 .method = "TableSpaces",
                 .keyFields = {"TBSPACE"}}),
        db2List({.id = "SCREEN_DB2_APPLICATION_OBJECT_PROCEDURE",
                 .title = "Procedures",
                 .image = "procedures",
                 .childscreen = "SCREEN_DB2_PROCEDURE_ARGUMENTS",
                 .type = Db2Procedure,
                 .method = "Procedures",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"ROUTINENAME"},
                 .entity = "PROCEDURE"}),
        db2List({.id = "SCREEN_DB2_APPLICATION_OBJECT_FUNCTION",
                 .title = "Functions",
                 .image = "functions",
                 .childscreen = "SCREEN_DB2_FUNCTION_ARGUMENTS",
                 .type = Db2Function,
                 .method = "Functions",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"ROUTINENAME"},
                 .entity = "FUNCTION"}),
        db2List({.id = "SCREEN_DB2_APPLICATION_OBJECT_PACKAGE",
                 .title = "Packages",
                 .image = "packages",
                 .type = Db2Database,
                 .method = "Packages",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"PKGNAME"}}),
        db2List({.id = "SCREEN_DB2_APPLICATION_OBJECT_STRU_TYPE",
                 .title = "Struct Types",
                 .image = "types",
                 .childscreen = "SCREEN_DB2_STRUCT_TYPE_ARGUMENTS",
                 .type = Db2Type,
                 .method = "StructTypes",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"TYPENAME"}}),
        db2List({.id = "SCREEN_DB2_APPLICATION_OBJECT_DIST_TYPE",
                 .title = "Distinct Types",
                 .image = "types",
                 .type = Db2Type,
                 .method = "DistinctTypes",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"TYPENAME"}}),
        db2List({.id = "SCREEN_DB2_USER_GROUP_USER",
                 .title = "Users",
                 .image = "users",
                 .type = Db2Database,
                 .method = "Users",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"GRANTEE"}}),
        db2List({.id = "SCREEN_DB2_USER_GROUP_GROUP",
                 .title = "Groups",
                 .image = "groups",
                 .type = Db2Database,
                 .method = "Groups",
                 .parameters = {Db2SchemaName},
                 .keyFields = {"GRANTEE"}}),
        // ---- lists below an object ----
        db2List({.id = "SCREEN_DB2_TABLE_COLUMN",
                 .title = "Columns",
                 .image = "columns",
                 .type = Db2Table,
                 .method = "Columns",
                 .parameters = {Db2TableName, Db2SchemaName},
                 .keyFields = {"COLNAME"}}),
        db2List({.id = "SCREEN_DB2_TABLE_CONSTRAINT",
                 .title = "Constraints",
                 .image = "constraints",
                 .childscreen = "SCREEN_DB2_TABLE_CONSTRAINT_COLUMNS",
                 .type = Db2Table,
                 .method = "Constraints",
                 .parameters = {Db2TableName, Db2SchemaName},
                 .keyFields = {"CONSTNAME"},
                 .entity = "CONSTRAINT"}),
        db2List({.id = "SCREEN_DB2_TABLE_CONSTRAINT_COLUMNS",
                 .title = "Columns",
                 .image = "columns",
                 .type = Db2Table,
                 .method = "ConstraintColumns",
                 .parameters = {{"CONSTNAME", "SCREEN_DB2_TABLE_CONSTRAINT"}, Db2TableName, Db2SchemaName},
                 .keyFields = {"COLNAME"},
                 .titleField = "CONSTNAME"}),
        db2List({.id = "SCREEN_DB2_TABLE_INDEX",
                 .title = "Indexes",
                 .image = "indexes",
                 .childscreen = "SCREEN_DB2_TABLE_INDEX_COLUMNS",
                 .type = Db2Table,
                 .method = "Indexes",
                 .parameters = {Db2TableName, Db2SchemaName},
                 .keyFields = {"INDNAME"}}),
        db2List(
            {.id = "SCREEN_DB2_TABLE_INDEX_COLUMNS",
             .title = "Columns",
             .image = "columns",
             .type = Db2Table,
             .method = "IndexColumns",
             .parameters = {{"INDNAME", "SCREEN_DB2_TABLE_INDEX"}, {"INDSCHEMA", "SCREEN_DB2_TABLE_INDEX"}},
             .keyFields = {"COLNAME"},
             .titleField = "INDNAME"}),
        db2List({.id = "SCREEN_DB2_TABLE_TRIGGER",
                 .title = "Triggers",
                 .image = "triggers",
                 .type = Db2Table,
                 .method = "Triggers",
                 .parameters = {Db2TableName, Db2SchemaName},
                 .keyFields = {"TRIGNAME"}}),
        // The browsed rows have no key and only the column grid.
        {.id = "SCREEN_DB2_TABLE_BROWSE",
         .title = "Browse",
         .dataController = Db2Grid,
         .rowView = Db2Columns,
         .image = "columns",
         .buttons = {4, 5, 7, 12, 27, 40},
         .type = Db2Table,
         .method = "Browse",
         .parameters = {Db2TableName, Db2SchemaName}},
        db2List({.id = "SCREEN_DB2_VIEW_COLUMN",
                 .title = "Columns",
                 .image = "columns",
                 .type = Db2View,
                 .method = "Columns",
                 .parameters = {{"VIEWNAME", "SCREEN_DB2_VIEW"}, {"VIEWSCHEMA", "SCREEN_DB2_VIEW"}},
                 .keyFields = {"COLNAME"}}),
        db2List({.id = "SCREEN_DB2_VIEW_TRIGGER",
                 .title = "Triggers",
                 .image = "triggers",
                 .type = Db2View,
                 .method = "Triggers",
                 .parameters = {{"VIEWNAME", "SCREEN_DB2_VIEW"}, {"VIEWSCHEMA", "SCREEN_DB2_VIEW"}},
                 .keyFields = {"TRIGNAME"}}),
        db2List({.id = "SCREEN_DB2_INDEX_COLUMNS",
                 .title = "Columns",
                 .image = "columns",
                 .type = Db2Database,
                 .method = "IndexColumns",
                 .parameters = {{"INDNAME", "SCREEN_DB2_INDEX"}, {"INDSCHEMA", "SCREEN_DB2_INDEX"}},
                 .keyFields = {"COLNAME"},
                 .titleField = "INDNAME"}),
        db2List({.id = "SCREEN_DB2_PROCEDURE_ARGUMENTS",
                 .title = "Columns",
                 .image = "arguments",
                 .type = Db2Procedure,
                 .method = "Arguments",
                 .parameters = {{"ROUTINENAME", "SCREEN_DB2_APPLICATION_OBJECT_PROCEDURE"}, Db2SchemaName},
                 .keyFields = {"PARMNAME"},
                 .titleField = "ROUTINENAME"}),
        db2List({.id = "SCREEN_DB2_FUNCTION_ARGUMENTS",
                 .title = "Columns",
                 .image = "arguments",
                 .type = Db2Function,
                 .method = "Arguments",
                 .parameters = {{"ROUTINENAME", "SCREEN_DB2_APPLICATION_OBJECT_FUNCTION"}, Db2SchemaName},
                 .keyFields = {"PARMNAME"},
                 .titleField = "ROUTINENAME"}),
        db2List({.id = "SCREEN_DB2_STRUCT_TYPE_ARGUMENTS",
                 .title = "Arguments",
                 .image = "arguments",
                 .type = Db2Type,
                 .method = "Arguments",
                 .parameters = {{"TYPENAME", "SCREEN_DB2_APPLICATION_OBJECT_STRU_TYPE"}, Db2SchemaName},
                 .keyFields = {"ATTR_NAME"},
                 .titleField = "TYPENAME"}),
        // ---- the query studio's screens, in the opener's application ----
        {.id = "SCREEN_QUERY_DATABASE",
         .title = "Query",
         .dataController = "DB2QueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {12, 40}},
        {.id = "SCREEN_QUERY_STUDIO",
         .title = "Query",
         .dataController = "DB2QueryDataController",
         .inheritsApplication = true,
         .childscreen = "SCREEN_QUERY_RESULT",
         .buttons = {9, 12, 31, 32}},
    };
    // Callers get a const reference to the shared table, so asking for one screen neither copies
    // the rows nor lets a caller alter them for the next one.
    return table;
}

} // namespace

// The template argument decides the class of the screen that is built, and the table decides its
// contents. The two query studio ids are also used by the MySQL table with another controller, so
// an id is only unique within its module and has to be looked up through the right factory.
ScreenDataPtr DB2ScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    return ModuleScreenFactories::screenFromTable<DB2BridgeScreenData>(screens(), screenId, parent);
}

// Derives the ids from the table itself, so a new row shows up here without a second list to
// maintain. The first id is SCREEN_DB2_SCHEMA_HOME and the last SCREEN_QUERY_STUDIO.
QStringList DB2ScreenFactory::screenIds() {
    QStringList ids;
    // The ids are read as Latin-1, which is exact for the plain ASCII they are written in; an id
    // with characters beyond Latin-1 would come out garbled and match nothing.
    for (const ScreenRow& row : screens())
        ids.append(QString::fromLatin1(row.id));
    // Neither sorted nor freed of duplicates: an id entered twice in the table would be returned
    // twice.
    return ids;
}
