// What labels each PostgreSQL, DB2 and Access list: the key fields (the first names a tile) and the opener's
// column that becomes its title, spelt as the bridge sends the columns.
#include "DatabaseFixture.h"
#include "framework/screens/BridgeScreenData.h"
#include "modules/access/AccessScreenFactory.h"
#include "modules/db2/DB2ScreenFactory.h"
#include "modules/postgresql/PostgreSqlScreenFactory.h"

namespace {

// One expected row, filled from string literals and compared with the screen the factory builds
// for that id.
struct Labels {
    // The tail of the screen id, since expectLabels puts the module's prefix in front: "USERS"
    // after "SCREEN_POSTGRESQL_" gives "SCREEN_POSTGRESQL_USERS".
    const char* id;
    // Order counts, because the lists are compared element by element. Only the browse lists leave
    // it empty.
    QStringList keyFields;
    // An empty string means that the list takes no title from its opener's columns.
    const char* titleField;
};

using LabelFactory = ScreenDataPtr (*)(const QString&, const ParentPtr&);

// Builds each screen by its full id and compares its labels. A failed ASSERT returns from this
// function, so the rows after it go unchecked, while a failed EXPECT lets the loop carry on.
void expectLabels(LabelFactory factory, const char* prefix, const std::vector<Labels>& lists) {
    for (const Labels& list : lists) {
        const QString id = QString::fromLatin1(prefix) + QString::fromLatin1(list.id);
        // The rows share the same assertions, so the trace is what tells which screen id failed.
        SCOPED_TRACE(id.toStdString());
        // The factory is called without an opener, so the labels must come from the module's own
        // definitions. The cast gives null both when no screen is returned and when it is of
        // another type, and the next check catches either.
        const auto screen = std::dynamic_pointer_cast<BridgeScreenData>(factory(id, nullptr));
        ASSERT_NE(screen, nullptr);
        // A screen object alone doesn't prove that the id is known; an empty controller name is
        // taken as the sign that it isn't.
        ASSERT_FALSE(screen->dataController.isEmpty()) << "not in the table";
        EXPECT_EQ(screen->keyFields, list.keyFields);
        // QString treats null and empty as equal, so a title field that was never set matches "".
        EXPECT_EQ(screen->titleField, QString::fromLatin1(list.titleField));
    }
}

class DatabaseListLabelsTest : public DatabaseFixture {};

// Column names are compared with case, and here they are in lower case. Two-key rows such as
// SCHEMA_TRIGGER need the trigger's name first and its table second; swapping them would fail
// although the same columns are present.
TEST_F(DatabaseListLabelsTest, postgreSqlLists) {
    expectLabels(&PostgreSqlScreenFactory::GetScreen, "SCREEN_POSTGRESQL_",
                 {{"USERS", {"usename"}, ""},
                  {"DATABASES", {"datname"}, ""},
                  {"SCHEMA", {"schema_name"}, ""},
                  {"SCHEMA_DOMAIN", {"domain_name"}, ""},
                  {"SCHEMA_FUNCTION", {"routine_name"}, ""},
                  {"SCHEMA_SEQUENCE", {"sequence_name"}, ""},
                  {"SCHEMA_TABLE", {"table_name"}, ""},
                  {"SCHEMA_TRIGGER", {"trigger_name", "event_object_table"}, ""},
                  {"SCHEMA_VIEW", {"table_name"}, ""},
                  {"SCHEMA_INDEX", {"indexname"}, ""},
                  {"DOMAIN_CONSTRAINT", {"constraint_name"}, ""},
                  {"FUNCTION_ARGUMENTS", {"parameter_name"}, "routine_name"},
                  {"VIEW_COLUMN", {"column_name"}, "table_name"},
                  {"SCHEMA_INDEX_COLUMNS", {"column_name"}, "indexname"},
                  {"TABLE_COLUMN", {"column_name"}, ""},
                  {"TABLE_INDEX", {"indexname"}, ""},
                  {"INDEX_COLUMNS", {"column_name"}, "indexname"},
                  {"TABLE_CONSTRAINT", {"constraint_name", "table_name"}, ""},
                  {"CONSTRAINT_COLUMNS", {"column_name"}, "constraint_name"},
                  {"TABLE_TRIGGER", {"trigger_name", "table_name"}, ""},
                  {"TABLE_RULE", {"rulename", "table_name"}, ""},
                  {"TABLE_BROWSE_ID", {}, ""}});
}

// The DB2 columns are expected in upper case. A title field appears on lists opened from one named
// object: TABLE_INDEX_COLUMNS is keyed by COLNAME and titled by the opener's INDNAME.
TEST_F(DatabaseListLabelsTest, db2Lists) {
    // The prefix is added to the first row too, so its full id is "SCREEN_DB2_SCREEN_DB2_SCHEMA",
    // with the prefix twice. Shortening the row to "SCHEMA" would ask for a different screen.
    expectLabels(&DB2ScreenFactory::GetScreen, "SCREEN_DB2_",
                 {{"SCREEN_DB2_SCHEMA", {"SCHEMANAME"}, ""},
                  {"TABLE", {"TABNAME"}, ""},
                  {"VIEW", {"VIEWNAME"}, ""},
                  {"ALIASE", {"TABNAME"}, ""},
                  {"NICKNAME", {"TABNAME"}, ""},
                  {"TRIGGER", {"TRIGNAME"}, ""},
                  {"INDEX", {"INDNAME"}, ""},
                  {"TABLESPACE", {"TBSPACE"}, ""},
                  {"APPLICATION_OBJECT_PROCEDURE", {"ROUTINENAME"}, ""},
                  {"APPLICATION_OBJECT_FUNCTION", {"ROUTINENAME"}, ""},
                  {"APPLICATION_OBJECT_PACKAGE", {"PKGNAME"}, ""},
                  {"APPLICATION_OBJECT_STRU_TYPE", {"TYPENAME"}, ""},
                  {"APPLICATION_OBJECT_DIST_TYPE", {"TYPENAME"}, ""},
                  {"USER_GROUP_USER", {"GRANTEE"}, ""},
                  {"USER_GROUP_GROUP", {"GRANTEE"}, ""},
                  {"TABLE_COLUMN", {"COLNAME"}, ""},
                  {"TABLE_CONSTRAINT", {"CONSTNAME"}, ""},
                  {"TABLE_CONSTRAINT_COLUMNS", {"COLNAME"}, "CONSTNAME"},
                  {"TABLE_INDEX", {"INDNAME"}, ""},
                  {"TABLE_INDEX_COLUMNS", {"COLNAME"}, "INDNAME"},
                  {"TABLE_TRIGGER", {"TRIGNAME"}, ""},
                  {"TABLE_BROWSE", {}, ""},
                  {"VIEW_COLUMN", {"COLNAME"}, ""},
                  {"VIEW_TRIGGER", {"TRIGNAME"}, ""},
                  {"INDEX_COLUMNS", {"COLNAME"}, "INDNAME"},
                  {"PROCEDURE_ARGUMENTS", {"PARMNAME"}, "ROUTINENAME"},
                  {"FUNCTION_ARGUMENTS", {"PARMNAME"}, "ROUTINENAME"},
                  {"STRUCT_TYPE_ARGUMENTS", {"ATTR_NAME"}, "TYPENAME"}});
}

// Ids must match the factory's spelling exactly, INDEX_COUMN included. RELATION_COLUMN is keyed by
// Table and then Name, so the table names the tile, and its title comes from the opener's Relation
// column.
TEST_F(DatabaseListLabelsTest, accessLists) {
    expectLabels(&AccessScreenFactory::GetScreen, "SCREEN_ACCESS_",
                 {{"TABLE", {"Table"}, ""},
                  {"TABLE_COLUMN", {"TableColumn"}, ""},
                  {"TABLE_INDEX", {"Index", "Table"}, ""},
                  {"INDEX_COUMN", {"IndexColumn"}, "Index"},
                  {"TABLE_BROWSE", {}, ""},
                  {"QUERY", {"Query"}, ""},
                  {"QUERY_COLUMN", {"QueryColumn"}, "Query"},
                  {"RELATION", {"Relation"}, ""},
                  {"RELATION_COLUMN", {"Table", "Name"}, "Relation"},
                  {"FORM", {"Form"}, ""},
                  {"REPORT", {"Report"}, ""},
                  {"MODULE", {"Module"}, ""},
                  {"MACRO", {"Macro"}, ""}});
}

} // namespace
