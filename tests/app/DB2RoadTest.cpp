// The DB2 road: log on to a saved database, open a schema's tables and Script a table into the studio. A
// picture of the module's first screen, the schemas, is written for review.
#include "DatabaseRoadFixture.h"
#include "KeyboardWalk.h"
#include "core/files/FileInfo.h"

#include <QApplication>
#include <QFile>

namespace {

const QString kDb2Token = QStringLiteral("db2-connection-5");
const QString kDb2TableText = QStringLiteral("CREATE TABLE \"SALES\".\"ORDERS\" (\"ID\" INTEGER NOT NULL)");

QString db2Type(const char* kind) {
    return QStringLiteral("Quorral.Bridge.DB2.%1, Quorral.Bridge.DB2").arg(QLatin1String(kind));
}

class DB2RoadTest : public DatabaseRoadFixture {
protected:
    void prepareModule() override {
        bridge.addReply(db2Type("Connection"), QStringLiteral("GetToken"), rowsReply({kDb2Token}));
        bridge.addReply(db2Type("Database"), QStringLiteral("Schemas"),
                        FakeBridge::textTableReply({"SCHEMANAME", "OWNER"},
                                                   {{"DB2INST1", "DB2INST1"}, {"SALES", "CLERK"}}));
        bridge.addReply(db2Type("Table"), QStringLiteral("Tables"),
                        FakeBridge::textTableReply({"TABNAME", "TABSCHEMA", "CARD"},
                                                   {{"CUSTOMERS", "SALES", "40"}, {"ORDERS", "SALES", "12"}},
                                                   "T", 20));
        bridge.addReply(db2Type("Database"), QStringLiteral("Script"),
                        FakeBridge::textTableReply({"TEXT"}, {{kDb2TableText}}));
        ServerPtr database = newConnection(5, QStringLiteral("Sales Warehouse"), QStringLiteral("db2host"),
                                           QStringLiteral("db2inst1"), QStringLiteral("Pa55word"));
        database->setPort(50000);
        database->setDatabase(QStringLiteral("SAMPLE"));
        ASSERT_TRUE(database->Save());
    }

    // Logs on, scripts ORDERS into the query studio and makes the window active for keys.
    void scriptOrdersIntoTheStudio(QueryStudioViewController*& studio) {
        ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("DB2"), QStringLiteral("Sales Warehouse"),
                                      QStringLiteral("SCREEN_DB2_SCREEN_DB2_SCHEMA")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("SALES")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_DB2_SCHEMA_HOME")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_DB2_TABLE")));
        ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("ORDERS")));
        ASSERT_EQ(scriptIntoStudio(), kDb2TableText);
        studio = qobject_cast<QueryStudioViewController*>(top());
        ASSERT_NE(studio, nullptr);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The pushed studio takes the keyboard once the push has settled, as it does before a user can
        // act: a key sent earlier would see the keyboard moved after it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QWidget* focus = QApplication::focusWidget();
                return focus && studio->view()->isAncestorOf(focus);
            },
            kWait))
            << KeyboardWalk::whereTheKeyboardIs().toStdString();
    }
};

