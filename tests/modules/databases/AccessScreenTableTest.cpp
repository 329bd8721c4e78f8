// The Access screen table and Script against the calls the bridge receives.
#include "ScreenTableFixture.h"
#include "modules/access/AccessBridgeDataController.h"
#include "modules/access/AccessScreenFactory.h"

namespace {

// Only the kind varies: accessType("Table") gives "Quorral.Bridge.Access.Table,
// Quorral.Bridge.Access". The text must equal the type name in the request, as replies are
// registered under it.
QString accessType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Access.%1, Quorral.Bridge.Access").arg(QLatin1String(kind));
}

// Turns the short ids of the tables below into full ones: "TABLE" becomes SCREEN_ACCESS_TABLE. It
// is a plain function so that its address can be handed to expectRefusedScripts.
QString accessId(const char* shortId) {
    return QStringLiteral("SCREEN_ACCESS_%1").arg(QLatin1String(shortId));
}

// Every column any list or Script reads.
const QStringList kAccessColumns{"Table",    "TableColumn", "Index", "IndexColumn", "Query",  "QueryColumn",
                                 "Relation", "Name",        "Form",  "Report",      "Module", "Macro"};

using AccessList = OpenList<AccessBridgeDataController>;

// Fills in what the shared fixture leaves open for a module: how a kind becomes a bridge type,
// which factory makes the screens, and the application id.
class AccessScreenTableTest : public ScreenTableFixture<AccessBridgeDataController> {
protected:
    QString typeOf(const char* kind) const override { return accessType(kind); }
    Factory factory() const override { return &AccessScreenFactory::GetScreen; }
    QString application() const override { return QStringLiteral("APP_ACCESS"); }
};

// Replies for every list are registered first, then one chain of parent lists is opened, and each
// case is opened below that chain and compared with its row of the table.
TEST_F(AccessScreenTableTest, everyListSendsItsCallAndEveryScriptItsKeysAndEntity) {
    // The members of ListCase come first in each initializer and these follow, so the order of the
    // fields here is the order of the values in the rows below.
    struct Case : ListCase {
        bool objects; // tiles first
        bool disclosure;
        const char* entity; // empty: no Script button
        // The key values Script sends, in order. They stay empty where the entity is empty, as the
        // loop moves on before reading them.
        QStringList scriptKeys;
    };
    // The table name as the tables list holds it; child lists send it as an argument, and Script
    // sends it as a key.
    const QString table = cell("Table", "Tables", "Table");
    // The fifth value of a row lists the arguments its call takes from the lists above.
    // INDEX_COUMN, for example, needs the table and then the index, while QUERY needs none.
    const std::vector<Case> cases{
        {"TABLE", "Tables", "tables", {"Table", "Tables"}, {}, true, true, "TABLE", {table}},
        {"TABLE_COLUMN", "Columns", "columns", {"Table", "Columns"}, {table}, false, false, "", {}},
        {"TABLE_INDEX",
         "Indexes",
         "indexes",
         {"Table", "Indexes"},
         {table},
         true,
         true,
         "INDEX",
         {cell("Table", "Indexes", "Index"), table}},
        {"INDEX_COUMN",
         "Columns",
         "columns",
         {"Table", "IndexColumns"},
         {table, cell("Table", "Indexes", "Index")},
         false,
         false,
         "",
         {}},
        {"TABLE_BROWSE", "Browse", "columns", {"Table", "Browse"}, {table}, false, false, "", {}},
        {"QUERY",
         "Queries",
         "queries",
         {"Query", "Queries"},
         {},
         true,
         false,
         "QUERY",
         {cell("Query", "Queries", "Query")}},
        {"QUERY_COLUMN",
         "Columns",
         "columns",
         {"Query", "Columns"},
         {cell("Query", "Queries", "Query")},
         false,
         false,
         "",
         {}},
        {"RELATION",
         "Relations",
         "relations",
         {"Relation", "Relations"},
         {},
         true,
         true,
         "RELATION",
         {cell("Relation", "Relations", "Relation")}},
        {"RELATION_COLUMN",
         "Columns",
         "columns",
         {"Relation", "Columns"},
         {cell("Relation", "Relations", "Relation")},
         false,
         false,
         "",
         {}},
        {"FORM",
         "Forms",
         "forms",
         {"Database", "Forms"},
         {},
         true,
         false,
         "FORM",
         {cell("Database", "Forms", "Form")}},
        {"REPORT",
         "Reports",
         "reports",
         {"Database", "Reports"},
         {},
         true,
         false,
         "REPORT",
         {cell("Database", "Reports", "Report")}},
        {"MODULE",
         "Modules",
         "modules",
         {"Database", "Modules"},
         {},
         true,
         false,
         "MODULE",
         {cell("Database", "Modules", "Module")}},
        {"MACRO",
         "Macros",
         "macros",
         {"Database", "Macros"},
         {},
         true,
         false,
         "MACRO",
         {cell("Database", "Macros", "Macro")}},
    };
    // All replies carry the same wide column set, so a case fails on the call or the cell it picks
    // and not on a column its reply lacks.
    for (const Case& c : cases)
        answer(c.call.kind, c.call.method, kAccessColumns);
    // Script goes to the Database type for every entity, even for rows listed through Table, Query
    // or Relation, so one reply serves all cases.
    bridge.addReply(accessType("Database"), QStringLiteral("Script"),
                    single(true, QJsonArray{QStringLiteral("Sub Main()")}));

    // Adding at the end of a deque leaves the earlier elements at their addresses, so links to
    // lists already opened stay valid. The deque must also outlive the loop that uses the chain.
    std::deque<AccessList> ancestors;
    // These four lists are the ones whose cells the cases name as arguments from above, so a
    // single link serves every case.
    const ParentPtr link = openChain(
        ancestors, {accessId("TABLE"), accessId("TABLE_INDEX"), accessId("QUERY"), accessId("RELATION")});
    const QString tiles = QStringLiteral("GenericRowViewController");
    const QString columns = QStringLiteral("ColumnsRowViewController");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        AccessList list;
        openListCase(list, c, accessId(c.id), link);
        EXPECT_EQ(list.screen->bridgeEntity, QString::fromLatin1(c.entity));
        EXPECT_EQ(list.screen->disclosure, c.disclosure);
        // Browse is the exception among the lists: it has no key fields, no second row view and a
        // different set of buttons.
        const bool browse = accessId(c.id) == accessId("TABLE_BROWSE");
        EXPECT_EQ(list.screen->rowView, c.objects ? tiles : columns);
        // Browse is tested first. Otherwise the second view is the one the list does not start
        // with: TABLE starts with tiles and switches to columns, TABLE_COLUMN the other way round.
        EXPECT_EQ(list.screen->alternateRowView, browse ? QString() : c.objects ? columns : tiles);
        EXPECT_EQ(list.screen->keyFields.isEmpty(), browse);
        // The first character of the entity serves as the flag: it is zero, so false, for "" and
        // non-zero for "TABLE".
        EXPECT_EQ(buttonsOf(*list.screen), listButtons(!browse, *c.entity));
        if (!*c.entity)
            continue;

        QJsonObject script;
        // A fatal failure inside the helper only returns from the helper. This wrapper ends the
        // test too, so the checks below don't read a script that was not filled in.
        ASSERT_NO_FATAL_FAILURE(scriptSecondRow(list, QStringLiteral("Sub Main()"), script));
        const QJsonArray parameters = script.value("Parameters").toArray();
        ASSERT_EQ(parameters.size(), 3);
        EXPECT_EQ(parameters[0].toString(), kConnection);
        // The keys travel as a nested array and their order counts: for TABLE_INDEX the index
        // comes first, then its table.
        EXPECT_EQ(parameters[1].toArray().toVariantList(), QVariant(c.scriptKeys).toList());
        EXPECT_EQ(parameters[2].toString(), QString::fromLatin1(c.entity));
    }
}

