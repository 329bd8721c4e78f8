// The Oracle lists' Script of constraints, what Script does without its values or its text, and the
// tables list's add, edit and delete.
#include "OracleListFixture.h"
#include "support/TablesListEditing.h"

namespace {

// Holds the replies that the tests share, so a test only opens its lists and acts. Each list has
// two rows where the second matters, because chain() leaves the second row of every list selected.
class OracleTableActionsTest : public OracleListFixture {
protected:
    void SetUp() override {
        OracleListFixture::SetUp();
        bridge.addReply(oracleType("User"), QStringLiteral("GetAllUsers"),
                        tableReply({"USERNAME"}, {{"SYSTEM"}, {"SALES"}}));
        // The names differ only in case, so the delete test can tell a bare ORDERS from a quoted
        // "Orders".
        bridge.addReply(oracleType("Table"), QStringLiteral("Tables"),
                        tableReply({"TABLE_NAME"}, {{"ORDERS"}, {"Orders"}}));
        // The type column decides the kind that Script sends: P goes out as CONSTRAINT, R as
        // REF_CONSTRAINT.
        bridge.addReply(oracleType("Table"), QStringLiteral("Constraints"),
                        tableReply({"CONSTRAINT_NAME", "CONSTRAINT_TYPE"},
                                   {{"PK_ORDERS", "P"}, {"FK_ORDERS_CUSTOMER", "R"}}));
        bridge.addReply(oracleType("Database"), QStringLiteral("Script"),
                        tableReply({"QUERY"}, {{QStringLiteral("ALTER TABLE ORDERS ADD CONSTRAINT;")}}));
    }

    // The users list with SALES selected, then the given lists below it, each with its second row
    // selected.
    ParentPtr chain(const QStringList& below) {
        // The users list is always put on top, so chain({}) is that list alone. A test that needs
        // a chain without an owner can't come through here.
        return openChain(lists, QStringList{oracleId("USERS")} + below);
    }

    // A deque keeps references to its elements valid while it grows at the end, which a vector
    // does not. As a member it also outlives the links the tests hold.
    std::deque<OracleList> lists;
};

TEST_F(OracleTableActionsTest, aConstraintIsScriptedByItsNameAloneAndAForeignKeyAsItsOwnKind) {
    const ParentPtr link = chain({oracleId("TABLE")});
    OracleList constraints;
    ASSERT_FALSE(open(constraints, oracleId("TABLE_CONSTRAINT"), link).isEmpty());
    struct Case {
        qint64 row;
        QStringList parameters;
    };
    for (const Case& c : {Case{0, {"PK_ORDERS", "SALES", "CONSTRAINT"}},
                          Case{1, {"FK_ORDERS_CUSTOMER", "SALES", "REF_CONSTRAINT"}}}) {
        SCOPED_TRACE(c.row);
        constraints.grid.selected = c.row;
        // Without the clearing, the segue of the previous case would satisfy the wait below before
        // this case's reply has come.
        constraints.grid.segues.clear();
        constraints.controller.scriptTouched(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !constraints.grid.segues.isEmpty(); }, kWait));
        // Requests of earlier cases stay recorded, so the last one belongs to this case. The table
        // selected above is not among the parameters: row 1 sends its name, the owner SALES and
        // REF_CONSTRAINT.
        EXPECT_EQ(textsAfterToken(bodiesOf(QStringLiteral("Script")).last()), c.parameters);
        EXPECT_EQ(constraints.grid.segues.first().first, QStringLiteral("QUERY_STUDIO"));
        EXPECT_EQ(constraints.controller.extraData.toString(),
                  QStringLiteral("ALTER TABLE ORDERS ADD CONSTRAINT;"));
    }
}

