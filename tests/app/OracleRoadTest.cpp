// The Oracle road: log on to a saved connection, open a schema's tables, open a table's Dependencies,
// Script one of its constraints (a foreign key) into the studio, then design a one-column table and Script
// it; then, many times over, Back from the studio to the designer while a slow bridge still runs the
// script. A picture of the module's first screen, the schemas, is written for review.
#include "DatabaseRoadFixture.h"
#include "core/strings/LocalizedStrings.h"

#include <QPointer>
#include <QSignalSpy>
#include <iterator>

namespace {

const QString kOracleToken = QStringLiteral("oracle-connection-3");
const QString kForeignKeyScript =
    QStringLiteral("ALTER TABLE SALES.ORDERS ADD CONSTRAINT FK_ORDERS_CUSTOMER FOREIGN KEY (CUSTOMER_ID)");
const QString kItemsScript = QStringLiteral("CREATE TABLE SALES.ITEMS (ID NUMBER NOT NULL)");

QString oracleRoadType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Oracle.%1, Quorral.Bridge.Oracle").arg(QString::fromLatin1(kind));
}

class OracleRoadTest : public DatabaseRoadFixture {
protected:
    void prepareModule() override {
        bridge.addReply(oracleRoadType("Connection"), QStringLiteral("GetToken"), rowsReply({kOracleToken}));
        bridge.addReply(oracleRoadType("User"), QStringLiteral("GetAllUsers"),
                        FakeBridge::textTableReply({"USERNAME", "CREATED"},
                                                   {{"SALES", "2024-01-05"}, {"STOCK", "2024-02-11"}}));
        bridge.addReply(oracleRoadType("Table"), QStringLiteral("Tables"),
                        FakeBridge::textTableReply({"TABLE_NAME", "TABLESPACE_NAME"},
                                                   {{"ORDERS", "USERS"}, {"CUSTOMERS", "USERS"}}, "T", 20));
        bridge.addReply(oracleRoadType("Database"), QStringLiteral("Dependencies"),
                        FakeBridge::textTableReply({"NAME", "TYPE"}, {{"ORDER_TOTALS", "VIEW"}}, "T", 20));
        bridge.addReply(oracleRoadType("Table"), QStringLiteral("Constraints"),
                        FakeBridge::textTableReply({"CONSTRAINT_NAME", "CONSTRAINT_TYPE"},
                                                   {{"PK_ORDERS", "P"}, {"FK_ORDERS_CUSTOMER", "R"}}, "T",
                                                   20));
        bridge.addReply(oracleRoadType("Database"), QStringLiteral("Script"),
                        FakeBridge::textTableReply({"QUERY"}, {{kForeignKeyScript}}));
        bridge.addReply(
            oracleRoadType("Table"), QStringLiteral("Columns"),
            FakeBridge::textTableReply({"COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION",
                                        "DATA_SCALE", "NULLABLE", "ISPRIMARYKEY", "DATA_DEFAULT"},
                                       {}, "T", 20));
        bridge.addReply(oracleRoadType("Table"), QStringLiteral("DataTypes"),
                        rowsReply({"NUMBER", "VARCHAR2"}));
        bridge.addReply(oracleRoadType("Table"), QStringLiteral("CreateTable"), rowsReply({kItemsScript}));
        ServerPtr connection = newConnection(3, QStringLiteral("Sales Oracle"), QStringLiteral("ora01/SALES"),
                                             QStringLiteral("system"), QStringLiteral("Pa55word"));
        ASSERT_TRUE(connection->Save());
    }

    void designItemsWithOneColumn();
    void saveColumn(const QString& name);
};