TEST_P(DB2RoadTest, logsOnOpensASchemasTablesAndScriptsATableIntoTheStudio) {
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("DB2"), QStringLiteral("Sales Warehouse"),
                                  QStringLiteral("SCREEN_DB2_SCREEN_DB2_SCHEMA")));
    EXPECT_EQ(BridgeCaller::AppToken(), kDb2Token);
    const QJsonArray logon = lastParameters(QStringLiteral("GetToken"));
    ASSERT_EQ(logon.size(), 6);
    EXPECT_EQ(logon[0].toString(), QStringLiteral("db2host"));
    EXPECT_EQ(logon[1].toInteger(), 50000);
    EXPECT_EQ(logon[2].toString(), QStringLiteral("SAMPLE"));
    EXPECT_EQ(logon[3].toString(), QStringLiteral("db2inst1"));
    EXPECT_EQ(logon[5].toString(), kSessionToken);
    ASSERT_TRUE(waitForTitle(QStringLiteral("Schemas"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("DB2INST1"), QAccessible::ListItem), nullptr);
    EXPECT_EQ(lastParameters(QStringLiteral("Schemas")), QJsonArray{kDb2Token});
    shootNamed(QStringLiteral("db2-schemas"));

    // The schema's objects, then its tables.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("SALES")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_DB2_SCHEMA_HOME")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("SALES"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_DB2_TABLE")));
    EXPECT_EQ(lastParameters(QStringLiteral("Tables")), (QJsonArray{kDb2Token, "SALES"}));

    // Script: the table's name, the schema chosen above and the entity; the "TEXT" cell opens in the
    // studio.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("ORDERS")));
    EXPECT_EQ(scriptIntoStudio(), kDb2TableText);
    EXPECT_EQ(lastParameters(QStringLiteral("Script")), (QJsonArray{kDb2Token, "ORDERS", "SALES", "TABLE"}));

    // Home from the studio.
    ASSERT_NO_FATAL_FAILURE(goHome(QStringLiteral("SCREEN_DB2_SCHEMA_HOME")));
}

// The studio's Save by keyboard: its dialog starts in the file name, where a typed name and Return save
// the script under that name, and the keyboard never lands in the list's search.
TEST_P(DB2RoadTest, theSaveQueryDialogStartsInTheFileNameAndReturnSaves) {
    QueryStudioViewController* studio = nullptr;
    ASSERT_NO_FATAL_FAILURE(scriptOrdersIntoTheStudio(studio));

    press(QStringLiteral("Save"));
    QAccessibleInterface* name = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            name = KeyboardWalk::focused();
            return name && name->text(QAccessible::Name) == QStringLiteral("File Name");
        },
        kWait))
        << KeyboardWalk::whereTheKeyboardIs().toStdString();
    EXPECT_EQ(name->role(), QAccessible::EditableText);
    // The default name is offered whole, so typing replaces it.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("orders-by-key.sql"));
    EXPECT_EQ(name->text(QAccessible::Value), QStringLiteral("orders-by-key.sql"));
    const int before = alerts.count();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > before; }, kWait));
    EXPECT_EQ(alerts.shown()[before].message, QStringLiteral("Successfully Saved."));
    ASSERT_NE(studio->saveFileInfo, nullptr);
    EXPECT_EQ(studio->saveFileInfo->name, QStringLiteral("orders-by-key.sql"));
    QFile saved(studio->saveFileInfo->fullName);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly)) << studio->saveFileInfo->fullName.toStdString();
    EXPECT_EQ(QString::fromUtf8(saved.readAll()), kDb2TableText);
    saved.remove();
}

// Escape in the Save Query dialog's file name leaves the dialog as its back or Close does: the typed
// name is not saved, and the keyboard is back on the studio's Save.
TEST_P(DB2RoadTest, escapeInTheSaveQueryDialogLeavesItWithNothingSaved) {
    QueryStudioViewController* studio = nullptr;
    ASSERT_NO_FATAL_FAILURE(scriptOrdersIntoTheStudio(studio));

    QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::Button);
    ASSERT_NE(save, nullptr);
    auto* saveButton = qobject_cast<QWidget*>(save->object());
    ASSERT_NE(saveButton, nullptr);
    saveButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(saveButton, Qt::Key_Space);
    const auto focusName = [] {
        QAccessibleInterface* element = KeyboardWalk::focused();
        return element ? element->text(QAccessible::Name) : QStringLiteral("nothing");
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return focusName() == QStringLiteral("File Name"); }, kWait))
        << focusName().toStdString();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("never-saved.sql"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return top() == studio && !AccessibleTree::find(window.get(), QStringLiteral("File Name"),
                                                            QAccessible::EditableText);
        },
        kWait))
        << "Escape left the dialog open";
    EXPECT_EQ(QApplication::focusWidget(), saveButton) << focusName().toStdString();
    EXPECT_EQ(studio->saveFileInfo, nullptr);
    EXPECT_TRUE(alerts.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, DB2RoadTest, ::testing::Values(AppFixture::kTablet, AppFixture::kPhone),
                         AppFixture::idiomName);

} // namespace
