// Saved connections kept by keyboard alone in the real application, from the home screen that lists every
// module: added, refused by their checks and kept as typed, left with Escape, edited, and deleted with the
// confirmation answered No and then Yes; and a choice list walked with the arrows, picked with Return and
// left with Escape. Where the keyboard lands is read as a screen reader reads it: a named control of the
// right role that a person can see.
#include "DatabaseRoadFixture.h"
#include "KeyboardWalk.h"

namespace {

using namespace KeyboardWalk;

const QString kPgLogonType =
    QStringLiteral("Quorral.Bridge.PostgreSql.Connection, Quorral.Bridge.PostgreSql");

QString oracleWalkType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Oracle.%1, Quorral.Bridge.Oracle").arg(QLatin1String(kind));
}

class ConnectionKeyboardRoadTest : public DatabaseRoadFixture {
protected:
    void prepareModule() override {
        bridge.addReply(kPgLogonType, QStringLiteral("GetToken"), rowsReply({QStringLiteral("pg-7")}));
        ServerPtr shop = newConnection(4, QStringLiteral("Shop Server"), QStringLiteral("pg01"),
                                       QStringLiteral("clerk"), QStringLiteral("Pa55word"));
        shop->setPort(5432);
        ASSERT_TRUE(shop->Save());
        bridge.addReply(oracleWalkType("Connection"), QStringLiteral("GetToken"), rowsReply({"oracle-7"}));
        bridge.addReply(oracleWalkType("User"), QStringLiteral("GetAllUsers"),
                        FakeBridge::textTableReply({"USERNAME", "CREATED"}, {{"SALES", "2024-01-05"}}));
        bridge.addReply(
            oracleWalkType("Table"), QStringLiteral("Tables"),
            FakeBridge::textTableReply({"TABLE_NAME", "TABLESPACE_NAME"}, {{"ORDERS", "USERS"}}, "T", 20));
        bridge.addReply(
            oracleWalkType("Table"), QStringLiteral("Columns"),
            FakeBridge::textTableReply({"COLUMN_NAME", "DATA_TYPE", "DATA_LENGTH", "DATA_PRECISION",
                                        "DATA_SCALE", "NULLABLE", "ISPRIMARYKEY", "DATA_DEFAULT"},
                                       {}, "T", 20));
        bridge.addReply(oracleWalkType("Table"), QStringLiteral("DataTypes"),
                        rowsReply({"DATE", "NUMBER", "VARCHAR2"}));
        ServerPtr sales = newConnection(3, QStringLiteral("Sales Oracle"), QStringLiteral("ora01/SALES"),
                                        QStringLiteral("system"), QStringLiteral("Pa55word"));
        ASSERT_TRUE(sales->Save());
    }

    // The module's saved connections as on disk; read only while no form is open, as reading them rolls
    // back what is unsaved.
    static ServerPtr saved(qint64 type, const QString& name) {
        for (const ServerPtr& server : Server::GetServer(type))
            if (server->name() == name)
                return server;
        return nullptr;
    }

