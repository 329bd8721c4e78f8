// The SQL Server tables by keys alone in the real application: a table's rows paged with the page arrows
// to the last page and back to the first, the keyboard kept on the arrows all the way; and Back from the
// studio that an action on the tables opened (Delete after its question, Script, Query) gives the
// keyboard back to the control the user acted on, never to the list's Search.
#include "BoxedAlerts.h"
#include "DatabaseRoadFixture.h"
#include "KeyboardWalk.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerWheel.h"

#include <QApplication>
#include <QMessageBox>
#include <algorithm>

namespace {

using namespace KeyboardWalk;

const QString kLogonType = QStringLiteral("Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql");
constexpr int kCustomers = 60;
constexpr int kPerPage = 20;

QString sqlType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Sql.%1, Quorral.Bridge.Sql").arg(QString::fromLatin1(kind));
}

QString customerName(int row) {
    return QStringLiteral("Customer%1").arg(row, 2, 10, QLatin1Char('0'));
}

// One page of the customers, the page the request asks for (the first when it names none).
QJsonObject customersPage(const QJsonObject& body) {
    const QJsonObject asked = body.value("Tables").toArray().at(0).toObject();
    const int pages = kCustomers / kPerPage;
    const int page = std::clamp(asked.isEmpty() ? 1 : asked.value("Page").toInt(), 1, pages);
    QList<QStringList> rows;
    for (int row = (page - 1) * kPerPage; row < page * kPerPage; ++row)
        rows.append({QString::number(row), customerName(row)});
    QJsonObject reply = FakeBridge::textTableReply({"Id", "Name"}, rows, QStringLiteral("Customers"), 20);
    QJsonArray tables = reply.value("Tables").toArray();
    QJsonObject table = tables.at(0).toObject();
    table.insert("CurrentPage", page);
    table.insert("TotalPages", pages);
    tables.replace(0, table);
    reply.insert("Tables", tables);
    return reply;
}

class SqlServerTablesKeyboardRoadTest : public DatabaseRoadFixture {
protected:
    void prepare() override {
        openHomeAfterLogon();
        bridge.addReply(kLogonType, QStringLiteral("GetToken"),
                        rowsReply({QStringLiteral("sql-connection-4")}));
        bridge.addReply(sqlType("Database"), QStringLiteral("GetUserDatabase"),
                        FakeBridge::textTableReply({"Database", "Owner"}, {{"Sales", "sa"}}));
        bridge.addReply(sqlType("Table"), QStringLiteral("GetUserTables"),
                        FakeBridge::textTableReply({"Table", "Schema", "Rows"},
                                                   {{"Customers", "dbo", "60"}, {"Orders", "dbo", "12"}}, "T",
                                                   20));
        bridge.setHandler(sqlType("Table"), QStringLiteral("Browse"), customersPage);
        bridge.addReply(sqlType("Table"), QStringLiteral("GetScript"),
                        rowsReply({QStringLiteral("CREATE TABLE [dbo].[Orders] ([Id] int)")}));
        // The desktop may give the window back after the question before the answer comes, or after.
        bridge.setHandler(sqlType("Table"), QStringLiteral("DropTable"), [this](const QJsonObject&) {
            if (windowBackBeforeTheAnswer) {
                window->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
            }
            return rowsReply({QStringLiteral("DROP TABLE [dbo].[Orders]")});
        });
        saveLoopbackBridge();
        ServerPtr connection = newConnection(2, QStringLiteral("Sales Server"), QStringLiteral("db01"),
                                             QStringLiteral("sa"), QStringLiteral("Pa55word"));
        ASSERT_TRUE(connection->Save());
    }

    bool windowBackBeforeTheAnswer = false;

