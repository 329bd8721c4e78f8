// The MySQL screen table and Script against the calls the bridge receives.
#include "MySqlFixture.h"

namespace {

// Both sides of the bridge are compared here: the screen the factory builds for an id, and the
// request that opening it or pressing Script sends. The fixture's SetUp has answered each call of
// kMyCalls on a tablet-sized device before a test body runs, so a test adds only the Script reply
// or a different device size.
class MySqlScreenTableTest : public MySqlListFixture {};

// The parents are opened once, then each row of the case table is opened below them. Parameters
// run from the nearest object outwards: an index's columns are asked for with index, table,
// schema.
TEST_F(MySqlScreenTableTest, everyListSendsItsCallAndEveryScriptItsKeySchemaAndEntity) {
    std::deque<MyList> ancestors;
    // The chain holds each list that some case needs as a parent, so one link serves the whole
    // table. Leaving out a parent here would take away the row from which a child list's
    // parameters are read. A deque keeps references to its elements valid while it grows at the
    // end, which a vector would not.
    const ParentPtr link =
        openChain(ancestors, {myId("DATABASES"), myId("TABLE"), myId("TABLE_CONSTRAINT"), myId("TABLE_INDEX"),
                              myId("VIEW"), myId("INDEX"), myId("PROCEDURE"), myId("FUNCTION")});
    // Expected parameters are looked up in the answers by kind, method and column instead of being
    // typed in, so they stay right if the answered texts change.
    const QString schema = cell("Database", "Databases", "SCHEMA_NAME");
    const QString table = cell("Table", "Tables", "TABLE_NAME");
    // Table first, schema last: the lists directly under a table send these two in this order.
    const QStringList inTable{table, schema};

    // The base's five values come first in each row without braces of their own, so a new field
    // must go after the existing ones or every row shifts.
    struct Case : ListCase {
        const char* rowView;
        const char* alternate; // empty: the column grid only
        bool disclosure;
        const char* entity; // empty: no Script button
        QString scriptKey;  // what Script sends first
        // Standing last with a default, this may be left out of a row. Only TABLE fills it, with
        // the three editing buttons a tablet shows.
        std::vector<quint32> idiomButtons = {};
    };
    // DATABASES is the one row with tiles first and the column grid as alternate.
    const char* const columns = "ColumnsRowViewController";
    const char* const tiles = "GenericRowViewController";
    // Several ids share a method name and differ in kind: Columns is asked of Table for
    // TABLE_COLUMN and of View for Columns. The columns of a database-wide index take the table
    // name from the index's own row, as no table was opened on that path.
    const std::vector<Case> cases{
        {"DATABASES", "Databases", "databases", {"Database", "Databases"}, {}, tiles, columns, true, "", {}},
        {"USERS", "Users", "users", {"User", "GetAllUsers"}, {}, columns, tiles, false, "", {}},
        {"TABLE",
         "Tables",
         "tables",
         {"Table", "Tables"},
         {schema},
         columns,
         tiles,
         true,
         "TABLE",
         table,
         {1, 2, 3}},
        {"VIEW",
         "Views",
         "views",
         {"View", "Views"},
         {schema},
         columns,
         tiles,
         true,
         "VIEW",
         cell("View", "Views", "TABLE_NAME")},
        {"INDEX", "Indexes", "indexes", {"Database", "Indexes"}, {schema}, columns, tiles, true, "", {}},
        {"PROCEDURE",
         "Procedures",
         "procedures",
         {"Procedure", "Procedures"},
         {schema},
         columns,
         tiles,
         true,
         "PROCEDURE",
         cell("Procedure", "Procedures", "SPECIFIC_NAME")},
        {"FUNCTION",
         "Functions",
         "functions",
         {"Function", "Functions"},
         {schema},
         columns,
         tiles,
         true,
         "FUNCTION",
         cell("Function", "Functions", "SPECIFIC_NAME")},
        {"TRIGGER",
         "Triggers",
         "triggers",
         {"Database", "Triggers"},
         {schema},
         columns,
         tiles,
         false,
         "TRIGGER",
         cell("Database", "Triggers", "TRIGGER_NAME")},
        {"TABLE_COLUMN", "Columns", "columns", {"Table", "Columns"}, inTable, columns, tiles, false, "", {}},
        {"TABLE_CONSTRAINT",
         "Constraints",
         "constraints",
         {"Table", "Constraints"},
         inTable,
         columns,
         tiles,
         true,
         "",
         {}},
        {"TABLE_CONSTRAINT_COLUMNS",
         "Columns",
         "columns",
         {"Table", "ConstraintColumns"},
         {cell("Table", "Constraints", "CONSTRAINT_NAME"), table, schema},
         columns,
         tiles,
         false,
         "",
         {}},
        {"TABLE_INDEX", "Indexes", "indexes", {"Table", "Indexes"}, inTable, columns, tiles, true, "", {}},
        {"TABLE_INDEX_COLUMNS",
         "Columns",
         "columns",
         {"Table", "IndexColumns"},
         {cell("Table", "Indexes", "INDEX_NAME"), table, schema},
         columns,
         tiles,
         false,
         "",
         {}},
        // A table's trigger is scripted by its own name, not its table's.
        {"TABLE_TRIGGER",
         "Triggers",
         "triggers",
         {"Table", "Triggers"},
         inTable,
         columns,
         tiles,
         false,
         "TRIGGER",
         cell("Table", "Triggers", "TRIGGER_NAME")},
        {"TABLE_BROWSE_ID", "Browse", "columns", {"Table", "Browse"}, inTable, columns, "", false, "", {}},
        {"Columns",
         "Columns",
         "columns",
         {"View", "Columns"},
         {cell("View", "Views", "TABLE_NAME"), schema},
         columns,
         tiles,
         false,
         "",
         {}},
        {"INDEX_COLUMNS",
         "Columns",
         "columns",
         {"Database", "IndexColumns"},
         {cell("Database", "Indexes", "INDEX_NAME"), cell("Database", "Indexes", "TABLE_NAME"), schema},
         columns,
         tiles,
         false,
         "",
         {}},
        {"PROCEDURE_ARGUMENTS",
         "Arguments",
         "arguments",
         {"Procedure", "Arguments"},
         {cell("Procedure", "Procedures", "SPECIFIC_NAME"), schema},
         columns,
         tiles,
         false,
         "",
         {}},
        {"FUNCTION_ARGUMENTS",
         "Arguments",
         "arguments",
         {"Function", "Arguments"},
         {cell("Function", "Functions", "SPECIFIC_NAME"), schema},
         columns,
         tiles,
         false,
         "",
         {}},
    };
    // One reply serves every entity, with a column for each, so a list that read the wrong column
    // would show another entity's statement. VIEW, for example, has to pick "CREATE VIEW made;"
    // out of five.
    bridge.addReply(myType("Database"), QStringLiteral("Script"), myScriptReply());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        MyList list;
        openListCase(list, c, myId(c.id), link);
        EXPECT_EQ(list.screen->dataController, QStringLiteral("MySqlBridgeDataController"));
        EXPECT_EQ(list.screen->rowView, QString::fromLatin1(c.rowView));
        EXPECT_EQ(list.screen->alternateRowView, QString::fromLatin1(c.alternate));
        EXPECT_EQ(list.screen->disclosure, c.disclosure);
        EXPECT_EQ(list.screen->bridgeEntity, QString::fromLatin1(c.entity));
        // Dereferencing a text reads its first character, which is zero for an empty one, so ""
        // counts as no alternate or no Script. TABLE_BROWSE_ID passes zero for both.
        EXPECT_EQ(buttonsOf(*list.screen), listButtons(*c.alternate, *c.entity, c.idiomButtons));
        if (!*c.entity)
            continue;

        QJsonObject script;
        // A fatal failure inside a helper ends only the helper. The macro ends the test as well,
        // so the check below never reads a body that was not filled.
        ASSERT_NO_FATAL_FAILURE(
            scriptSecondRow(list, QStringLiteral("CREATE %1 made;").arg(c.entity), script));
        // TABLE_TRIGGER sends its trigger name, the schema and "TRIGGER"; the table it was opened
        // under is not sent.
        EXPECT_EQ(textsAfterToken(script), (QStringList{c.scriptKey, schema, QString::fromLatin1(c.entity)}));
    }
}