TEST_P(OracleRoadTest, logsOnOpensATablesDependenciesScriptsAForeignKeyAndDesignsATable) {
    // The schemas as tiles, titled by the connection.
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("Oracle"), QStringLiteral("Sales Oracle"),
                                  QStringLiteral("SCREEN_ORACLE_USERS")));
    EXPECT_EQ(BridgeCaller::AppToken(), kOracleToken);
    ASSERT_NE(waitSaying(QStringLiteral("STOCK"), QAccessible::ListItem), nullptr);
    EXPECT_TRUE(waitForTitle(QStringLiteral("Sales Oracle"))) << topTitle().toStdString();
    shootNamed(QStringLiteral("oracle-users"));

    // The tables of SALES.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("SALES")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_USER_HOME")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE")));
    EXPECT_EQ(lastParameters(QStringLiteral("Tables")), (QJsonArray{kOracleToken, "SALES"}));

    // A table's dependencies: the table and its owner.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("ORDERS")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Dependencies")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_DEPENDENCY"))) << topScreenId().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("ORDER_TOTALS"), QAccessible::ListItem), nullptr);
    EXPECT_EQ(lastParameters(QStringLiteral("Dependencies")), (QJsonArray{kOracleToken, "ORDERS", "SALES"}));
    expectAllNamed("the dependencies");
    ASSERT_NO_FATAL_FAILURE(back());

    // The table's constraints; the foreign key is scripted as its own kind, without the table.
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("ORDERS")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE_HOME")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Constraints")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE_CONSTRAINT")));
    EXPECT_EQ(lastParameters(QStringLiteral("Constraints")), (QJsonArray{kOracleToken, "ORDERS", "SALES"}));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("FK_ORDERS_CUSTOMER")));
    EXPECT_EQ(scriptIntoStudio(), kForeignKeyScript);
    EXPECT_EQ(lastParameters(QStringLiteral("Script")),
              (QJsonArray{kOracleToken, "FK_ORDERS_CUSTOMER", "SALES", "REF_CONSTRAINT"}));

    // A new table of SALES through the designer, which has no schema chooser: one column, then its script.
    for (const char* screen :
         {"SCREEN_ORACLE_TABLE_CONSTRAINT", "SCREEN_ORACLE_TABLE_HOME", "SCREEN_ORACLE_TABLE"}) {
        ASSERT_NO_FATAL_FAILURE(back());
        ASSERT_TRUE(waitForScreen(QString::fromLatin1(screen))) << topScreenId().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Add")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID")))
        << topScreenId().toStdString();
    ASSERT_TRUE(waitForTitle(QStringLiteral("Add Table"))) << topTitle().toStdString();
    EXPECT_EQ(lastParameters(QStringLiteral("Columns")), (QJsonArray{kOracleToken, "", ""}));
    QAccessibleInterface* name = waitFor(QStringLiteral("Table"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(AccessibleTree::find(window.get(), QStringLiteral("Schema"), QAccessible::ComboBox), nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("ITEMS")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    QAccessibleInterface* column = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(column, QStringLiteral("ID")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Type")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("NUMBER")));
    // The choice list closes a moment after the pick.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::findSaying(window.get(), QStringLiteral("VARCHAR2"),
                                               QAccessible::ListItem);
        },
        kWait));
    EXPECT_EQ(AccessibleTree::findSaying(window.get(), QStringLiteral("Identity"), QAccessible::ListItem),
              nullptr);
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID")));
    ASSERT_NE(waitSaying(QStringLiteral("ID"), QAccessible::ListItem), nullptr);
    shootNamed(QStringLiteral("oracle-designer-columns"));
    EXPECT_EQ(scriptIntoStudio(), kItemsScript);
    const QJsonArray create = lastParameters(QStringLiteral("CreateTable"));
    ASSERT_EQ(create.size(), 4);
    EXPECT_EQ(create[1].toString(), QStringLiteral("ITEMS"));
    EXPECT_EQ(create[2].toString(), QStringLiteral("SALES"));
    EXPECT_EQ(create[3].toObject().value("Rows").toArray().size(), 1);
}

TEST_P(OracleRoadTest, editsATableWhoseGreyedNameAScreenReaderCannotChange) {
    bridge.addReply(oracleRoadType("Table"), QStringLiteral("Columns"),
                    FakeBridge::textTableReply({"COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION",
                                                "DATA_SCALE", "NULLABLE", "ISPRIMARYKEY", "DATA_DEFAULT"},
                                               {{"ID", "NUMBER", "22", "10", "0", "N", "Y", ""}}, "T", 20));
    bridge.addReply(oracleRoadType("Table"), QStringLiteral("AlterTable"),
                    rowsReply({QStringLiteral("ALTER TABLE SALES.ORDERS MODIFY ID NUMBER(10)")}));
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("Oracle"), QStringLiteral("Sales Oracle"),
                                  QStringLiteral("SCREEN_ORACLE_USERS")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("SALES")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_USER_HOME")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE")));
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("ORDERS")));
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Edit")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Edit Table"))) << topTitle().toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Columns")) > 0; }, kWait));
    EXPECT_EQ(lastParameters(QStringLiteral("Columns")), (QJsonArray{kOracleToken, "ORDERS", "SALES"}));
    ASSERT_NE(waitSaying(QStringLiteral("ID"), QAccessible::ListItem), nullptr);

    // Text a screen reader sets in the greyed name is refused, so Script alters this table and no other.
    ASSERT_NO_FATAL_FAILURE(expectRefusesSetText(waitFor(QStringLiteral("Table"), QAccessible::EditableText),
                                                 QStringLiteral("ORDERS")));
    EXPECT_EQ(scriptIntoStudio(), QStringLiteral("ALTER TABLE SALES.ORDERS MODIFY ID NUMBER(10)"));
    const QJsonArray alter = lastParameters(QStringLiteral("AlterTable"));
    ASSERT_EQ(alter.size(), 4);
    EXPECT_EQ(alter[1].toString(), QStringLiteral("ORDERS"));
    EXPECT_EQ(alter[2].toString(), QStringLiteral("SALES"));
}