// A menu row gives the screen's id, its title, two more texts and the ids of its children, which
// expectMenus compares with what the factory builds.
TEST_F(AccessScreenTableTest, menusTheStudioAndUnknownIds) {
    const ParentPtr link = menusLink(accessId("HOME"));
    expectMenus(link,
                {
                    {accessId("HOME"),
                     "Home",
                     "",
                     "",
                     {accessId("TABLE"), accessId("QUERY"), accessId("RELATION"), accessId("FORM"),
                      accessId("REPORT"), accessId("MODULE"), accessId("MACRO")}},
                    {accessId("TABLE_HOME"),
                     "Home",
                     "",
                     "Table",
                     {accessId("TABLE_COLUMN"), accessId("TABLE_INDEX"), accessId("TABLE_BROWSE")}},
                },
                {12});

    expectQueryScreens(QStringLiteral("AccessQueryDataController"),
                       {{"SCREEN_QUERY_STUDIO", {9, 12, 31, 32}}});

    // Access has no database query screen; another module's id is bare too.
    for (const QString& id : {QStringLiteral("SCREEN_QUERY_DATABASE"), QStringLiteral("SCREEN_DB2_TABLE")})
        expectBareScreen(id, link, QStringLiteral("Menus2"));
}

TEST_F(AccessScreenTableTest, scriptSendsNothingWithoutTheTableAboveAndOpensNothingWithoutARow) {
    // The first case has no source for the Table key. The other two have one and fail on the reply
    // instead: a success without a row and a row with an empty text end in the same message.
    const std::vector<RefusedScriptCase> cases{
        // The index list's Table key comes from the tables list, never from the index row.
        {"no tables list above",
         {},
         "TABLE_INDEX",
         1,
         {},
         {},
         QStringLiteral("No value of \"Table\" to script."),
         false},
        {"no row",
         {accessId("TABLE")},
         "TABLE_INDEX",
         1,
         {},
         single(true),
         QStringLiteral("The bridge reported success but sent no result."),
         true},
        {"an empty text",
         {accessId("TABLE")},
         "TABLE_INDEX",
         1,
         {},
         single(true, QJsonArray{QString()}),
         QStringLiteral("The bridge reported success but sent no result."),
         true},
    };
    // Two of the cases open the tables list above the index list, so its call needs a reply as
    // well.
    answer("Table", "Tables", kAccessColumns);
    expectRefusedScripts(cases, &accessId, {"Table", "Indexes"}, kAccessColumns);
}

} // namespace