// Button 30 stands where the tablet has 1, 2 and 3, and the views list, built the same way, gets
// neither.
TEST_F(MySqlScreenTableTest, aPhoneGetsTheTablesListsEditingMenuInsteadOfItsThreeButtons) {
    // This replaces the tablet size from SetUp and is set before the screens are made. TearDown
    // clears it.
    Device::setOverrideForTesting(QSizeF(390, 844));
    const ScreenDataPtr tables = MySqlScreenFactory::GetScreen(myId("TABLE"), nullptr);
    EXPECT_EQ(buttonsOf(*tables), (std::vector<quint32>{4, 5, 7, 8, 12, 27, 30, 35, 40}));
    // Only the tables list edits.
    EXPECT_EQ(buttonsOf(*MySqlScreenFactory::GetScreen(myId("VIEW"), nullptr)),
              (std::vector<quint32>{4, 5, 7, 8, 12, 27, 35, 40}));
}

// Covers the ids that are no plain list, and the child each list names.
TEST_F(MySqlScreenTableTest, menusTheDesignerTheQueryScreensAndUnknownIds) {
    const ParentPtr link = menusLink(myId("HOME"));
    expectMenus(link, {
                          {myId("HOME"), "Objects", "", "name", {myId("USERS"), myId("DATABASES")}},
                          {myId("DATABASE"),
                           "Objects",
                           "database",
                           "SCHEMA_NAME",
                           {myId("TABLE"), myId("VIEW"), myId("INDEX"), myId("PROCEDURE"), myId("FUNCTION"),
                            myId("TRIGGER")}},
                          {myId("TABLE_HOME"),
                           "Objects",
                           "",
                           "TABLE_NAME",
                           {myId("TABLE_COLUMN"), myId("TABLE_CONSTRAINT"), myId("TABLE_INDEX"),
                            myId("TABLE_TRIGGER"), myId("TABLE_BROWSE_ID")}},
                      });
    // Each list leads to its child.
    const std::vector<std::pair<const char*, const char*>> children{
        {"DATABASES", "SCREEN_MYSQL_DATABASE"},
        {"TABLE", "SCREEN_MYSQL_TABLE_HOME"},
        {"VIEW", "Columns"},
        {"INDEX", "SCREEN_MYSQL_INDEX_COLUMNS"},
        {"PROCEDURE", "SCREEN_MYSQL_PROCEDURE_ARGUMENTS"},
        {"FUNCTION", "SCREEN_MYSQL_FUNCTION_ARGUMENTS"},
        {"TABLE_CONSTRAINT", "SCREEN_MYSQL_TABLE_CONSTRAINT_COLUMNS"},
        {"TABLE_INDEX", "SCREEN_MYSQL_TABLE_INDEX_COLUMNS"}};
    // The expected ids are written out in full, so the check does not lean on myId for both sides.
    // VIEW leads to the bare "Columns".
    for (const auto& [id, child] : children)
        EXPECT_EQ(MySqlScreenFactory::GetScreen(myId(id), link)->childscreen, QString::fromLatin1(child))
            << id;

    // The factory returns the base type. The static cast checks nothing at run time and is needed
    // to reach the bridge fields.
    const auto designer = std::static_pointer_cast<BridgeScreenData>(
        MySqlScreenFactory::GetScreen(myId("TABLE_ADD_EDIT_ID"), link));
    EXPECT_EQ(designer->title, QStringLiteral("Table"));
    EXPECT_EQ(designer->application, QStringLiteral("APP_MYSQL"));
    EXPECT_EQ(designer->dataController, QStringLiteral("TableAddEditDataController"));
    EXPECT_EQ(designer->rowView, QStringLiteral("ColumnsRowViewController"));
    EXPECT_EQ(designer->detailViewController, QStringLiteral("TableColumnDetailViewController"));
    EXPECT_EQ(designer->brigeType, myType("Table"));
    EXPECT_EQ(designer->bridgeMethod, QStringLiteral("Columns"));
    // The designer shares type and method with the TABLE_COLUMN list but names its own source of
    // parameters, since an add has no table to send.
    EXPECT_EQ(designer->determinBridgeParameters, QStringLiteral("tableParameters"));
    EXPECT_EQ(buttonsOf(*designer), (std::vector<quint32>{1, 2, 3, 8, 12, 40}));

    // The studio's screens take the opener's application.
    expectQueryScreens(QStringLiteral("MySqlQueryDataController"));

    // Another module's id, and "Columns" spelt otherwise.
    for (const char* id : {"SCREEN_SQLSERVER_DATABASES", "SCREEN_MYSQL_COLUMNS"})
        expectBareScreen(QString::fromLatin1(id), link, QStringLiteral("Menus2"));
    // Nineteen lists, three menus and the designer make 23 of these. An id added to the factory
    // changes the count and so calls for a row in this file.
    EXPECT_EQ(MySqlScreenFactory::screenIds().size(), 25);
}

} // namespace