    // The window has the keyboard and the bars take presses once nothing runs.
    void activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
        NavigationController* navigation = window->navigationController();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return navigation->toolbar()->isEnabled() && navigation->navigationBar()->isEnabled(); },
            kWait));
    }

    void openSalesTables() {
        ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Sql Server")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sales Server")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_HOME"))) << topScreenId().toStdString();
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Databases")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASES")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sales")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_HOME")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")));
        ASSERT_NE(waitSaying(QStringLiteral("Orders"), QAccessible::ListItem), nullptr);
    }

    // The page arrows the navigation bar shows.
    PickerWheel* pagePicker() const {
        for (PickerWheel* picker : window->findChildren<PickerWheel*>(QStringLiteral("pagePicker")))
            if (picker->isVisible())
                return picker;
        return nullptr;
    }

    // The page has come (its first row shows, the picker says it) and the call that brought it is over.
    void waitForPage(int page) {
        ASSERT_NE(waitSaying(customerName((page - 1) * kPerPage), QAccessible::ListItem), nullptr)
            << "page " << page;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return pagePicker() && pagePicker()->selectedItem() == page - 1; }, kWait))
            << "page " << page;
        ASSERT_NO_FATAL_FAILURE(activate());
    }

    // The selected table's action, by keys: a tablet's own button, or on a phone the add, edit or delete
    // menu opened by keys and the entry reached by the arrows. Answers the control the user acted on in
    // the bar.
    void actByKeys(const QString& action, bool throughMenu) {
        QStringList stops;
        const QString button = throughMenu ? QStringLiteral("Add, Edit or Delete") : action;
        ASSERT_TRUE(tabTo(window.get(), button, QAccessible::Button, &stops))
            << "Tab stopped at " << stops.join(", ").toStdString();
        key(window.get(), Qt::Key_Return);
        if (!throughMenu)
            return;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* now = focused();
                return now && now->role() == QAccessible::ListItem;
            },
            kWait))
            << whereTheKeyboardIs().toStdString();
        for (int i = 0; i < 4 && !focusedName().contains(action); ++i)
            key(window.get(), Qt::Key_Down);
        ASSERT_TRUE(focusedName().contains(action)) << whereTheKeyboardIs().toStdString();
        key(window.get(), Qt::Key_Return);
    }

    // Tab to the question's button and Return on it, as a user answers it.
    static void answerByKeys(const QString& answer) {
        QMessageBox* box = activeBox(kWait);
        ASSERT_NE(box, nullptr);
        QStringList stops;
        if (focusedName() != answer) {
            ASSERT_TRUE(tabTo(box, answer, QAccessible::Button, &stops))
                << "Tab stopped at " << stops.join(", ").toStdString();
        }
        key(box, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWait));
    }
};

