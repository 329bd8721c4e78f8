// The Oracle road in the real application against a bridge on loopback, from the home screen that lists
// every module: log on to a saved connection, open a schema's tables, open a table's Dependencies, then
// Script one of its constraints (a foreign key) into the studio. A picture of the first screen after the
// log-on is written for review.
#include "AppFixture.h"
#include "framework/factory/ScreenFactory.h"
#include "query/QueryStudioContentViewController.h"
#include "query/QueryStudioViewController.h"
#include "shell/controllers/CollectionViewController.h"
#include "support/ReviewPictures.h"

namespace {

const QString kOracleToken = QStringLiteral("oracle-connection-3");
const QString kForeignKeyScript =
    QStringLiteral("ALTER TABLE SALES.ORDERS ADD CONSTRAINT FK_ORDERS_CUSTOMER FOREIGN KEY (CUSTOMER_ID)");

QString oracleRoadType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Oracle.%1, Quorral.Bridge.Oracle").arg(QString::fromLatin1(kind));
}

class OracleRoadTest : public AppFixture {
protected:
    void prepare() override {
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        bridge.addReply(oracleRoadType("Connection"), QStringLiteral("GetToken"),
                        QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{kOracleToken}}});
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
        saveLoopbackBridge();
        ServerPtr connection = Server::Add();
        connection->setType(3);
        connection->setName(QStringLiteral("Sales Oracle"));
        connection->setServer(QStringLiteral("ora01/SALES"));
        connection->setUser(QStringLiteral("system"));
        connection->setPassword(CryptoHelper::encrypt(QStringLiteral("Pa55word")));
        ASSERT_TRUE(connection->Save());
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting(QString());
    }

    ViewController* top() const { return window->navigationController()->topViewController(); }

    QString topScreenId() const {
        auto* screen = qobject_cast<BaseViewController*>(top());
        return screen && screen->screen ? screen->screen->id : QString();
    }

    bool waitForScreen(const QString& id) {
        return QTest::qWaitFor([&] { return topScreenId() == id; }, kWait);
    }

    QJsonArray lastParameters(const QString& method) const {
        QJsonArray found;
        for (const FakeBridge::Request& request : bridge.requests())
            if (request.body.value("Method").toString() == method)
                found = request.body.value("Parameters").toArray();
        return found;
    }

    // Presses the toolbar button once it shows and takes presses.
    void press(const QString& name) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                QAccessibleInterface* control = AccessibleTree::find(window.get(), name, QAccessible::Button);
                return control && !control->state().disabled && AccessibleTree::press(control);
            },
            kWait))
            << name.toStdString() << " among "
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
    }

    // Selects the row that says the text.
    void select(const QString& text) {
        QAccessibleInterface* row = waitSaying(text, QAccessible::ListItem);
        ASSERT_NE(row, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(row));
        // A press on the row already selected clears the selection; a second one selects it again.
        if (auto* grid = qobject_cast<CollectionViewController*>(top()); grid && grid->selectedRow < 0) {
            ASSERT_TRUE(AccessibleTree::press(row));
        }
    }

    // Every control a person can use on the window has a name a screen reader can say.
    void expectAllNamed(const char* what) {
        SCOPED_TRACE(what);
        QCoreApplication::processEvents();
        const QStringList unnamed = AccessibleTree::unnamedControls(window.get());
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    }

    void back() {
        const int depth = int(window->navigationController()->viewControllers().size());
        window->navigationController()->popViewControllerAnimated(false);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return int(window->navigationController()->viewControllers().size()) == depth - 1; },
            kWait));
    }
};

TEST_P(OracleRoadTest, logsOnOpensATablesDependenciesAndScriptsAForeignKey) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(waitForTitle(QStringLiteral("Home"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Oracle")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Sales Oracle")));

    // The schemas as tiles, titled by the connection.
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_USERS"))) << topScreenId().toStdString();
    EXPECT_EQ(BridgeCaller::AppToken(), kOracleToken);
    ASSERT_NE(waitSaying(QStringLiteral("STOCK"), QAccessible::ListItem), nullptr);
    EXPECT_TRUE(waitForTitle(QStringLiteral("Sales Oracle"))) << topTitle().toStdString();
    expectAllNamed("the schemas");
    EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
    writeCheckedReviewPicture(
        window.get(),
        QStringLiteral("oracle-users-%1.png").arg(GetParam().width() >= 768 ? "tablet" : "phone"));

    // The tables of SALES.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("SALES")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_USER_HOME")));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ORACLE_TABLE")));

    // A table's dependencies: the table and its owner.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("ORDERS")));
    EXPECT_EQ(lastParameters(QStringLiteral("Tables")), (QJsonArray{kOracleToken, "SALES"}));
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
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("FK_ORDERS_CUSTOMER")));
    EXPECT_EQ(lastParameters(QStringLiteral("Constraints")), (QJsonArray{kOracleToken, "ORDERS", "SALES"}));
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Script")));
    QueryStudioViewController* studio = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            studio = qobject_cast<QueryStudioViewController*>(top());
            return studio && studio->contentController();
        },
        kWait));
    EXPECT_EQ(lastParameters(QStringLiteral("Script")),
              (QJsonArray{kOracleToken, "FK_ORDERS_CUSTOMER", "SALES", "REF_CONSTRAINT"}));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return studio->contentController()->queryText() == kForeignKeyScript; }, kWait))
        << studio->contentController()->queryText().toStdString();
    EXPECT_TRUE(alerts.shown().isEmpty()) << alerts.shown().first().message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, OracleRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
