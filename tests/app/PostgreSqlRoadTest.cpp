// The PostgreSQL road: log on to a saved server, open a database's schemas, a schema's functions, and
// Script a function into the studio. A picture of the module's first screen is written for review.
#include "DatabaseRoadFixture.h"

namespace {

// A fake bridge answers from canned replies while one long test walks the app from log on to the
// studio and back home, checking what the screens show and what the requests carried.
// prepareModule sets up both ends first: the replies and the saved server that the test logs on
// to. The token in the GetToken reply ties the walk together, since it must become the app token
// and then lead the parameters of the later requests checked. Steps build on the screen the step
// before left open, so their order matters.
const QString kPgToken = QStringLiteral("pg-connection-3");
const QString kPgFunctionText =
    QStringLiteral("CREATE OR REPLACE FUNCTION sales.add_order(customer integer) RETURNS integer");

// Only the class part varies: pgType("Database") gives "Quorral.Bridge.PostgreSql.Database,
// Quorral.Bridge.PostgreSql".
QString pgType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.PostgreSql.%1, Quorral.Bridge.PostgreSql").arg(QLatin1String(kind));
}

class PostgreSqlRoadTest : public DatabaseRoadFixture {
protected:
    void prepareModule() override {
        bridge.addReply(pgType("Connection"), QStringLiteral("GetToken"), rowsReply({kPgToken}));
        // The rows are not in alphabetical order: "shop" stands before "archive". The test waits
        // for "archive" and opens "shop", so both names must stay.
        bridge.addReply(pgType("Database"), QStringLiteral("Databases"),
                        FakeBridge::textTableReply({"datname", "owner"}, {{"postgres", "postgres"},
                                                                          {"shop", "clerk"},
                                                                          {"archive", "postgres"},
                                                                          {"billing", "clerk"},
                                                                          {"crm", "clerk"},
                                                                          {"hr", "postgres"},
                                                                          {"inventory", "clerk"},
                                                                          {"ledger", "clerk"},
                                                                          {"marketing", "clerk"},
                                                                          {"payroll", "postgres"},
                                                                          {"reports", "clerk"},
                                                                          {"staging", "postgres"}}));
        bridge.addReply(pgType("Database"), QStringLiteral("Schemas"),
                        FakeBridge::textTableReply({"schema_name", "schema_owner"},
                                                   {{"public", "postgres"}, {"sales", "clerk"}}));
        // The two name columns differ on purpose of the check below: Script must be sent
        // "add_order" from routine_name, not "add_order_16401" from specific_name.
        bridge.addReply(pgType("Function"), QStringLiteral("Functions"),
                        FakeBridge::textTableReply({"routine_name", "specific_name", "data_type"},
                                                   {{"add_order", "add_order_16401", "integer"},
                                                    {"close_day", "close_day_16402", "void"}},
                                                   "T", 20));
        bridge.addReply(pgType("Database"), QStringLiteral("Script"),
                        FakeBridge::textTableReply({"text"}, {{kPgFunctionText}}));
        ServerPtr server = newConnection(4, QStringLiteral("Shop Server"), QStringLiteral("pg01"),
                                         QStringLiteral("clerk"), QStringLiteral("Pa55word"));
        // PostgreSQL's usual port is 5432, so 5433 in the log on request shows that the saved
        // value was used. It has to be set before Save for the stored server to carry it.
        server->setPort(5433);
        ASSERT_TRUE(server->Save());
    }
};

