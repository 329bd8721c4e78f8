// The DB2 screen table and Script against the calls the bridge receives.
#include "ScreenTableFixture.h"
#include "modules/db2/DB2BridgeDataController.h"
#include "modules/db2/DB2ScreenFactory.h"

namespace {

// For example, db2Type("View") gives "Quorral.Bridge.DB2.View, Quorral.Bridge.DB2".
QString db2Type(const char* kind) {
    return QStringLiteral("Quorral.Bridge.DB2.%1, Quorral.Bridge.DB2").arg(QLatin1String(kind));
}

// Adds the module's prefix: "TABLE" becomes SCREEN_DB2_TABLE. An id that already has the prefix
// must not pass through here, or it would get it twice.
QString db2Id(const char* shortId) {
    return QStringLiteral("SCREEN_DB2_%1").arg(QLatin1String(shortId));
}

// Spelled out in full because the prefix occurs twice in it. The shorter db2Id("SCHEMA") is a
// different id, which the menu test expects to give a bare screen.
const QString kDb2Schemas = QStringLiteral("SCREEN_DB2_SCREEN_DB2_SCHEMA");

// Every column any list or Script reads.
const QStringList kDb2Columns{"SCHEMANAME", "TABNAME",   "VIEWNAME",    "VIEWSCHEMA", "INDNAME",  "INDSCHEMA",
                              "TRIGNAME",   "TBSPACE",   "ROUTINENAME", "PKGNAME",    "TYPENAME", "GRANTEE",
                              "COLNAME",    "CONSTNAME", "PARMNAME",    "ATTR_NAME"};

using Db2List = OpenList<DB2BridgeDataController>;

// Supplies the DB2 type names, factory and application id that the shared fixture needs to open
// lists and match their calls.
class DB2ScreenTableTest : public ScreenTableFixture<DB2BridgeDataController> {
protected:
    QString typeOf(const char* kind) const override { return db2Type(kind); }
    Factory factory() const override { return &DB2ScreenFactory::GetScreen; }
    QString application() const override { return QStringLiteral("APP_DB2"); }
};

// Each case opens one list under a common chain of parents, checks its call and its look, and
// then, if it has an entity, presses Script and checks the texts that were sent.
TEST_F(DB2ScreenTableTest, everyListSendsItsCallAndEveryScriptItsNameSchemaAndEntity) {
    // Ids without the module's prefix, except the schema list's.
    struct Case : ListCase {
        const char* entity;     // empty: no Script button
        const char* scriptName; // the column Script sends as the object name
    };
    // The schema name picked in the schema list. Most lists further down send it as an argument,
    // and every Script sends it after the object name.
    const QString schema = cell("Database", "Schemas", "SCHEMANAME");
    const QString table = cell("Table", "Tables", "TABNAME");
    // Lists inside a table send the table first and the schema second.
    const QStringList inTable{table, schema};
    // Where the schema comes from differs. Lists under a view or an index take it from that row,
    // VIEWSCHEMA or INDSCHEMA, while procedure, function and type arguments take SCHEMANAME from
    // the schema list. Table spaces send no argument at all.
    const std::vector<Case> cases{
        {"SCREEN_DB2_SCREEN_DB2_SCHEMA", "Schemas", "db2", {"Database", "Schemas"}, {}, "", ""},
        {"TABLE", "Tables", "tables", {"Table", "Tables"}, {schema}, "TABLE", "TABNAME"},
        {"VIEW", "Views", "views", {"View", "Views"}, {schema}, "VIEW", "VIEWNAME"},
        {"ALIASE", "Aliases", "aliases", {"Table", "Aliases"}, {schema}, "", ""},
        {"NICKNAME", "NickNames", "aliases", {"Table", "NickNames"}, {schema}, "", ""},
        {"TRIGGER", "Triggers", "triggers", {"Database", "Triggers"}, {schema}, "", ""},
        {"INDEX", "Indexes", "indexes", {"Database", "Indexes"}, {schema}, "", ""},
        {"TABLESPACE", "Table Spaces", "tablespaces", {"Database", "TableSpaces"}, {}, "", ""},
        {"APPLICATION_OBJECT_PROCEDURE",
         "Procedures",
         "procedures",
         {"Procedure", "Procedures"},
         {schema},
         "PROCEDURE",
         "ROUTINENAME"},
        {"APPLICATION_OBJECT_FUNCTION",
         "Functions",
         "functions",
         {"Function", "Functions"},
         {schema},
         "FUNCTION",
         "ROUTINENAME"},
        {"APPLICATION_OBJECT_PACKAGE", "Packages", "packages", {"Database", "Packages"}, {schema}, "", ""},
        {"APPLICATION_OBJECT_STRU_TYPE", "Struct Types", "types", {"Type", "StructTypes"}, {schema}, "", ""},
        {"APPLICATION_OBJECT_DIST_TYPE",
         "Distinct Types",
         "types",
         {"Type", "DistinctTypes"},
         {schema},
         "",
         ""},
        {"USER_GROUP_USER", "Users", "users", {"Database", "Users"}, {schema}, "", ""},
        {"USER_GROUP_GROUP", "Groups", "groups", {"Database", "Groups"}, {schema}, "", ""},
        {"TABLE_COLUMN", "Columns", "columns", {"Table", "Columns"}, inTable, "", ""},
        {"TABLE_CONSTRAINT",
         "Constraints",
         "constraints",
         {"Table", "Constraints"},
         inTable,
         "CONSTRAINT",
         "CONSTNAME"},
        {"TABLE_CONSTRAINT_COLUMNS",
         "Columns",
         "columns",
         {"Table", "ConstraintColumns"},
         QStringList{cell("Table", "Constraints", "CONSTNAME")} + inTable,
         "",
         ""},
        {"TABLE_INDEX", "Indexes", "indexes", {"Table", "Indexes"}, inTable, "", ""},
        {"TABLE_INDEX_COLUMNS",
         "Columns",
         "columns",
         {"Table", "IndexColumns"},
         {cell("Table", "Indexes", "INDNAME"), cell("Table", "Indexes", "INDSCHEMA")},
         "",
         ""},
        {"TABLE_TRIGGER", "Triggers", "triggers", {"Table", "Triggers"}, inTable, "", ""},
        {"TABLE_BROWSE", "Browse", "columns", {"Table", "Browse"}, inTable, "", ""},
        {"VIEW_COLUMN",
         "Columns",
         "columns",
         {"View", "Columns"},
         {cell("View", "Views", "VIEWNAME"), cell("View", "Views", "VIEWSCHEMA")},
         "",
         ""},
        {"VIEW_TRIGGER",
         "Triggers",
         "triggers",
         {"View", "Triggers"},
         {cell("View", "Views", "VIEWNAME"), cell("View", "Views", "VIEWSCHEMA")},
         "",
         ""},
        {"INDEX_COLUMNS",
         "Columns",
         "columns",
         {"Database", "IndexColumns"},
         {cell("Database", "Indexes", "INDNAME"), cell("Database", "Indexes", "INDSCHEMA")},
         "",
         ""},
        {"PROCEDURE_ARGUMENTS",
         "Columns",
         "arguments",
         {"Procedure", "Arguments"},
         {cell("Procedure", "Procedures", "ROUTINENAME"), schema},
         "",
         ""},
        {"FUNCTION_ARGUMENTS",
         "Columns",
         "arguments",
         {"Function", "Arguments"},
         {cell("Function", "Functions", "ROUTINENAME"), schema},
         "",
         ""},
        {"STRUCT_TYPE_ARGUMENTS",
         "Arguments",
         "arguments",
         {"Type", "Arguments"},
         {cell("Type", "StructTypes", "TYPENAME"), schema},
         "",
         ""},
    };
    // One reply per call, each with all the columns, so that the chain and the cases find
    // whichever cells they read.
    for (const Case& c : cases)
        answer(c.call.kind, c.call.method, kDb2Columns);
    // Here the script text arrives in a column named TEXT of a table reply. All entities are
    // scripted through the Database type, so this single reply answers every case.
    bridge.addReply(db2Type("Database"), QStringLiteral("Script"),
                    tableReply({"TEXT"}, {{QStringLiteral("CREATE TABLE T1;")}}));

    // Earlier lists keep their addresses while the deque grows at its end, so the links between
    // them stay valid.
    std::deque<Db2List> ancestors;
    // Both INDEX and TABLE_INDEX are in the chain and both have an INDNAME column. INDEX_COLUMNS
    // must read the first and TABLE_INDEX_COLUMNS the second, which the expected cells tell apart
    // by kind.
    const ParentPtr link = openChain(
        ancestors, {kDb2Schemas, db2Id("TABLE"), db2Id("VIEW"), db2Id("INDEX"),
                    db2Id("APPLICATION_OBJECT_PROCEDURE"), db2Id("APPLICATION_OBJECT_FUNCTION"),
                    db2Id("APPLICATION_OBJECT_STRU_TYPE"), db2Id("TABLE_CONSTRAINT"), db2Id("TABLE_INDEX")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The schema list's id is already complete and is used as it is; the others get the
        // prefix, so "VIEW" becomes SCREEN_DB2_VIEW.
        const QString id =
            QString::fromLatin1(c.id).startsWith("SCREEN_") ? QString::fromLatin1(c.id) : db2Id(c.id);
        Db2List list;
        openListCase(list, c, id, link);
        EXPECT_EQ(list.screen->bridgeEntity, QString::fromLatin1(c.entity));
        // Browse has no key fields and no second view, as its columns are whatever the table has.
        const bool browse = id == db2Id("TABLE_BROWSE");
        const bool schemas = id == kDb2Schemas;
        // Only the schema list starts with tiles; the other DB2 lists start with columns and offer
        // tiles as the second view.
        EXPECT_EQ(list.screen->rowView, schemas ? QStringLiteral("GenericRowViewController")
                                                : QStringLiteral("ColumnsRowViewController"));
        EXPECT_EQ(list.screen->alternateRowView, browse    ? QString()
                                                 : schemas ? QStringLiteral("ColumnsRowViewController")
                                                           : QStringLiteral("GenericRowViewController"));
        EXPECT_EQ(list.screen->keyFields.isEmpty(), browse);
        // Disclosure is checked against the screen's own children instead of a value in the table:
        // a list that leads nowhere must not show it, and one with child screens must.
        EXPECT_EQ(list.screen->disclosure, !list.screen->childscreen.isEmpty());
        // An empty entity gives a zero first character, so no Script button is expected.
        EXPECT_EQ(buttonsOf(*list.screen), listButtons(!browse, *c.entity));
        if (!*c.entity)
            continue;

        QJsonObject script;
        // Stops the test if the helper fails, since the lines below need the script request it
        // fills in.
        ASSERT_NO_FATAL_FAILURE(scriptSecondRow(list, QStringLiteral("CREATE TABLE T1;"), script));
        // The name comes from the list's own reply, in the column the case gives. For VIEW that is
        // VIEWNAME of View/Views, followed by SCHEMANAME from the schema list, not the row's
        // VIEWSCHEMA, and then "VIEW".
        EXPECT_EQ(textsAfterToken(script), (QStringList{cell(c.call.kind, c.call.method, c.scriptName),
                                                        schema, QString::fromLatin1(c.entity)}));
    }
}

// Covers the screens that are menus and not lists, then the query screens, and last the ids the
// factory does not know.
TEST_F(DB2ScreenTableTest, menusQueryScreensAndUnknownIds) {
    const ParentPtr link = menusLink(kDb2Schemas);
    // Each row gives the id, the title, two more texts and the children. APPLICATION_OBJECTS and
    // USERGROUPS are children of SCHEMA_HOME and menus in their own right, so they have rows too.
    expectMenus(
        link,
        {
            {db2Id("SCHEMA_HOME"),
             "Objects",
             "schemas",
             "SCHEMANAME",
             {db2Id("TABLE"), db2Id("VIEW"), db2Id("ALIASE"), db2Id("NICKNAME"), db2Id("TRIGGER"),
              db2Id("INDEX"), db2Id("TABLESPACE"), db2Id("APPLICATION_OBJECTS"), db2Id("USERGROUPS")}},
            {db2Id("TABLE_HOME"),
             "Objects",
             "",
             "TABNAME",
             {db2Id("TABLE_COLUMN"), db2Id("TABLE_CONSTRAINT"), db2Id("TABLE_INDEX"), db2Id("TABLE_TRIGGER"),
              db2Id("TABLE_BROWSE")}},
            {db2Id("VIEW_HOME"), "Objects", "", "VIEWNAME", {db2Id("VIEW_COLUMN"), db2Id("VIEW_TRIGGER")}},
            {db2Id("APPLICATION_OBJECTS"),
             "Application Objects",
             "objects",
             "",
             {db2Id("APPLICATION_OBJECT_PROCEDURE"), db2Id("APPLICATION_OBJECT_FUNCTION"),
              db2Id("APPLICATION_OBJECT_PACKAGE"), db2Id("APPLICATION_OBJECT_STRU_TYPE"),
              db2Id("APPLICATION_OBJECT_DIST_TYPE")}},
            {db2Id("USERGROUPS"),
             "Security",
             "securities",
             "",
             {db2Id("USER_GROUP_USER"), db2Id("USER_GROUP_GROUP")}},
        });

    // The studio's screens take the opener's application.
    expectQueryScreens(QStringLiteral("DB2QueryDataController"));

    // The schema list is only known by its doubled id.
    for (const QString& id : {db2Id("SCHEMA"), db2Id("NOTHING")})
        expectBareScreen(id, link, QStringLiteral("Menus2"));
}

// Script can stop at two points: before the call, when the schema is missing, and after it, when
// the reply has no text to show.
TEST_F(DB2ScreenTableTest, scriptSendsNothingWithoutTheSchemaAndOpensNothingWithoutTheUpperCaseText) {
    // Without a schema list above, the table row alone is not enough for Script. With it the call
    // can go out, and the result then hangs on the exact column name.
    const std::vector<RefusedScriptCase> cases{
        {"no schema above",
         {},
         "TABLE",
         1,
         {},
         {},
         QStringLiteral("No value of \"SCHEMANAME\" to script."),
         false},
        // The text column is "TEXT"; a lower-case "text" is not it.
        {"no TEXT column",
         {kDb2Schemas},
         "TABLE",
         1,
         {},
         tableReply({"text"}, {{"CREATE TABLE T1;"}}),
         QStringLiteral("The bridge reported success but sent no result."),
         true},
    };
    // The second case opens the schema list above the tables list, so that list needs its reply
    // too.
    answer("Database", "Schemas", kDb2Columns);
    // Both cases use the tables list, hence the single call. db2Id is passed along to complete the
    // short ids; kDb2Schemas is already complete.
    expectRefusedScripts(cases, &db2Id, {"Table", "Tables"}, kDb2Columns);
}

} // namespace