// The designer of a new table ITEMS of SALES with its one column ID saved, reached from the schemas.
void OracleRoadTest::designItemsWithOneColumn() {
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("Oracle"), QStringLiteral("Sales Oracle"),
                                  QStringLiteral("SCREEN_ORACLE_USERS")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("SALES")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_USER_HOME")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE")));
    ASSERT_NE(waitSaying(QStringLiteral("ORDERS"), QAccessible::ListItem), nullptr);
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Add")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID")));
    QAccessibleInterface* name = waitFor(QStringLiteral("Table"), QAccessible::EditableText);
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("ITEMS")));
    ASSERT_NO_FATAL_FAILURE(saveColumn(QStringLiteral("ID")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID")));
    ASSERT_NE(waitSaying(QStringLiteral("ID"), QAccessible::ListItem), nullptr);
}

// The designer's Add, a NUMBER column of that name, and its Save pressed; the form may still be closing.
void OracleRoadTest::saveColumn(const QString& name) {
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    QAccessibleInterface* column = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
    ASSERT_NE(column, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(column, name));
    // By its whole name: the designer's rows behind a popover say "NUMBER" too.
    ASSERT_NO_FATAL_FAILURE(pickFromRow(QStringLiteral("Type"), QStringLiteral("NUMBER")));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Save")));
}

// Back from the studio to the designer while the studio's run is still coming from a slow bridge, and
// right after it came, many times over: the studio stays until its run (and, run in the background, its
// question) is done, then goes, and the designer below keeps its column and scripts again.
TEST_P(OracleRoadTest, backFromTheStudioWhileItsRunIsUnderWayLeavesTheDesignerWhole) {
    QJsonObject result = FakeBridge::textTableReply({"ID"}, {{"1"}}, QStringLiteral("ITEMS"), 20);
    result.insert(QStringLiteral("Message"), QStringLiteral("1 rows."));
    bridge.addReply(QStringLiteral("Quorral.Bridge.Oracle.Script, Quorral.Bridge.Oracle"),
                    QStringLiteral("Execute"), result);
    ASSERT_NO_FATAL_FAILURE(designItemsWithOneColumn());

    enum class Leave { AtOnce, OnceSent, OnceShown };
    struct Way {
        const char* what;
        bool newColumnFirst; // Script pressed straight after a new column's Save
        bool background;
        Leave leave;
        int answer; // the button chosen on a background run's question: 0 Cancel, 1 Ok
        double delaySeconds;
    };
    const Way ways[] = {
        {"a run, Back at once", false, false, Leave::AtOnce, -1, 0.3},
        {"a new column, a run, Back once it is sent", true, false, Leave::OnceSent, -1, 0.3},
        {"a run, Back once its result shows", false, false, Leave::OnceShown, -1, 0.05},
        {"in the background, Back at once, the question cancelled", false, true, Leave::AtOnce, 0, 0.3},
        {"a new column, in the background, Back once it is sent, the result asked for", true, true,
         Leave::OnceSent, 1, 0.2},
        {"a run on a quick bridge, Back at once", false, false, Leave::AtOnce, -1, 0.01},
    };
    constexpr int kRounds = 20;
    const QString designer = QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID");
    int columns = 1;
    for (int round = 0; round < kRounds; ++round) {
        const Way& way = ways[round % std::size(ways)];
        SCOPED_TRACE(QStringLiteral("round %1: %2").arg(round).arg(QLatin1String(way.what)).toStdString());
        FakeBridge::Behaviour slow;
        slow.delaySeconds = way.delaySeconds;
        bridge.setBehaviour(slow);
        const int alertsBefore = alerts.count();
        if (way.newColumnFirst) {
            ASSERT_NO_FATAL_FAILURE(saveColumn(QStringLiteral("C%1").arg(round)));
            ++columns;
        }

        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
        const QPointer<QueryStudioViewController> studio(waitForStudio());
        ASSERT_FALSE(studio.isNull());
        QueryStudioContentViewController* tab = studio->contentController();
        EXPECT_EQ(tab->queryText(), kItemsScript);
        EXPECT_EQ(
            lastParametersOf(QStringLiteral("CreateTable")).at(3).toObject().value("Rows").toArray().size(),
            columns);
        if (way.background) {
            QTest::mouseClick(tab->async(), Qt::LeftButton);
            ASSERT_TRUE(tab->isAsync());
        }
        const int sent = requestsOf(QStringLiteral("Execute"));
        ASSERT_TRUE(AccessibleTree::press(QAccessible::queryAccessibleInterface(tab->executeButton())));
        if (way.leave == Leave::OnceSent) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Execute")) > sent; }, kWait));
        } else if (way.leave == Leave::OnceShown) {
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return tab->result()->toPlainText() == QStringLiteral("1 rows."); }, kWait));
        }
        // A screen reader presses Back also while the run's overlay covers the page.
        ASSERT_TRUE(AccessibleTree::press(QAccessible::queryAccessibleInterface(tab->backButton())));
        ASSERT_TRUE(waitForScreen(designer)) << topScreenId().toStdString();

        if (way.background) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > alertsBefore; }, kWait));
            const RecordingAlertPresenter::Shown question = alerts.shown().at(alertsBefore);
            EXPECT_EQ(question.message, LocalizedStrings::QueryExecutionCompleted());
            ASSERT_TRUE(alerts.answer(alertsBefore, way.answer));
            if (way.answer == 1) {
                // The result is shown where the person is: the studio comes back with it, and leaves again.
                ASSERT_TRUE(QTest::qWaitFor([&] { return top() == studio.data(); }, kWait));
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return tab->result()->toPlainText() == QStringLiteral("1 rows."); }, kWait));
                ASSERT_TRUE(AccessibleTree::press(QAccessible::queryAccessibleInterface(tab->backButton())));
                ASSERT_TRUE(waitForScreen(designer)) << topScreenId().toStdString();
            }
        }
        // Its work done, the studio goes; nothing else was said.
        ASSERT_TRUE(QTest::qWaitFor([&] { return studio.isNull(); }, kWait));
        EXPECT_EQ(alerts.count(), alertsBefore + (way.background ? 1 : 0))
            << alerts.shown().constLast().message.toStdString();
        EXPECT_EQ(requestsOf(QStringLiteral("Execute")), sent + 1);
        EXPECT_EQ(top()->title(), QStringLiteral("Add Table"));
        ASSERT_NE(waitSaying(QStringLiteral("ID"), QAccessible::ListItem), nullptr);
    }
}

