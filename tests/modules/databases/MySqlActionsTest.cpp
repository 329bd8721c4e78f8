// The MySQL list actions: Script when a value or the reply's result is missing, and the tables list's add,
// edit and delete.
#include "MySqlFixture.h"
#include "support/TablesListEditing.h"

namespace {

// Expected both for a reply with no row and for one with no table at all.
const QString kNoResult = QStringLiteral("The bridge reported success but sent no result.");

class MySqlActionsTest : public MySqlListFixture {};

// Runs the refusals as a table of cases. The last flag of a case is true just where the case
// supplies a reply, that is where the request goes out and the answer is at fault; the others must
// stop before anything is sent.
TEST_F(MySqlActionsTest, scriptSendsNothingWithoutItsValuesAndOpensNothingWithoutARow) {
    const QStringList full{myId("DATABASES"), myId("TABLE")};
    // A copy is trimmed, so kMyColumns stays whole for the other cases and for the call at the
    // end.
    QStringList withoutTrigger = kMyColumns;
    withoutTrigger.removeAll(QStringLiteral("TRIGGER_NAME"));
    // Reports success yet holds no table, unlike the "no row" case, whose table has a column but
    // no rows.
    const QJsonObject noTable{{"Success", true}, {"Message", ""}, {"Tables", QJsonArray()}};
    const std::vector<RefusedScriptCase> cases{
        {"no row selected", full, "TABLE_TRIGGER", -1, {}, {}, QStringLiteral("Please select a Row."), false},
        {"a key column the list lacks",
         full,
         "TABLE_TRIGGER",
         1,
         withoutTrigger,
         {},
         QStringLiteral("No value of \"TRIGGER_NAME\" to script."),
         false},
        {"no database above",
         {},
         "TABLE_TRIGGER",
         1,
         {},
         {},
         QStringLiteral("No value of \"SCHEMA_NAME\" to script."),
         false},
        {"no row", full, "TABLE_TRIGGER", 1, {}, tableReply({"CREATE TRIGGER"}, {}), kNoResult, true},
        {"no table", full, "TABLE_TRIGGER", 1, {}, noTable, kNoResult, true},
        {"refused",
         full,
         "TABLE_TRIGGER",
         1,
         {},
         QJsonObject{{"Success", false}, {"Message", "no such trigger"}},
         QStringLiteral("no such trigger"),
         true},
    };
    expectRefusedScripts(cases, &myId, {"Table", "Triggers"}, kMyColumns);
}

// A row without the expected column is not an error, unlike a reply with no row: the studio still
// opens, with empty text and no alert.
TEST_F(MySqlActionsTest, aReplyWithoutTheStatementsColumnOpensAnEmptyTab) {
    // The reply answers a table's script request with a "CREATE VIEW" column, so the row is there
    // but the column sought for a table is not.
    bridge.addReply(myType("Database"), QStringLiteral("Script"),
                    tableReply({"CREATE VIEW"}, {{QStringLiteral("CREATE VIEW v AS SELECT 1")}}));
    MyList tables;
    // A fatal failure inside a helper returns only from the helper; the wrapper ends the test as
    // well, before it uses a list that was never opened.
    ASSERT_NO_FATAL_FAILURE(openTables(tables, QStringLiteral("shop"), QStringLiteral("orders")));

    tables.controller.scriptTouched(nullptr);

    // The reply arrives through the event loop, so the test waits for the segue before it reads
    // anything the reply sets.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tables.grid.segues.isEmpty(); }, kWait));
    EXPECT_EQ(tables.grid.segues.first().first, QStringLiteral("QUERY_STUDIO"));
    // An unset QVariant also converts to an empty string, so the type check is what proves that a
    // text was really handed over.
    EXPECT_EQ(tables.controller.extraData.typeId(), QMetaType::QString);
    EXPECT_TRUE(tables.controller.extraData.toString().isEmpty());
    EXPECT_TRUE(alerts.shown().isEmpty());
    // The object's name goes before its schema, and its kind comes last.
    EXPECT_EQ(textsAfterToken(bodiesOf(QStringLiteral("Script")).last()),
              (QStringList{"orders", "shop", "TABLE"}));
}

TEST_F(MySqlActionsTest, addAndEditOpenTheDesignerFromTheTablesListOnly) {
    MyList tables;
    ASSERT_NO_FATAL_FAILURE(openTables(tables, QStringLiteral("shop"), QStringLiteral("orders")));

    ASSERT_NO_FATAL_FAILURE(expectAddAndEditOpenTheDesigner(tables.grid, tables.controller, alerts,
                                                            QStringLiteral("SEGUE_MYSQL_TABLE")));
    EXPECT_EQ(tables.screen->childscreen, QStringLiteral("SCREEN_MYSQL_TABLE_HOME"));

    MyList views;
    // The views list hangs under the database list that openTables left last in databases; back()
    // needs that container to be non-empty, so the order of the two steps matters.
    open(views, myId("VIEW"), databases.back().grid.createParent());
    // With a row selected, the missing segue can't be put down to an empty selection.
    views.grid.selected = 0;
    views.controller.add(nullptr);
    views.controller.edit(nullptr);
    EXPECT_TRUE(views.grid.segues.isEmpty());
}

// Each backquote inside a name is doubled and the name is then wrapped in a pair of its own. So
// sh`op becomes `sh``op`, and a name ending in a backquote ends in three, which keeps the DROP
// DATABASE text inside the identifier.
TEST_F(MySqlActionsTest, deleteHandsTheDropToTheStudioWithEveryBackquoteDoubledAndCallsNothing) {
    struct Case {
        const char* schema;
        const char* table;
        const char* drop;
    };
    const std::vector<Case> cases{
        {"shop", "orders", "DROP TABLE `shop`.`orders` "},
        {"sh`op", "x``y", "DROP TABLE `sh``op`.`x````y` "},
        {"a b", "t`;DROP DATABASE z;`", "DROP TABLE `a b`.`t``;DROP DATABASE z;``` "},
    };
    // A deque keeps references to its elements valid when it grows at the end, and the lists
    // outlive the loop so that the last one can be used again below.
    std::deque<MyList> lists;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        MyList& tables = lists.emplace_back();
        ASSERT_NO_FATAL_FAILURE(openTables(tables, QString::fromUtf8(c.schema), QString::fromUtf8(c.table)));
        // Counted after the list has loaded, so that only requests made by the delete would change
        // the number.
        const qsizetype requests = bridge.requests().size();

        ASSERT_NO_FATAL_FAILURE(deleteConfirmed(tables.controller, alerts));

        ASSERT_EQ(tables.grid.segues.size(), 1);
        EXPECT_EQ(tables.grid.segues[0].first, QStringLiteral("QUERY_STUDIO"));
        EXPECT_EQ(tables.controller.extraData.toString(), QString::fromUtf8(c.drop));
        EXPECT_EQ(bridge.requests().size(), requests);
        // Nothing has been dropped yet when the statement reaches the studio, so the list must not
        // reload.
        EXPECT_FALSE(tables.grid.calls.contains(QStringLiteral("refreshView")));
    }
    EXPECT_EQ(MySqlBridgeDataController::dropTableText(QStringLiteral("s"), QStringLiteral("t")),
              QStringLiteral("DROP TABLE `s`.`t` "));

