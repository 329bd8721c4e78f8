// The PostgreSQL screen table and Script against the calls the bridge receives.
#include "ScreenTableFixture.h"
#include "modules/postgresql/PostgreSqlBridgeDataController.h"
#include "modules/postgresql/PostgreSqlScreenFactory.h"

namespace {

QString pgType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.PostgreSql.%1, Quorral.Bridge.PostgreSql").arg(QLatin1String(kind));
}

QString pgId(const char* shortId) {
    return QStringLiteral("SCREEN_POSTGRESQL_%1").arg(QLatin1String(shortId));
}

// Every column any list or Script reads.
const QStringList kPgColumns{"datname",         "schema_name",   "table_name",         "domain_name",
                             "routine_name",    "specific_name", "indexname",          "tablename",
                             "constraint_name", "trigger_name",  "event_object_table", "rulename",
                             "usename",         "sequence_name", "column_name",        "parameter_name"};

struct PgCall {
    const char* kind;
    const char* method;
};

const std::vector<PgCall> kPgCalls{{"User", "GetAllUsers"},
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

class PostgreSqlScreenTableTest : public ScreenTableFixture<PostgreSqlBridgeDataController> {
protected:
    QString typeOf(const char* kind) const override { return pgType(kind); }
    Factory factory() const override { return &PostgreSqlScreenFactory::GetScreen; }

    void SetUp() override {
        ScreenTableFixture::SetUp();
        for (const PgCall& call : kPgCalls)
            answer(call.kind, call.method, kPgColumns);
    }
};

TEST_F(PostgreSqlScreenTableTest, everyListSendsItsCallAndEveryScriptItsKeysSchemaAndEntity) {
    std::deque<PgList> ancestors;
    const ParentPtr link =
        openChain(ancestors, {pgId("DATABASES"), pgId("SCHEMA"), pgId("SCHEMA_DOMAIN"),
                              pgId("SCHEMA_FUNCTION"), pgId("SCHEMA_VIEW"), pgId("SCHEMA_INDEX"),
                              pgId("SCHEMA_TABLE"), pgId("TABLE_INDEX"), pgId("TABLE_CONSTRAINT")});
    const QString database = cell("Database", "Databases", "datname");
    const QString schema = cell("Database", "Schemas", "schema_name");
    const QString table = cell("Table", "Tables", "table_name");
    const QStringList inSchema{database, schema};
    const QStringList inTable{database, table, schema};

    struct Case {
        const char* id;
        const char* title;
        const char* image;
        PgCall call;
        QStringList parameters;
        const char* rowView;
        const char* alternate;
        bool disclosure;
        const char* entity;     // empty: no Script button
        QStringList scriptKeys; // the key values Script sends
    };
    const char* const columns = "ColumnsRowViewController";
    const char* const tiles = "GenericRowViewController";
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
    bridge.addReply(pgType("Database"), QStringLiteral("Script"),
                    tableReply({"text"}, {{QStringLiteral("CREATE something;")}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        PgList list;
        const QJsonObject body = open(list, pgId(c.id), link);

        EXPECT_EQ(body.value("Type").toString(), pgType(c.call.kind));
        EXPECT_EQ(body.value("Method").toString(), QString::fromLatin1(c.call.method));
        EXPECT_EQ(textsAfterToken(body), c.parameters);
        EXPECT_EQ(list.screen->title, QString::fromLatin1(c.title));
        EXPECT_EQ(list.screen->image, QString::fromLatin1(c.image));
        EXPECT_EQ(list.screen->application, QStringLiteral("APP_POSTGRESQL"));
        EXPECT_EQ(list.screen->rowView, QString::fromLatin1(c.rowView));
        EXPECT_EQ(list.screen->alternateRowView, QString::fromLatin1(c.alternate));
        EXPECT_EQ(list.screen->disclosure, c.disclosure);
        EXPECT_EQ(list.screen->bridgeEntity, QString::fromLatin1(c.entity));
        std::vector<quint32> buttons{4, 5, 7, 12, 27, 40};
        if (*c.alternate)
            buttons.push_back(35);
        if (*c.entity)
            buttons.push_back(8);
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttonsOf(*list.screen), buttons);
        if (!*c.entity)
            continue;

        list.grid.selected = 1;
        const int before = requestsOf(QStringLiteral("Script"));
        list.controller.scriptTouched(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.grid.segues.isEmpty(); }, kWait));
        ASSERT_EQ(requestsOf(QStringLiteral("Script")), before + 1);
        const QJsonObject script = bodiesOf(QStringLiteral("Script")).last();
        EXPECT_EQ(script.value("Type").toString(), pgType("Database"));
        const QJsonArray parameters = script.value("Parameters").toArray();
        ASSERT_EQ(parameters.size(), 5);
        EXPECT_EQ(parameters[0].toString(), kConnection);
        EXPECT_EQ(parameters[1].toString(), database);
        EXPECT_EQ(parameters[2].toArray().toVariantList(), QVariant(c.scriptKeys).toList());
        EXPECT_EQ(parameters[3].toString(), schema);
        EXPECT_EQ(parameters[4].toString(), QString::fromLatin1(c.entity));
        EXPECT_EQ(list.grid.segues.first().first, QStringLiteral("QUERY_STUDIO"));
        EXPECT_EQ(list.controller.extraData.toString(), QStringLiteral("CREATE something;"));
    }
}