// Orders a person (or a screen reader) can take that the rounds above do not: Execute pressed again while
// the first run's overlay covers the page (it runs nothing more) or once a quick bridge has answered, the
// designer itself left while the studio's run is still coming, a background result asked for once the
// designer has gone, and Script pressed again while the studio just left still waits for its run. Each ends
// with every studio gone, the bridge asked once for each run that went out, and the designer whole when
// opened again.
TEST_P(OracleRoadTest, leavingTheStudioAndTheDesignerWhileRunsAreComingLeavesTheAppWhole) {
    QJsonObject result = FakeBridge::textTableReply({"ID"}, {{"1"}}, QStringLiteral("ITEMS"), 20);
    result.insert(QStringLiteral("Message"), QStringLiteral("1 rows."));
    bridge.addReply(QStringLiteral("Quorral.Bridge.Oracle.Script, Quorral.Bridge.Oracle"),
                    QStringLiteral("Execute"), result);
    ASSERT_NO_FATAL_FAILURE(designItemsWithOneColumn());

    enum class Order { ExecuteTwice, DesignerLeftDuringRun, DesignerLeftThenResultAskedFor, ScriptAgain };
    struct Way {
        const char* what;
        Order order;
        double delaySeconds;
    };
    const Way ways[] = {
        {"Execute twice under the overlay, Back at once", Order::ExecuteTwice, 0.3},
        {"a run, Back from the studio and the designer before it comes", Order::DesignerLeftDuringRun, 0.3},
        {"in the background, Back from the studio and the designer, then the result asked for",
         Order::DesignerLeftThenResultAskedFor, 0.3},
        {"a run, Back, and Script again at once while the run is coming", Order::ScriptAgain, 0.3},
        {"Execute again once a quick bridge has answered, Back at once", Order::ExecuteTwice, 0.01},
        {"a run on a quick bridge, Back from the studio and the designer", Order::DesignerLeftDuringRun,
         0.01},
    };
    const QString designer = QStringLiteral("SCREEN_ORACLE_TABLE_ADD_EDIT_ID");
    const QString tables = QStringLiteral("SCREEN_ORACLE_TABLE");
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ASSERT_TRUE(waitForScreen(designer)) << topScreenId().toStdString();
        ASSERT_NE(waitSaying(QStringLiteral("ID"), QAccessible::ListItem), nullptr);
        FakeBridge::Behaviour slow;
        slow.delaySeconds = way.delaySeconds;
        bridge.setBehaviour(slow);
        const int alertsBefore = alerts.count();
        const int executed = requestsOf(QStringLiteral("Execute"));

        ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
        const QPointer<QueryStudioViewController> studio(waitForStudio());
        ASSERT_FALSE(studio.isNull());
        QueryStudioContentViewController* tab = studio->contentController();
        const bool background = way.order == Order::DesignerLeftThenResultAskedFor;
        if (background) {
            QTest::mouseClick(tab->async(), Qt::LeftButton);
            ASSERT_TRUE(tab->isAsync());
        }
        QAccessibleInterface* execute = QAccessible::queryAccessibleInterface(tab->executeButton());
        // Pressed again while the first run is under way, Execute runs nothing more; pressed again once
        // the quick bridge has answered, it runs again.
        const bool again = way.order == Order::ExecuteTwice;
        const bool answeredFirst = again && way.delaySeconds < 0.1;
        const int runs = answeredFirst ? 2 : 1;
        if (again && !answeredFirst)
            bridge.holdAnswers();
        QSignalSpy clicks(tab->executeButton(), &QAbstractButton::clicked);
        ASSERT_TRUE(AccessibleTree::press(execute));
        if (again) {
            // A press is a click that ends a moment later: the second once the first run has gone out.
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return requestsOf(QStringLiteral("Execute")) > executed; }, kWait));
            if (answeredFirst) {
                ASSERT_TRUE(QTest::qWaitFor(
                    [&] { return tab->result()->toPlainText() == QStringLiteral("1 rows."); }, kWait));
            }
            ASSERT_TRUE(AccessibleTree::press(execute));
            ASSERT_TRUE(QTest::qWaitFor([&] { return clicks.count() == 2; }, kWait));
            bridge.releaseAnswers();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return requestsOf(QStringLiteral("Execute")) >= executed + runs; }, kWait));
        }
        ASSERT_TRUE(AccessibleTree::press(QAccessible::queryAccessibleInterface(tab->backButton())));
        ASSERT_TRUE(waitForScreen(designer)) << topScreenId().toStdString();
        if (way.order == Order::ScriptAgain) {
            ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
            const QPointer<QueryStudioViewController> again(waitForStudio());
            ASSERT_FALSE(again.isNull());
            ASSERT_NE(again.data(), studio.data());
            ASSERT_TRUE(QTest::qWaitFor([&] { return studio.isNull(); }, kWait));
            ASSERT_TRUE(AccessibleTree::press(
                QAccessible::queryAccessibleInterface(again->contentController()->backButton())));
            ASSERT_TRUE(waitForScreen(designer)) << topScreenId().toStdString();
            ASSERT_TRUE(QTest::qWaitFor([&] { return again.isNull(); }, kWait));
        } else if (way.order != Order::ExecuteTwice) {
            ASSERT_NO_FATAL_FAILURE(back());
            ASSERT_TRUE(waitForScreen(tables)) << topScreenId().toStdString();
        }
        if (background) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > alertsBefore; }, kWait));
            ASSERT_TRUE(alerts.answer(alertsBefore, 1));
            // The result comes where the person is: over the tables, without the designer.
            ASSERT_TRUE(QTest::qWaitFor([&] { return top() == studio.data(); }, kWait));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return tab->result()->toPlainText() == QStringLiteral("1 rows."); }, kWait));
            ASSERT_TRUE(AccessibleTree::press(QAccessible::queryAccessibleInterface(tab->backButton())));
            ASSERT_TRUE(waitForScreen(tables)) << topScreenId().toStdString();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return studio.isNull(); }, kWait));
        EXPECT_EQ(requestsOf(QStringLiteral("Execute")), executed + runs);
        EXPECT_EQ(alerts.count(), alertsBefore + (background ? 1 : 0))
            << alerts.shown().constLast().message.toStdString();
        if (topScreenId() == tables) {
            ASSERT_NE(waitSaying(QStringLiteral("ORDERS"), QAccessible::ListItem), nullptr);
            ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Add")));
            ASSERT_TRUE(waitForScreen(designer));
            QAccessibleInterface* name = waitFor(QStringLiteral("Table"), QAccessible::EditableText);
            ASSERT_NE(name, nullptr);
            ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("ITEMS")));
            ASSERT_NO_FATAL_FAILURE(saveColumn(QStringLiteral("ID")));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, OracleRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