TEST_P(PostgreSqlRoadTest, logsOnOpensADatabasesSchemasAndScriptsAFunctionIntoTheStudio) {
    // A fatal failure inside a helper only returns from that helper; the macro makes it end the
    // test as well, so later steps do not run on the wrong screen.
    ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("PostgreSQL"), QStringLiteral("Shop Server"),
                                  QStringLiteral("SCREEN_POSTGRESQL_HOME")));
    EXPECT_EQ(BridgeCaller::AppToken(), kPgToken);
    // The expected order is host, port, user, encrypted password, session token.
    const QJsonArray logon = lastParameters(QStringLiteral("GetToken"));
    ASSERT_EQ(logon.size(), 5);
    EXPECT_EQ(logon[0].toString(), QStringLiteral("pg01"));
    // toInteger gives 0 for a JSON string, so the port must travel as a number.
    EXPECT_EQ(logon[1].toInteger(), 5433);
    EXPECT_EQ(logon[2].toString(), QStringLiteral("clerk"));
    // The key is the first 16 characters of the session token. A failed decryption becomes an
    // empty string, which fails the comparison instead of reading an empty optional.
    EXPECT_EQ(CryptoHelper::decrypt(logon[3].toString(), kSessionToken.left(16)).value_or(QString()),
              QStringLiteral("Pa55word"));
    EXPECT_EQ(logon[4].toString(), kSessionToken);
    // The module's menu takes the connection's name as its title.
    EXPECT_TRUE(waitForTitle(QStringLiteral("Shop Server"))) << topTitle().toStdString();
    ASSERT_NE(waitSaying(QStringLiteral("Databases"), QAccessible::ListItem), nullptr);
    ASSERT_NE(waitSaying(QStringLiteral("Users"), QAccessible::ListItem), nullptr);
    {
        // The braces limit this label to failures of the reading order check.
        SCOPED_TRACE("home menu");
        expectReadInScreenOrder(qobject_cast<CollectionViewController*>(top())->collectionView());
    }
    shootNamed(QStringLiteral("postgresql-home"));

    // A database's schemas, then a schema's functions. The databases are read in the order they stand,
    // also after a reload has filled the rows again.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Databases")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_POSTGRESQL_DATABASES")));
    ASSERT_NE(waitSaying(QStringLiteral("archive"), QAccessible::ListItem), nullptr);
    auto* databases = qobject_cast<CollectionViewController*>(top());
    ASSERT_NE(databases, nullptr);
    {
        SCOPED_TRACE("databases");
        expectReadInScreenOrder(databases->collectionView());
    }
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("Refresh")));
    // Opening the list made the first request, so the refresh makes the count 2. Waiting for
    // "archive" alone could be met by the old rows before the reload is done.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return requestsOf(QStringLiteral("Databases")) == 2 && databases->hudCount == 0; }, kWait));
    ASSERT_NE(waitSaying(QStringLiteral("archive"), QAccessible::ListItem), nullptr);
    {
        SCOPED_TRACE("databases after a reload");
        expectReadInScreenOrder(databases->collectionView());
    }
    // The selected row keeps its icon and arrow in sight.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("shop")));
    EXPECT_TRUE(waitForSelectionDrawn());
    shootNamed(QStringLiteral("postgresql-databases-selected"));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("shop")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_POSTGRESQL_SCHEMA")));
    // The outer parentheses keep the comma inside the braces from splitting the macro's argument.
    EXPECT_EQ(lastParameters(QStringLiteral("Schemas")), (QJsonArray{kPgToken, "shop"}));
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("sales")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_HOME")));
    EXPECT_TRUE(waitForTitle(QStringLiteral("sales"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Functions")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_POSTGRESQL_SCHEMA_FUNCTION")));
    // The request gathers the choices made on the way: "shop" from the databases list, then
    // "sales" from the schemas.
    EXPECT_EQ(lastParameters(QStringLiteral("Functions")), (QJsonArray{kPgToken, "shop", "sales"}));

    // Script: the database, the function's name as a one-value array, the schema and the entity; the
    // "text" cell opens in the studio.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("add_order")));
    EXPECT_EQ(scriptIntoStudio(), kPgFunctionText);
    EXPECT_EQ(lastParameters(QStringLiteral("Script")),
              (QJsonArray{kPgToken, "shop", QJsonArray{"add_order"}, "sales", "FUNCTION"}));

    // Home from the studio.
    ASSERT_NO_FATAL_FAILURE(goHome(QStringLiteral("SCREEN_POSTGRESQL_HOME")));
}

// The test runs once for each of the two window sizes, and idiomName supplies the suffix that
// tells the runs apart.
INSTANTIATE_TEST_SUITE_P(BothIdioms, PostgreSqlRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