TEST_F(PostgreSqlScreenTableTest, menusQueryScreensAndUnknownIds) {
    auto link = std::make_shared<Parent>();
    const ScreenDataPtr opener = PostgreSqlScreenFactory::GetScreen(pgId("HOME"), nullptr);
    opener->toSegue = QStringLiteral("Menus2");
    link->screen = opener;

    struct Case {
        const char* id;
        const char* image;
        const char* titleField;
        QStringList tiles;
    };
    const std::vector<Case> menus{
        {"HOME", "", "name", {pgId("USERS"), pgId("DATABASES")}},
        {"SCHEMA_HOME",
         "schemas",
         "schema_name",
         {pgId("SCHEMA_DOMAIN"), pgId("SCHEMA_FUNCTION"), pgId("SCHEMA_SEQUENCE"), pgId("SCHEMA_TABLE"),
          pgId("SCHEMA_TRIGGER"), pgId("SCHEMA_VIEW"), pgId("SCHEMA_INDEX")}},
        {"TABLE_HOME",
         "",
         "table_name",
         {pgId("TABLE_COLUMN"), pgId("TABLE_INDEX"), pgId("TABLE_CONSTRAINT"), pgId("TABLE_TRIGGER"),
          pgId("TABLE_RULE"), pgId("TABLE_BROWSE_ID")}},
    };
    for (const Case& c : menus) {
        SCOPED_TRACE(c.id);
        const auto menu =
            std::static_pointer_cast<BridgeScreenData>(PostgreSqlScreenFactory::GetScreen(pgId(c.id), link));
        EXPECT_TRUE(menu->contentismenu);
        EXPECT_TRUE(menu->disclosure);
        EXPECT_EQ(menu->title, QStringLiteral("Objects"));
        EXPECT_EQ(menu->dataController, QStringLiteral("MetroDataController"));
        EXPECT_EQ(menu->image, QString::fromLatin1(c.image));
        EXPECT_EQ(menu->titleField, QString::fromLatin1(c.titleField));
        EXPECT_EQ(menu->childScreens, c.tiles);
        EXPECT_EQ(menu->toSegue, QStringLiteral("Menus2"));
        EXPECT_EQ(buttonsOf(*menu), (std::vector<quint32>{5, 12}));
    }

    // The studio's screens take the opener's application.
    auto foreign = std::make_shared<Parent>();
    const auto other = std::make_shared<ScreenData>();
    other->application = QStringLiteral("APP_OTHER");
    foreign->screen = other;
    const std::vector<std::pair<const char*, std::vector<quint32>>> queries{
        {"SCREEN_QUERY_DATABASE", {12, 40}}, {"SCREEN_QUERY_STUDIO", {9, 12, 31, 32}}};
    for (const auto& [id, buttons] : queries) {
        SCOPED_TRACE(id);
        const ScreenDataPtr query = PostgreSqlScreenFactory::GetScreen(QString::fromLatin1(id), foreign);
        EXPECT_EQ(query->application, QStringLiteral("APP_OTHER"));
        EXPECT_EQ(query->title, QStringLiteral("Query"));
        EXPECT_EQ(query->dataController, QStringLiteral("PostgreSqlQueryDataController"));
        EXPECT_EQ(query->childscreen, QStringLiteral("SCREEN_QUERY_RESULT"));
        EXPECT_TRUE(query->rowView.isEmpty());
        EXPECT_EQ(buttonsOf(*query), buttons);
    }

    const auto unknown =
        std::static_pointer_cast<BridgeScreenData>(PostgreSqlScreenFactory::GetScreen(pgId("NOTHING"), link));
    EXPECT_EQ(unknown->toSegue, QStringLiteral("Menus2"));
    EXPECT_EQ(unknown->application, QStringLiteral("APP_POSTGRESQL"));
    EXPECT_TRUE(unknown->title.isEmpty());
    EXPECT_TRUE(unknown->dataController.isEmpty());
    EXPECT_TRUE(unknown->brigeType.isEmpty());
}

TEST_F(PostgreSqlScreenTableTest, scriptSendsNothingWithoutItsValuesAndOpensNothingWithoutItsText) {
    const QString noResult = QStringLiteral("The bridge reported success but sent no result.");
    struct Case {
        const char* name;
        QStringList ancestors;
        const char* list;
        qint64 selected;
        QStringList listColumns; // empty: every column
        QJsonObject scriptReply;
        QString alert;
        bool sent;
    };
    const QStringList full{pgId("DATABASES"), pgId("SCHEMA"), pgId("SCHEMA_TABLE")};
    QStringList withoutRule = kPgColumns;
    withoutRule.removeAll(QStringLiteral("rulename"));
    const std::vector<Case> cases{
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer("Table", "Rules", c.listColumns.isEmpty() ? kPgColumns : c.listColumns);
        const QString alert = refusedScript(c.ancestors, pgId(c.list), c.selected, c.scriptReply, c.sent);
        EXPECT_TRUE(alert.contains(c.alert)) << alert.toStdString();
    }
}

} // namespace