    // From the home screen's tile to the module's list, the window active so keys reach it.
    void openByKeyboard(const QString& module) {
        ASSERT_NO_FATAL_FAILURE(openModuleTile(module));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // As a person finds it: the list has come up with the keyboard on it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && top() && top()->isViewLoaded() && top()->view()->isAncestorOf(focus);
            },
            kWait))
            << whereTheKeyboardIs().toStdString();
    }

    void tabTo(const QString& name, QAccessible::Role role, const QString& holderSays = QString(),
               bool backwards = false) {
        ASSERT_NE(waitFor(name, role), nullptr) << name.toStdString();
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), name, role, &stops, holderSays, backwards))
            << name.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    // Tabs to the field and types over what it holds.
    void fill(const QString& field, const QString& text) {
        ASSERT_NO_FATAL_FAILURE(tabTo(field, QAccessible::EditableText));
        typeOver(text);
    }

    QString valueOf(const QString& field) {
        QAccessibleInterface* shown = waitFor(field, QAccessible::EditableText);
        return shown ? shown->text(QAccessible::Value) : QStringLiteral("<no %1 field>").arg(field);
    }

    // Save pressed by keyboard on a form its checks refuse: the one alert says why, the form stays with
    // what was typed, and the keyboard is back on Save once the alert is answered.
    void expectSaveRefused(const QString& why) {
        const int asked = alerts.count();
        ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
        key(window.get(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > asked; }, kWait));
        EXPECT_EQ(alerts.shown().last().message, why);
        ASSERT_TRUE(alerts.answer(alerts.count() - 1, 0));
        EXPECT_TRUE(waitUntilOn(QStringLiteral("Save"), QAccessible::Button))
            << whereTheKeyboardIs().toStdString();
    }

    // Return on the Delete that has the keyboard asks first; the answer is No (0) or Yes (1).
    void confirmDelete(int answer) {
        const int asked = alerts.count();
        key(window.get(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > asked; }, kWait));
        EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Delete Record?"));
        ASSERT_TRUE(alerts.answer(alerts.count() - 1, answer));
    }

    // The form has gone: the list is on top and no field of the form shows.
    bool waitForFormGone(const QString& listTitle) {
        return QTest::qWaitFor(
            [&] {
                return topTitle() == listTitle &&
                       !AccessibleTree::find(window.get(), QStringLiteral("Name"), QAccessible::EditableText);
            },
            kWait);
    }
};

// A PostgreSQL connection added, refused, edited, left and deleted with keys only.
TEST_P(ConnectionKeyboardRoadTest, aPostgreSqlConnectionIsAddedEditedAndDeletedByKeyboard) {
    ASSERT_NO_FATAL_FAILURE(openByKeyboard(QStringLiteral("PostgreSQL")));
    const QString list = QStringLiteral("PostgreSQL");

    // Add, then Escape: nothing is added and the keyboard is back on Add.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Add"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Name"), QStringLiteral("Left unsaved")));
    key(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitForFormGone(list)) << topTitle().toStdString();
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Add"), QAccessible::Button))
        << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(saved(4, QStringLiteral("Left unsaved")), nullptr);

    // Add again: a missing user is refused, then a name another connection has; what was typed stays.
    key(window.get(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Name"), QStringLiteral("Ledger Server")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Server"), QStringLiteral("pg02")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Password"), QStringLiteral("Pa55word")));
    ASSERT_NO_FATAL_FAILURE(expectSaveRefused(QStringLiteral("User is invalid.")));
    EXPECT_EQ(valueOf(QStringLiteral("Name")), QStringLiteral("Ledger Server"));
    EXPECT_EQ(valueOf(QStringLiteral("Server")), QStringLiteral("pg02"));
    EXPECT_EQ(valueOf(QStringLiteral("User")), QString());

    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("User"), QStringLiteral("clerk")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Name"), QStringLiteral("Shop Server")));
    ASSERT_NO_FATAL_FAILURE(expectSaveRefused(QStringLiteral("Duplicate Server.")));
    EXPECT_EQ(valueOf(QStringLiteral("User")), QStringLiteral("clerk"));
    EXPECT_EQ(valueOf(QStringLiteral("Server")), QStringLiteral("pg02"));

    // Saved under a name of its own: the new tile's Open has the keyboard.
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Name"), QStringLiteral("Ledger Server")));
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForFormGone(list)) << topTitle().toStdString();
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Open"), QAccessible::Button, QStringLiteral("Ledger Server")))
        << whereTheKeyboardIs().toStdString();
    {
        const ServerPtr added = saved(4, QStringLiteral("Ledger Server"));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->server(), QStringLiteral("pg02"));
        EXPECT_EQ(added->user(), QStringLiteral("clerk"));
    }
    shoot(QStringLiteral("postgresql"), QStringLiteral("connection-added"));

    // Edit, change the server, Escape: the record is as it was and the keyboard is back on Edit.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Edit"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return valueOf(QStringLiteral("Name")) == "Ledger Server"; }, kWait))
        << valueOf(QStringLiteral("Name")).toStdString();
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Server"), QStringLiteral("pg09")));
    key(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(waitForFormGone(list)) << topTitle().toStdString();
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Edit"), QAccessible::Button))
        << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(saved(4, QStringLiteral("Ledger Server"))->server(), QStringLiteral("pg02"));

    // Edit again and save a new port: the edited tile's Open has the keyboard.
    key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return valueOf(QStringLiteral("Name")) == "Ledger Server"; }, kWait));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Port"), QStringLiteral("5440")));
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForFormGone(list)) << topTitle().toStdString();
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Open"), QAccessible::Button, QStringLiteral("Ledger Server")))
        << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(saved(4, QStringLiteral("Ledger Server"))->port(), 5440);

    // Delete, answered No: nothing goes and the keyboard stays on Delete.
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Delete"), QAccessible::Button));
    ASSERT_NO_FATAL_FAILURE(confirmDelete(0));
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Delete"), QAccessible::Button))
        << whereTheKeyboardIs().toStdString();
    EXPECT_NE(saved(4, QStringLiteral("Ledger Server")), nullptr);

    // Delete, answered Yes: the tile goes and the keyboard is on its neighbour's Open.
    ASSERT_NO_FATAL_FAILURE(confirmDelete(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved(4, QStringLiteral("Ledger Server")) == nullptr; }, kWait));
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Open"), QAccessible::Button, QStringLiteral("Shop Server")))
        << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(
        AccessibleTree::findSaying(window.get(), QStringLiteral("Ledger Server"), QAccessible::ListItem),
        nullptr);
    // Return there opens that connection.
    key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_POSTGRESQL_HOME"))) << topScreenId().toStdString();
}