// From page 1 of 3: Next page by Return to the last page, where it cannot go on: the keyboard goes to
// Previous page beside it, which Returns take back to the first page, where the keyboard goes to Next
// page again. Every Return pages this grid; none leaves it.
TEST_P(SqlServerTablesKeyboardRoadTest, thePageArrowsKeepTheKeyboardFromTheFirstPageToTheLastAndBack) {
    ASSERT_NO_FATAL_FAILURE(openSalesTables());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Customers")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID")))
        << topScreenId().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Browse")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_BROWSE_ID")))
        << topScreenId().toStdString();
    ASSERT_NO_FATAL_FAILURE(waitForPage(1));
    ViewController* const browse = top();
    QStringList stops;
    ASSERT_TRUE(tabTo(window.get(), QStringLiteral("Next page"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();

    const struct {
        int page;
        const char* keyboardOn;
    } steps[] = {
        {2, "Next page"}, {3, "Previous page"}, {2, "Previous page"}, {1, "Next page"}, {2, "Next page"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(QStringLiteral("to page %1").arg(step.page).toStdString());
        key(window.get(), Qt::Key_Return);
        ASSERT_NO_FATAL_FAILURE(waitForPage(step.page));
        EXPECT_EQ(top(), browse) << topScreenId().toStdString();
        ASSERT_TRUE(waitUntilOn(QString::fromLatin1(step.keyboardOn), QAccessible::Button))
            << "the keyboard is on " << whereTheKeyboardIs().toStdString();
        EXPECT_TRUE(pagePicker()->isAncestorOf(QApplication::focusWidget()));
        EXPECT_TRUE(heardOn(window.get(), focused())) << heardFocused(window.get()).toStdString();
    }
    EXPECT_EQ(top(), browse) << topScreenId().toStdString();
}

// A page the bridge cannot give (the connection dropped, an answer that is not JSON or is cut short, a
// refusal) is
// told of; the arrows then still say the page the rows shown are on, and the keyboard is on an arrow
// still, so the next Return pages from the rows the user sees.
TEST_P(SqlServerTablesKeyboardRoadTest, aPageTheBridgeCannotGiveLeavesTheArrowsOnThePageShown) {
    BoxedAlerts shown(alerts);
    ASSERT_NO_FATAL_FAILURE(openSalesTables());
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Customers")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_HOME_ID")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Browse")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_TABLE_BROWSE_ID")));
    ASSERT_NO_FATAL_FAILURE(waitForPage(1));
    ViewController* const browse = top();
    QStringList stops;
    ASSERT_TRUE(tabTo(window.get(), QStringLiteral("Next page"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    key(window.get(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForPage(2));

    const struct {
        FakeBridge::BodyKind answer;
        bool refused;
        const char* name;
        const char* arrow;
    } troubles[] = {{FakeBridge::BodyKind::CloseConnection, false, "dropped", "Next page"},
                    {FakeBridge::BodyKind::BrokenJson, false, "not JSON", "Previous page"},
                    {FakeBridge::BodyKind::TruncatedJson, false, "cut short", "Next page"},
                    {FakeBridge::BodyKind::Json, true, "refused", "Previous page"}};
    for (const auto& trouble : troubles) {
        SCOPED_TRACE(trouble.name);
        ASSERT_TRUE(tabTo(window.get(), QString::fromLatin1(trouble.arrow), QAccessible::Button, &stops))
            << "Tab stopped at " << stops.join(", ").toStdString();
        FakeBridge::Behaviour failing;
        failing.body = trouble.answer;
        bridge.setBehaviour(failing);
        if (trouble.refused)
            bridge.setHandler(sqlType("Table"), QStringLiteral("Browse"), [](const QJsonObject&) {
                return QJsonObject{{"Success", false}, {"Message", "The table is locked."}};
            });
        const int told = alerts.count();
        key(window.get(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > told; }, kWait));
        QMessageBox* box = activeBox(kWait);
        ASSERT_NE(box, nullptr);
        key(box, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWait));
        bridge.setBehaviour(FakeBridge::Behaviour());
        bridge.setHandler(sqlType("Table"), QStringLiteral("Browse"), customersPage);
        ASSERT_NO_FATAL_FAILURE(waitForPage(2));
        EXPECT_EQ(top(), browse) << topScreenId().toStdString();
        EXPECT_TRUE(pagePicker()->isAncestorOf(QApplication::focusWidget()))
            << "the keyboard is on " << whereTheKeyboardIs().toStdString();
    }
    // Paged on from the page shown.
    ASSERT_TRUE(tabTo(window.get(), QStringLiteral("Next page"), QAccessible::Button, &stops))
        << "Tab stopped at " << stops.join(", ").toStdString();
    key(window.get(), Qt::Key_Return);
    ASSERT_NO_FATAL_FAILURE(waitForPage(3));
}

// Round after round, an action on the selected table opens the studio: Delete, asked about and answered
// Ok (on a phone chosen from the add, edit or delete menu), with the window given back before the
// bridge's answer or after it; Script; and Query. Back by keys gives the keyboard to the control the
// user acted on each time.
TEST_P(SqlServerTablesKeyboardRoadTest, backFromTheStudioGivesTheKeyboardToTheControlThatOpenedIt) {
    BoxedAlerts shown(alerts);
    ASSERT_NO_FATAL_FAILURE(openSalesTables());
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("Orders")));
    ASSERT_NO_FATAL_FAILURE(activate());
    const struct {
        const char* action;
        bool asks;
        bool windowBackFirst;
        const char* script;
    } cases[] = {{"Delete", true, true, "DROP TABLE"},
                 {"Delete", true, false, "DROP TABLE"},
                 {"Script", false, false, "CREATE TABLE"},
                 {"Query", false, false, ""}};
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1%2, round %3")
                             .arg(QLatin1String(c.action),
                                  c.windowBackFirst ? QStringLiteral(", the window back first") : QString())
                             .arg(round)
                             .toStdString());
            const bool throughMenu = c.asks && !tablet();
            windowBackBeforeTheAnswer = c.windowBackFirst;
            const int asked = alerts.count();
            ASSERT_NO_FATAL_FAILURE(actByKeys(QString::fromLatin1(c.action), throughMenu));
            if (c.asks) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > asked; }, kWait));
                ASSERT_NO_FATAL_FAILURE(answerByKeys(QStringLiteral("Ok")));
            }
            QueryStudioViewController* studio = waitForStudio();
            ASSERT_NE(studio, nullptr) << topScreenId().toStdString();
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return studio->contentController()->queryText().startsWith(QLatin1String(c.script)); },
                kWait));
            ASSERT_NO_FATAL_FAILURE(activate());
            QStringList stops;
            ASSERT_TRUE(tabTo(window.get(), QStringLiteral("Back"), QAccessible::Button, &stops))
                << "Tab stopped at " << stops.join(", ").toStdString();
            key(window.get(), Qt::Key_Return);
            ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_SQLSERVER_DATABASE_TABLE")))
                << topScreenId().toStdString();
            const QString actedOn =
                throughMenu ? QStringLiteral("Add, Edit or Delete") : QString::fromLatin1(c.action);
            EXPECT_TRUE(waitUntilOn(actedOn, QAccessible::Button))
                << "the keyboard is on " << whereTheKeyboardIs().toStdString();
            ASSERT_TRUE(waitUntilNothingFades(window.get(), kWait));
            EXPECT_TRUE(isOn(actedOn, QAccessible::Button))
                << "the keyboard is on " << whereTheKeyboardIs().toStdString();
            ASSERT_NO_FATAL_FAILURE(activate());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, SqlServerTablesKeyboardRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