TEST_F(OracleTableActionsTest, scriptSendsNothingWithoutItsValuesAndOpensNothingWithoutItsText) {
    const QString noResult = QStringLiteral("The bridge reported success but sent no result.");
    struct Case {
        const char* name;
        QStringList ancestors;
        qint64 selected;
        QStringList listColumns;
        QJsonObject scriptReply;
        QString alert;
        bool sent;
    };
    const QStringList full{oracleId("USERS"), oracleId("TABLE")};
    const QStringList listed{"TRIGGER_NAME"};
    // The first three cases stop before a request is made, so sent is false; the other three send
    // and fail on the reply. "OTHER" gives the list a row but no TRIGGER_NAME, and a chain of
    // TABLE alone leaves no USERNAME to find.
    const std::vector<Case> cases{
        {"no row selected", full, -1, listed, {}, QStringLiteral("Please select a Row."), false},
        {"a key column the list lacks",
         full,
         0,
         {"OTHER"},
         {},
         QStringLiteral("No value of \"TRIGGER_NAME\" to script."),
         false},
        {"no owner above",
         {oracleId("TABLE")},
         0,
         listed,
         {},
         QStringLiteral("No value of \"USERNAME\" to script."),
         false},
        {"no text column", full, 0, listed, tableReply({"other"}, {{"CREATE TRIGGER t;"}}), noResult, true},
        {"no row", full, 0, listed, tableReply({"QUERY"}, {}), noResult, true},
        {"refused", full, 0, listed, QJsonObject{{"Success", false}, {"Message", "no such trigger"}},
         QStringLiteral("no such trigger"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list's reply is set again for each case because its column name is part of what
        // varies.
        bridge.addReply(oracleType("Table"), QStringLiteral("Triggers"),
                        tableReply(c.listColumns, {{"TRG_ORDERS"}}));
        const QString alert =
            refusedScript(c.ancestors, oracleId("TABLE_TRIGGER"), c.selected, c.scriptReply, c.sent);
        EXPECT_TRUE(alert.contains(c.alert)) << alert.toStdString();
    }
}

TEST_F(OracleTableActionsTest, tablesAddAndEditOpenTheDesignerAndDeletePutsTheDropIntoTheStudio) {
    const ParentPtr users = chain({});
    OracleList tables;
    ASSERT_FALSE(open(tables, oracleId("TABLE"), users).isEmpty());
    ChildNotingGrid grid;
    grid.screenDefinition = tables.screen;
    grid.link = users;
    // From here on the controller works with this grid, so rows are selected and segues read here
    // and not on tables.grid. Both share one screen definition, which lets the check on
    // childscreen below see what add and edit left behind.
    grid.attach(&tables.controller);

    // Both name the designer as the child for the one transition.
    ASSERT_NO_FATAL_FAILURE(expectAddAndEditOpenTheDesigner(grid, tables.controller, alerts,
                                                            QStringLiteral("SEGUE_ORACLE_TABLE")));
    // One entry comes from the add and one from the edit. Afterwards the screen's own child is
    // back at TABLE_HOME, so a tap on a row still leads to the table's menu.
    EXPECT_EQ(grid.childDuringSegue, QStringList(2, oracleId("TABLE_ADD_EDIT_ID")));
    EXPECT_EQ(tables.screen->childscreen, oracleId("TABLE_HOME"));

    // Delete asks, then the statement opens in the studio; nothing is called and nothing reloaded. A
    // mixed-case name is quoted so that it is not read as its upper-case twin.
    struct Case {
        qint64 row;
        const char* statement;
    };
    // Counted after add and edit, so that the comparison at the end covers the deletes alone.
    const qsizetype sent = bridge.requests().size();
    for (const Case& c : {Case{0, "DROP TABLE SALES.ORDERS "}, Case{1, "DROP TABLE SALES.\"Orders\" "}}) {
        SCOPED_TRACE(c.statement);
        grid.selected = c.row;
        grid.segues.clear();
        ASSERT_NO_FATAL_FAILURE(deleteConfirmed(tables.controller, alerts));
        ASSERT_EQ(grid.segues.size(), 1);
        EXPECT_EQ(grid.segues[0].first, QStringLiteral("QUERY_STUDIO"));
        EXPECT_EQ(tables.controller.extraData.toString(), QString::fromLatin1(c.statement));
    }
    // Lets anything still queued run first; a request made late would otherwise escape the count.
    QCoreApplication::processEvents();
    EXPECT_EQ(bridge.requests().size(), sent);

    // Another list neither opens the designer nor drops anything.
    answer("View", "Views", {"VIEW_NAME"});
    OracleList views;
    ASSERT_FALSE(open(views, oracleId("VIEW"), users).isEmpty());
    views.grid.selected = 0;
    views.controller.add(nullptr);
    EXPECT_FALSE(views.controller.deleteRow());
    EXPECT_TRUE(views.grid.segues.isEmpty());
    EXPECT_FALSE(views.controller.extraData.isValid());
}

// A bare name starts with A to Z and goes on with capitals, digits, _, $ or #. A quote inside a
// name is doubled, so A"B becomes "A""B". The trailing newline guards against a pattern ending in
// $, which would match before it. ORDER is reserved as a whole word only, so ORDER_LINES stays
// bare.
TEST_F(OracleTableActionsTest, onlyAPlainUpperCaseNameThatIsNoReservedWordStaysBareInTheDrop) {
    const std::vector<std::pair<QString, QString>> cases{
        {"ORDERS", "ORDERS"},           {"A1_$#", "A1_$#"},
        {"Orders", "\"Orders\""},       {"1ORDERS", "\"1ORDERS\""},
        {"_ORDERS", "\"_ORDERS\""},     {"ORDER LINES", "\"ORDER LINES\""},
        {"A\"B", "\"A\"\"B\""},         {"ORDERS\n", "\"ORDERS\n\""},
        {"ORDER", "\"ORDER\""},         {"VARCHAR2", "\"VARCHAR2\""},
        {"ORDER_LINES", "ORDER_LINES"}, {QString::fromUtf8("ÄRENDE"), QString::fromUtf8("\"ÄRENDE\"")},
    };
    for (const auto& [name, spelt] : cases)
        EXPECT_EQ(OracleBridgeDataController::quotedName(name), spelt) << name.toStdString();
}

} // namespace
