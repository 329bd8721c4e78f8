// The PostgreSQL screen table and Script against the calls the bridge receives.
#include "ScreenTableFixture.h"
#include "modules/postgresql/PostgreSqlBridgeDataController.h"
#include "modules/postgresql/PostgreSqlScreenFactory.h"

namespace {

// Only the part before the comma varies with the kind; the name after it is the same for every
// call.
QString pgType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.PostgreSql.%1, Quorral.Bridge.PostgreSql").arg(QLatin1String(kind));
}

// Turns "TABLE_RULE" into SCREEN_POSTGRESQL_TABLE_RULE, so the cases can use the short form.
QString pgId(const char* shortId) {
    return QStringLiteral("SCREEN_POSTGRESQL_%1").arg(QLatin1String(shortId));
}

// Every column any list or Script reads.
const QStringList kPgColumns{"datname",         "schema_name",   "table_name",         "domain_name",
                             "routine_name",    "specific_name", "indexname",          "tablename",
                             "constraint_name", "trigger_name",  "event_object_table", "rulename",
                             "usename",         "sequence_name", "column_name",        "parameter_name"};

// Kind and method together identify a call. Indexes, IndexColumns, Triggers and Columns each occur
// under two kinds, so the method alone would not tell a schema's list from a table's.
const std::vector<ListCall> kPgCalls{{"User", "GetAllUsers"},
                                     {"Database", "Databases"},
                                     {"Database", "Schemas"},
                                     {"Database", "Domains"},
                                     {"Function", "Functions"},
                                     {"Database", "Sequences"},
                                     {"Table", "Tables"},
                                     {"Database", "Triggers"},
                                     {"View", "Views"},
                                     {"Database", "Indexes"},
                                     {"Database", "DomainConstraints"},
                                     {"Function", "Arguments"},
                                     {"View", "Columns"},
                                     {"Database", "IndexColumns"},
                                     {"Table", "Columns"},
                                     {"Table", "Indexes"},
                                     {"Table", "IndexColumns"},
                                     {"Table", "Constraints"},
                                     {"Table", "ConstraintColumns"},
                                     {"Table", "Triggers"},
                                     {"Table", "Rules"},
                                     {"Table", "Browse"}};

using PgList = OpenList<PostgreSqlBridgeDataController>;

// Binds the shared screen table checks to PostgreSQL through three overrides: how a kind is spelt,
// which factory builds the screens and which application they belong to.
class PostgreSqlScreenTableTest : public ScreenTableFixture<PostgreSqlBridgeDataController> {
protected:
    QString typeOf(const char* kind) const override { return pgType(kind); }
    Factory factory() const override { return &PostgreSqlScreenFactory::GetScreen; }
    QString application() const override { return QStringLiteral("APP_POSTGRESQL"); }

    void SetUp() override {
        ScreenTableFixture::SetUp();
        // Each call is answered with the full column set, so no list fails for want of a column.
        // It also means that a column name alone doesn't show which list a value came from; the
        // expected cells therefore name the call as well.
        for (const ListCall& call : kPgCalls)
            answer(call.kind, call.method, kPgColumns);
    }
};