// The Oracle list's last connection deleted by keyboard leaves the keyboard on Add; a connection added
// there with Windows Authentication switched on by Space keeps the switch through a refused save.
TEST_P(ConnectionKeyboardRoadTest, theLastOracleConnectionDeletedLeavesTheKeyboardOnAdd) {
    ASSERT_NO_FATAL_FAILURE(openByKeyboard(QStringLiteral("Oracle")));
    const QString list = QStringLiteral("Oracle");

    // The only tile selected by keyboard (Space on the tile), then deleted.
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(
        window.get(),
        [](QAccessibleInterface* element) {
            return element->role() == QAccessible::ListItem &&
                   element->text(QAccessible::Name).contains(QStringLiteral("Sales Oracle"));
        },
        &stops))
        << stops.join(", ").toStdString();
    key(window.get(), Qt::Key_Space);
    EXPECT_TRUE(focused()->state().selected) << whereTheKeyboardIs().toStdString();
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Delete"), QAccessible::Button));
    ASSERT_NO_FATAL_FAILURE(confirmDelete(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Server::GetServer(3).isEmpty(); }, kWait));
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Add"), QAccessible::Button))
        << whereTheKeyboardIs().toStdString();

    // Added again by keyboard, the switch turned on with Space; the missing password is refused.
    key(window.get(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Name"), QStringLiteral("Sales Oracle")));
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Data Source"), QStringLiteral("ora02/SALES")));
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Windows Authentication"), QAccessible::CheckBox));
    key(window.get(), Qt::Key_Space);
    EXPECT_TRUE(focused()->state().checked);
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("User"), QStringLiteral("system")));
    ASSERT_NO_FATAL_FAILURE(expectSaveRefused(QStringLiteral("Password is invalid.")));
    QAccessibleInterface* windowsAuth =
        waitFor(QStringLiteral("Windows Authentication"), QAccessible::CheckBox);
    ASSERT_NE(windowsAuth, nullptr);
    EXPECT_TRUE(windowsAuth->state().checked);
    ASSERT_NO_FATAL_FAILURE(fill(QStringLiteral("Password"), QStringLiteral("Pa55word")));
    ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Save"), QAccessible::Button));
    key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitForFormGone(list)) << topTitle().toStdString();
    EXPECT_TRUE(waitUntilOn(QStringLiteral("Open"), QAccessible::Button, QStringLiteral("Sales Oracle")))
        << whereTheKeyboardIs().toStdString();
    const ServerPtr added = saved(3, QStringLiteral("Sales Oracle"));
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->winauth());
    EXPECT_EQ(added->server(), QStringLiteral("ora02/SALES"));
}