    // Cancel drops nothing.
    MyList& tables = lists.back();
    // The list still holds the segue of the confirmed delete, and the alerts its question. Both
    // are cleared so that answer(0, 0) meets the new question and an empty segue list proves the
    // cancel.
    tables.grid.segues.clear();
    alerts.clear();
    tables.controller.remove(nullptr);
    ASSERT_TRUE(alerts.answer(0, 0));
    EXPECT_TRUE(tables.grid.segues.isEmpty());

    // Another list's delete does nothing.
    MyList views;
    open(views, myId("VIEW"), databases.back().grid.createParent());
    views.grid.selected = 0;
    // Called directly, past the confirmation, to show that the refusal lies in deleteRow itself
    // and is reported by its result.
    EXPECT_FALSE(views.controller.deleteRow());
    EXPECT_TRUE(views.grid.segues.isEmpty());
}

// The row supplies TABLE_NAME, but SCHEMA_NAME has to come from a list above, and this one is
// opened with no parent.
TEST_F(MySqlActionsTest, deleteWithoutTheDatabaseAboveSaysWhichAndOpensNothing) {
    bridge.addReply(myType("Table"), QStringLiteral("Tables"), tableReply({"TABLE_NAME"}, {{"orders"}}));
    MyList tables;
    open(tables, myId("TABLE"), nullptr);
    tables.grid.selected = 0;

    ASSERT_NO_FATAL_FAILURE(deleteConfirmed(tables.controller, alerts));

    // The confirmation is shown first and the complaint second, so the value is looked up only
    // after the user has agreed.
    ASSERT_EQ(alerts.count(), 2);
    EXPECT_EQ(alerts.shown()[1].message, QStringLiteral("No value of \"SCHEMA_NAME\" to delete."));
    EXPECT_TRUE(tables.grid.segues.isEmpty());
    // No statement, not even a partial one, may be left for the studio.
    EXPECT_FALSE(tables.controller.extraData.isValid());
}

} // namespace