// Opens each list below one common chain, compares its screen with the table of cases, and then
// runs Script where the list has an entity.
TEST_F(PostgreSqlScreenTableTest, everyListSendsItsCallAndEveryScriptItsKeysSchemaAndEntity) {
    std::deque<PgList> ancestors;
    // One chain serves all cases, so a list may have ancestors that it has no use for. VIEW_COLUMN
    // must take table_name from the views list although the tables list, which has the same
    // column, stands nearer to it.
    const ParentPtr link =
        openChain(ancestors, {pgId("DATABASES"), pgId("SCHEMA"), pgId("SCHEMA_DOMAIN"),
                              pgId("SCHEMA_FUNCTION"), pgId("SCHEMA_VIEW"), pgId("SCHEMA_INDEX"),
                              pgId("SCHEMA_TABLE"), pgId("TABLE_INDEX"), pgId("TABLE_CONSTRAINT")});
    const QString database = cell("Database", "Databases", "datname");
    const QString schema = cell("Database", "Schemas", "schema_name");
    const QString table = cell("Table", "Tables", "table_name");
    const QStringList inSchema{database, schema};
    // The table goes between database and schema, not after them. Domain constraints, arguments
    // and view columns put their parent's name in the same place.
    const QStringList inTable{database, table, schema};

    // The members of ListCase are initialised first and without braces of their own, so a field
    // added to the base shifts the values in every row below.
    struct Case : ListCase {
        const char* rowView;
        const char* alternate;
        // True for lists that lead on to another one, such as SCHEMA_INDEX to its columns, and
        // false for those that end there, such as SCHEMA_SEQUENCE.
        bool disclosure;
        const char* entity;     // empty: no Script button
        QStringList scriptKeys; // the key values Script sends
    };
    const char* const columns = "ColumnsRowViewController";
    const char* const tiles = "GenericRowViewController";
    // Look-alike lists differ in where their values come from. SCHEMA_TRIGGER scripts with the
    // table named in its own row, event_object_table, while TABLE_TRIGGER uses the table selected
    // above. SCHEMA_INDEX_COLUMNS reads the table from the index row, INDEX_COLUMNS from the
    // tables list, and neither sends the schema. A function is scripted by routine_name, but its
    // arguments are asked for by specific_name. Constraints, triggers and rules of a table add
    // that table as a second key; a domain constraint sends its name alone.
    const std::vector<Case> cases{
        {"USERS", "Users", "users", {"User", "GetAllUsers"}, {}, columns, tiles, false, "", {}},
        {"DATABASES", "Databases", "databases", {"Database", "Databases"}, {}, tiles, columns, true, "", {}},
        {"SCHEMA", "Schemas", "database", {"Database", "Schemas"}, {database}, tiles, columns, true, "", {}},
        {"SCHEMA_DOMAIN",
         "Domains",
         "domains",
         {"Database", "Domains"},
         inSchema,
         columns,
         tiles,
         true,
         "",
         {}},
        {"SCHEMA_FUNCTION",
         "Functions",
         "functions",
         {"Function", "Functions"},
         inSchema,
         columns,
         tiles,
         true,
         "FUNCTION",
         {cell("Function", "Functions", "routine_name")}},
        {"SCHEMA_SEQUENCE",
         "Sequences",
         "sequences",
         {"Database", "Sequences"},
         inSchema,
         columns,
         tiles,
         false,
         "",
         {}},
        {"SCHEMA_TABLE",
         "Tables",
         "tables",
         {"Table", "Tables"},
         inSchema,
         columns,
         tiles,
         true,
         "TABLE",
         {table}},
        {"SCHEMA_TRIGGER",
         "Triggers",
         "triggers",
         {"Database", "Triggers"},
         inSchema,
         columns,
         tiles,
         false,
         "TRIGGER",
         {cell("Database", "Triggers", "trigger_name"), cell("Database", "Triggers", "event_object_table")}},
        {"SCHEMA_VIEW",
         "Views",
         "views",
         {"View", "Views"},
         inSchema,
         columns,
         tiles,
         true,
         "VIEW",
         {cell("View", "Views", "table_name")}},
        {"SCHEMA_INDEX",
         "Indexes",
         "indexes",
         {"Database", "Indexes"},
         inSchema,
         columns,
         tiles,
         true,
         "INDEX",
         {cell("Database", "Indexes", "indexname")}},
        {"DOMAIN_CONSTRAINT",
         "Constraints",
         "constraints",
         {"Database", "DomainConstraints"},
         {database, cell("Database", "Domains", "domain_name"), schema},
         columns,
         tiles,
         false,
         "DOMAINCONSTRAINT",
         {cell("Database", "DomainConstraints", "constraint_name")}},
        {"FUNCTION_ARGUMENTS",
         "Arguments",
         "arguments",
         {"Function", "Arguments"},
         {database, cell("Function", "Functions", "specific_name"), schema},
         columns,
         tiles,
         false,
         "",
         {}},
        {"VIEW_COLUMN",
         "Columns",
         "columns",
         {"View", "Columns"},
         {database, cell("View", "Views", "table_name"), schema},
         columns,
         tiles,
         false,
         "",
         {}},
        {"SCHEMA_INDEX_COLUMNS",
         "Columns",
         "columns",
         {"Database", "IndexColumns"},
         {database, cell("Database", "Indexes", "indexname"), cell("Database", "Indexes", "tablename")},
         columns,
         tiles,
         false,
         "",
         {}},
        {"TABLE_COLUMN", "Columns", "columns", {"Table", "Columns"}, inTable, columns, tiles, false, "", {}},
        {"TABLE_INDEX",
         "Indexes",
         "indexes",
         {"Table", "Indexes"},
         inTable,
         columns,
         tiles,
         true,
         "INDEX",
         {cell("Table", "Indexes", "indexname")}},
        {"INDEX_COLUMNS",
         "Columns",
         "columns",
         {"Table", "IndexColumns"},
         {database, cell("Table", "Indexes", "indexname"), table},
         columns,
         tiles,
         false,
         "",
         {}},
        {"TABLE_CONSTRAINT",
         "Constraints",
         "constraints",
         {"Table", "Constraints"},
         inTable,
         columns,
         tiles,
         true,
         "CONSTRAINT",
         {cell("Table", "Constraints", "constraint_name"), table}},
        {"CONSTRAINT_COLUMNS",
         "Columns",
         "columns",
         {"Table", "ConstraintColumns"},
         {database, cell("Table", "Constraints", "constraint_name"), table},
         columns,
         tiles,
         false,
         "",
         {}},
        {"TABLE_TRIGGER",
         "Triggers",
         "triggers",
         {"Table", "Triggers"},
         inTable,
         columns,
         tiles,
         false,
         "TRIGGER",
         {cell("Table", "Triggers", "trigger_name"), table}},
        {"TABLE_RULE",
         "Rules",
         "rules",
         {"Table", "Rules"},
         inTable,
         columns,
         tiles,
         false,
         "RULE",
         {cell("Table", "Rules", "rulename"), table}},
        {"TABLE_BROWSE_ID", "Browse", "columns", {"Table", "Browse"}, inTable, columns, "", false, "", {}},
    };
    // Script belongs to the Database kind whatever is scripted, so this one reply serves every
    // entity.
    bridge.addReply(pgType("Database"), QStringLiteral("Script"),
                    tableReply({"text"}, {{QStringLiteral("CREATE something;")}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PgList list;
        openListCase(list, c, pgId(c.id), link);
        EXPECT_EQ(list.screen->rowView, QString::fromLatin1(c.rowView));
        EXPECT_EQ(list.screen->alternateRowView, QString::fromLatin1(c.alternate));
        EXPECT_EQ(list.screen->disclosure, c.disclosure);
        EXPECT_EQ(list.screen->bridgeEntity, QString::fromLatin1(c.entity));
        // Dereferencing a text gives its first character, which is zero for an empty one. So
        // TABLE_BROWSE_ID expects no button for an alternate view, and USERS none for Script.
        EXPECT_EQ(buttonsOf(*list.screen), listButtons(*c.alternate, *c.entity));
        if (!*c.entity)
            continue;

        QJsonObject script;
        // A fatal failure inside a helper ends only the helper, so the macro is needed to stop the
        // test before it reads a request that was never filled in.
        ASSERT_NO_FATAL_FAILURE(scriptSecondRow(list, QStringLiteral("CREATE something;"), script));
        const QJsonArray parameters = script.value("Parameters").toArray();
        // The count is the same for every entity because the keys travel as one nested array. For
        // TABLE_RULE the five are the connection, the database, an array of rule name and table,
        // the schema and RULE.
        ASSERT_EQ(parameters.size(), 5);
        EXPECT_EQ(parameters[0].toString(), kConnection);
        EXPECT_EQ(parameters[1].toString(), database);
        // The string list is converted to a list of variants, since that is what the JSON array
        // yields for the comparison.
        EXPECT_EQ(parameters[2].toArray().toVariantList(), QVariant(c.scriptKeys).toList());
        EXPECT_EQ(parameters[3].toString(), schema);
        EXPECT_EQ(parameters[4].toString(), QString::fromLatin1(c.entity));
    }
}

TEST_F(PostgreSqlScreenTableTest, menusQueryScreensAndUnknownIds) {
    const ParentPtr link = menusLink(pgId("HOME"));
    // Each row ends with the ids the menu offers, in order. Lists reached from a selected row,
    // such as SCHEMA, DOMAIN_CONSTRAINT or INDEX_COLUMNS, are not menu entries and so do not
    // appear here.
    expectMenus(
        link, {
                  {pgId("HOME"), "Objects", "", "name", {pgId("USERS"), pgId("DATABASES")}},
                  {pgId("SCHEMA_HOME"),
                   "Objects",
                   "schemas",
                   "schema_name",
                   {pgId("SCHEMA_DOMAIN"), pgId("SCHEMA_FUNCTION"), pgId("SCHEMA_SEQUENCE"),
                    pgId("SCHEMA_TABLE"), pgId("SCHEMA_TRIGGER"), pgId("SCHEMA_VIEW"), pgId("SCHEMA_INDEX")}},
                  {pgId("TABLE_HOME"),
                   "Objects",
                   "",
                   "table_name",
                   {pgId("TABLE_COLUMN"), pgId("TABLE_INDEX"), pgId("TABLE_CONSTRAINT"),
                    pgId("TABLE_TRIGGER"), pgId("TABLE_RULE"), pgId("TABLE_BROWSE_ID")}},
              });

    // The studio's screens take the opener's application.
    expectQueryScreens(QStringLiteral("PostgreSqlQueryDataController"));

    // An id with no entry in the screen table still has to give a screen, not a null one.
    expectBareScreen(pgId("NOTHING"), link, QStringLiteral("Menus2"));
}

// Separates two kinds of refusal: a missing row or key value must stop Script before any request,
// while an unusable reply is noticed only after one was sent.
TEST_F(PostgreSqlScreenTableTest, scriptSendsNothingWithoutItsValuesAndOpensNothingWithoutItsText) {
    const QString noResult = QStringLiteral("The bridge reported success but sent no result.");
    const QStringList full{pgId("DATABASES"), pgId("SCHEMA"), pgId("SCHEMA_TABLE")};
    // Only rulename is taken out of the copy, so the list still opens with its rows and the alert
    // can have no other cause.
    QStringList withoutRule = kPgColumns;
    withoutRule.removeAll(QStringLiteral("rulename"));
    // An empty column list stands for the full set handed to the helper below. In "no schema
    // above" the databases list does answer with a schema_name column, and Script must still
    // refuse: the value has to come from the schema list itself, not from whichever ancestor has a
    // column of that name. The last three cases reach the bridge and fail on a reply without the
    // text column, without a row, or without success.
    const std::vector<RefusedScriptCase> cases{
        {"no row selected", full, "TABLE_RULE", -1, {}, {}, QStringLiteral("Please select a Row."), false},
        {"a key column the list lacks",
         full,
         "TABLE_RULE",
         1,
         withoutRule,
         {},
         QStringLiteral("No value of \"rulename\" to script."),
         false},
        {"no schema above",
         {pgId("DATABASES")},
         "SCHEMA_FUNCTION",
         1,
         {},
         {},
         QStringLiteral("No value of \"schema_name\" to script."),
         false},
        {"no text column",
         full,
         "TABLE_RULE",
         1,
         {},
         tableReply({"other"}, {{"CREATE RULE r;"}}),
         noResult,
         true},
        {"no row", full, "TABLE_RULE", 1, {}, tableReply({"text"}, {}), noResult, true},
        {"refused",
         full,
         "TABLE_RULE",
         1,
         {},
         QJsonObject{{"Success", false}, {"Message", "no such rule"}},
         QStringLiteral("no such rule"),
         true},
    };
    // The Rules call is named here because its columns change from case to case; the other lists
    // keep the replies from SetUp. The helper gets pgId itself, as the cases hold TABLE_RULE and
    // SCHEMA_FUNCTION in short form.
    expectRefusedScripts(cases, &pgId, {"Table", "Rules"}, kPgColumns);
}

} // namespace