// A choice list by keyboard (pushed on a phone, in a popover on a tablet): Return opens it on the chosen
// entry, the arrows move the choice, Escape goes back without changing the value, and Return picks the
// entry and goes back; each time the keyboard is on the choice row again.
TEST_P(ConnectionKeyboardRoadTest, aChoiceListIsWalkedWithTheArrowsPickedWithReturnAndLeftWithEscape) {
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("Oracle"), QStringLiteral("Sales Oracle"),
                                  QStringLiteral("SCREEN_ORACLE_USERS")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("SALES")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_USER_HOME")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE")));
    ASSERT_NO_FATAL_FAILURE(tablesAction(QStringLiteral("Add")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Add Table"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Add")));
    ASSERT_NE(waitFor(QStringLiteral("Name"), QAccessible::EditableText), nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    const auto onTypeRow = [] {
        QAccessibleInterface* now = focused();
        return now && now->role() == QAccessible::ListItem &&
               now->text(QAccessible::Name).startsWith(QStringLiteral("Type")) &&
               shows(QApplication::focusWidget());
    };
    const auto typeRowSays = [] { return focused() ? focused()->text(QAccessible::Name) : QString(); };
    QStringList stops;
    ASSERT_TRUE(KeyboardWalk::tabTo(
        window.get(), [&](QAccessibleInterface*) { return onTypeRow(); }, &stops))
        << stops.join(", ").toStdString();
    const QString before = typeRowSays();

    // Opened on the chosen entry, moved down one, left with Escape: the value is as it was.
    key(window.get(), Qt::Key_Return);
    ASSERT_NE(waitFor(QStringLiteral("VARCHAR2"), QAccessible::ListItem), nullptr);
    ASSERT_TRUE(waitUntilOn(QStringLiteral("None"), QAccessible::ListItem))
        << whereTheKeyboardIs().toStdString();
    EXPECT_EQ(!tablet(), topTitle() == QStringLiteral("Type")) << topTitle().toStdString();
    shoot(QStringLiteral("oracle"), QStringLiteral("type-choice-list"));
    key(window.get(), Qt::Key_Down);
    EXPECT_TRUE(isOn(QStringLiteral("DATE"), QAccessible::ListItem)) << whereTheKeyboardIs().toStdString();
    key(window.get(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(onTypeRow, kWait)) << whereTheKeyboardIs().toStdString();
    // A tablet's popover fades out.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::find(window.get(), QStringLiteral("VARCHAR2"), QAccessible::ListItem);
        },
        kWait));
    EXPECT_EQ(typeRowSays(), before);
    ASSERT_NE(waitFor(QStringLiteral("Name"), QAccessible::EditableText), nullptr);

    // Opened again, down twice, picked with Return: the row says the entry picked.
    key(window.get(), Qt::Key_Return);
    ASSERT_NE(waitFor(QStringLiteral("VARCHAR2"), QAccessible::ListItem), nullptr);
    ASSERT_TRUE(waitUntilOn(QStringLiteral("None"), QAccessible::ListItem))
        << whereTheKeyboardIs().toStdString();
    key(window.get(), Qt::Key_Down);
    key(window.get(), Qt::Key_Down);
    EXPECT_TRUE(isOn(QStringLiteral("NUMBER"), QAccessible::ListItem)) << whereTheKeyboardIs().toStdString();
    key(window.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return onTypeRow() &&
                   !AccessibleTree::find(window.get(), QStringLiteral("VARCHAR2"), QAccessible::ListItem);
        },
        kWait))
        << whereTheKeyboardIs().toStdString();
    EXPECT_TRUE(typeRowSays().contains(QStringLiteral("NUMBER"))) << typeRowSays().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ConnectionKeyboardRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
