// The DB2 screen table and Script against the calls the bridge receives.
#include "ScreenTableFixture.h"
#include "modules/db2/DB2BridgeDataController.h"
#include "modules/db2/DB2ScreenFactory.h"

namespace {

QString db2Type(const char* kind) {
    return QStringLiteral("Quorral.Bridge.DB2.%1, Quorral.Bridge.DB2").arg(QLatin1String(kind));
}

QString db2Id(const char* shortId) {
    return QStringLiteral("SCREEN_DB2_%1").arg(QLatin1String(shortId));
}

const QString kDb2Schemas = QStringLiteral("SCREEN_DB2_SCREEN_DB2_SCHEMA");

// Every column any list or Script reads.
const QStringList kDb2Columns{"SCHEMANAME", "TABNAME",   "VIEWNAME",    "VIEWSCHEMA", "INDNAME",  "INDSCHEMA",
                              "TRIGNAME",   "TBSPACE",   "ROUTINENAME", "PKGNAME",    "TYPENAME", "GRANTEE",
                              "COLNAME",    "CONSTNAME", "PARMNAME",    "ATTR_NAME"};

struct Db2Call {
    const char* kind;
    const char* method;
};

using Db2List = OpenList<DB2BridgeDataController>;

class DB2ScreenTableTest : public ScreenTableFixture<DB2BridgeDataController> {
protected:
    QString typeOf(const char* kind) const override { return db2Type(kind); }
    Factory factory() const override { return &DB2ScreenFactory::GetScreen; }
};

TEST_F(DB2ScreenTableTest, everyListSendsItsCallAndEveryScriptItsNameSchemaAndEntity) {
    struct Case {
        const char* id; // without the module's prefix, except the schema list's
        const char* title;
        const char* image;
        Db2Call call;
        QStringList parameters;
        const char* entity;     // empty: no Script button
        const char* scriptName; // the column Script sends as the object name
    };
    const QString schema = cell("Database", "Schemas", "SCHEMANAME");
    const QString table = cell("Table", "Tables", "TABNAME");
    const QStringList inTable{table, schema};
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
    for (const Case& c : cases)
        answer(c.call.kind, c.call.method, kDb2Columns);
    bridge.addReply(db2Type("Database"), QStringLiteral("Script"),
                    tableReply({"TEXT"}, {{QStringLiteral("CREATE TABLE T1;")}}));

    std::deque<Db2List> ancestors;
    const ParentPtr link = openChain(
        ancestors, {kDb2Schemas, db2Id("TABLE"), db2Id("VIEW"), db2Id("INDEX"),
                    db2Id("APPLICATION_OBJECT_PROCEDURE"), db2Id("APPLICATION_OBJECT_FUNCTION"),
                    db2Id("APPLICATION_OBJECT_STRU_TYPE"), db2Id("TABLE_CONSTRAINT"), db2Id("TABLE_INDEX")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id =
            QString::fromLatin1(c.id).startsWith("SCREEN_") ? QString::fromLatin1(c.id) : db2Id(c.id);
        Db2List list;
        const QJsonObject body = open(list, id, link);

        EXPECT_EQ(body.value("Type").toString(), db2Type(c.call.kind));
        EXPECT_EQ(body.value("Method").toString(), QString::fromLatin1(c.call.method));
        EXPECT_EQ(textsAfterToken(body), c.parameters);
        EXPECT_EQ(list.screen->title, QString::fromLatin1(c.title));
        EXPECT_EQ(list.screen->image, QString::fromLatin1(c.image));
        EXPECT_EQ(list.screen->application, QStringLiteral("APP_DB2"));
        EXPECT_EQ(list.screen->bridgeEntity, QString::fromLatin1(c.entity));
        const bool browse = id == db2Id("TABLE_BROWSE");
        const bool schemas = id == kDb2Schemas;
        EXPECT_EQ(list.screen->rowView, schemas ? QStringLiteral("GenericRowViewController")
                                                : QStringLiteral("ColumnsRowViewController"));
        EXPECT_EQ(list.screen->alternateRowView, browse    ? QString()
                                                 : schemas ? QStringLiteral("ColumnsRowViewController")
                                                           : QStringLiteral("GenericRowViewController"));
        EXPECT_EQ(list.screen->keyFields.isEmpty(), browse);
        EXPECT_EQ(list.screen->disclosure, !list.screen->childscreen.isEmpty());
        std::vector<quint32> buttons{4, 5, 7, 12, 27, 40};
        if (!browse)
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
        EXPECT_EQ(script.value("Type").toString(), db2Type("Database"));
        EXPECT_EQ(textsAfterToken(script), (QStringList{cell(c.call.kind, c.call.method, c.scriptName),
                                                        schema, QString::fromLatin1(c.entity)}));
        EXPECT_EQ(list.grid.segues.first().first, QStringLiteral("QUERY_STUDIO"));
        EXPECT_EQ(list.controller.extraData.toString(), QStringLiteral("CREATE TABLE T1;"));
    }
}

TEST_F(DB2ScreenTableTest, menusQueryScreensAndUnknownIds) {
    auto link = std::make_shared<Parent>();
    const ScreenDataPtr opener = DB2ScreenFactory::GetScreen(kDb2Schemas, nullptr);
    opener->toSegue = QStringLiteral("Menus2");
    link->screen = opener;

    struct Case {
        const char* id;
        const char* title;
        const char* image;
        const char* titleField;
        QStringList tiles;
    };
    const std::vector<Case> menus{
        {"SCHEMA_HOME",
         "Objects",
         "schemas",
         "SCHEMANAME",
         {db2Id("TABLE"), db2Id("VIEW"), db2Id("ALIASE"), db2Id("NICKNAME"), db2Id("TRIGGER"), db2Id("INDEX"),
          db2Id("TABLESPACE"), db2Id("APPLICATION_OBJECTS"), db2Id("USERGROUPS")}},
        {"TABLE_HOME",
         "Objects",
         "",
         "TABNAME",
         {db2Id("TABLE_COLUMN"), db2Id("TABLE_CONSTRAINT"), db2Id("TABLE_INDEX"), db2Id("TABLE_TRIGGER"),
          db2Id("TABLE_BROWSE")}},
        {"VIEW_HOME", "Objects", "", "VIEWNAME", {db2Id("VIEW_COLUMN"), db2Id("VIEW_TRIGGER")}},
        {"APPLICATION_OBJECTS",
         "Application Objects",
         "objects",
         "",
         {db2Id("APPLICATION_OBJECT_PROCEDURE"), db2Id("APPLICATION_OBJECT_FUNCTION"),
          db2Id("APPLICATION_OBJECT_PACKAGE"), db2Id("APPLICATION_OBJECT_STRU_TYPE"),
          db2Id("APPLICATION_OBJECT_DIST_TYPE")}},
        {"USERGROUPS", "Security", "securities", "", {db2Id("USER_GROUP_USER"), db2Id("USER_GROUP_GROUP")}},
    };
    for (const Case& c : menus) {
        SCOPED_TRACE(c.id);
        const auto menu =
            std::static_pointer_cast<BridgeScreenData>(DB2ScreenFactory::GetScreen(db2Id(c.id), link));
        EXPECT_TRUE(menu->contentismenu);
        EXPECT_TRUE(menu->disclosure);
        EXPECT_EQ(menu->title, QString::fromLatin1(c.title));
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
        const ScreenDataPtr query = DB2ScreenFactory::GetScreen(QString::fromLatin1(id), foreign);
        EXPECT_EQ(query->application, QStringLiteral("APP_OTHER"));
        EXPECT_EQ(query->title, QStringLiteral("Query"));
        EXPECT_EQ(query->dataController, QStringLiteral("DB2QueryDataController"));
        EXPECT_EQ(query->childscreen, QStringLiteral("SCREEN_QUERY_RESULT"));
        EXPECT_TRUE(query->rowView.isEmpty());
        EXPECT_EQ(buttonsOf(*query), buttons);
    }

    // The schema list is only known by its doubled id.
    for (const QString& id : {db2Id("SCHEMA"), db2Id("NOTHING")}) {
        SCOPED_TRACE(id.toStdString());
        const auto unknown =
            std::static_pointer_cast<BridgeScreenData>(DB2ScreenFactory::GetScreen(id, link));
        EXPECT_EQ(unknown->toSegue, QStringLiteral("Menus2"));
        EXPECT_EQ(unknown->application, QStringLiteral("APP_DB2"));
        EXPECT_TRUE(unknown->title.isEmpty());
        EXPECT_TRUE(unknown->dataController.isEmpty());
        EXPECT_TRUE(unknown->brigeType.isEmpty());
    }
}

TEST_F(DB2ScreenTableTest, scriptSendsNothingWithoutTheSchemaAndOpensNothingWithoutTheUpperCaseText) {
    struct Case {
        const char* name;
        QStringList ancestors;
        QJsonObject scriptReply;
        QString alert;
        bool sent;
    };
    const std::vector<Case> cases{
        {"no schema above", {}, {}, QStringLiteral("No value of \"SCHEMANAME\" to script."), false},
        // The text column is "TEXT"; a lower-case "text" is not it.
        {"no TEXT column",
         {kDb2Schemas},
         tableReply({"text"}, {{"CREATE TABLE T1;"}}),
         QStringLiteral("The bridge reported success but sent no result."),
         true},
    };
    answer("Database", "Schemas", kDb2Columns);
    answer("Table", "Tables", kDb2Columns);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusedScript(c.ancestors, db2Id("TABLE"), 1, c.scriptReply, c.sent), c.alert);
    }
}

} // namespace
