// What a run sends for each database module, and where its reply goes.
#include "QueryFixture.h"

#include "query/ModuleQueryDataControllers.h"

namespace {

using QueryExecutionTest = QueryFixture;

// One row per module: its type, and the schema or database chosen above the studio as the third
// parameter (Access sends none); opened from the module's home, the third parameter is "".
TEST_F(QueryExecutionTest, eachModuleSendsItsExecuteBody) {
    struct Case {
        const char* application;
        const char* type;
        const char* chosen; // null: opened from the module's home
        bool nonQuery;
        QJsonArray parameters; // after the token
    };
    const Case cases[] = {
        {"APP_MYSQL",
         "Quorral.Bridge.MySql.Script, Quorral.Bridge.MySql",
         "sales",
         false,
         {"SELECT 1", "N", "sales"}},
        {"APP_MYSQL",
         "Quorral.Bridge.MySql.Script, Quorral.Bridge.MySql",
         nullptr,
         true,
         {"SELECT 1", "S", ""}},
        {"APP_POSTGRESQL",
         "Quorral.Bridge.PostgreSql.Script, Quorral.Bridge.PostgreSql",
         "pg",
         false,
         {"SELECT 1", "N", "pg"}},
        {"APP_ORACLE",
         "Quorral.Bridge.Oracle.Script, Quorral.Bridge.Oracle",
         "SCOTT",
         true,
         {"SELECT 1", "S", "SCOTT"}},
        {"APP_DB2",
         "Quorral.Bridge.DB2.Script, Quorral.Bridge.DB2",
         "DB2INST1",
         false,
         {"SELECT 1", "N", "DB2INST1"}},
        {"APP_SQLSERVER",
         "Quorral.Bridge.Sql.Script, Quorral.Bridge.Sql",
         "master",
         false,
         {"SELECT 1", "N", "master"}},
        {"APP_ACCESS",
         "Quorral.Bridge.Access.Script, Quorral.Bridge.Access",
         nullptr,
         false,
         {"SELECT 1", "N"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.application) +
                     (test.chosen ? " below a chosen database" : " from home"));
        bridge.clearRequests();
        const QString application = QString::fromLatin1(test.application);
        answerExecuteWith(application, tableReply(QStringLiteral("done")));
        QueryStudioViewController* studio =
            openStudio({.application = application,
                        .chosen = test.chosen ? QString::fromLatin1(test.chosen) : QString()});
        run(studio, QStringLiteral("SELECT 1"), false, test.nonQuery);
        ASSERT_EVENTUALLY(studio->contentController()->result()->toPlainText() == QLatin1String("done"),
                          kWait);
        ASSERT_EQ(executeRequests(), 1);
        const FakeBridge::Request sent = bridge.lastRequest();
        EXPECT_EQ(sent.path, QStringLiteral("/api/BridgeMatrix"));
        EXPECT_EQ(sent.body.value("Type").toString(), QString::fromLatin1(test.type));
        EXPECT_EQ(sent.body.value("PageSize").toInt(), -1);
        QJsonArray expected{kConnection};
        for (const QJsonValue& value : test.parameters)
            expected.append(value);
        EXPECT_EQ(sent.body.value("Parameters").toArray(), expected);
    }
}

// The statement is needed: an empty tab says so and sends nothing.
TEST_F(QueryExecutionTest, anEmptyTabSaysInvalidQueryAndSendsNothing) {
    QueryStudioViewController* studio = openStudio();
    run(studio, QString(), true);
    ASSERT_EQ(alerts.count(), 1);
    EXPECT_EQ(alerts.shown().first().title, QStringLiteral("Information"));
    EXPECT_EQ(alerts.shown().first().message, QStringLiteral("Invalid Query"));
    EXPECT_EQ(studio->pendingWork(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(executeRequests(), 0);
}

// The reply goes to the tab that started the run, whichever tab is shown when it arrives.
TEST_F(QueryExecutionTest, theReplyReachesTheTabThatStartedTheRun) {
    answerExecuteWith(QStringLiteral("APP_MYSQL"), tableReply(QStringLiteral("first tab's reply")));
    QueryStudioViewController* studio = openStudio();
    run(studio, QStringLiteral("SELECT 1"), false);
    studio->addQueryPage(QStringLiteral("Other"));
    ASSERT_EVENTUALLY(page(studio, 0)->result()->toPlainText() == QLatin1String("first tab's reply"), kWait);
    EXPECT_TRUE(page(studio, 0)->tableButton()->isVisibleTo(page(studio, 0)->view()));
    EXPECT_TRUE(studio->multiTab()->tabPages().at(0)->tabData.value<MatrixResponsePtr>());
    EXPECT_TRUE(page(studio, 1)->result()->toPlainText().isEmpty());
    EXPECT_FALSE(studio->multiTab()->tabPages().at(1)->tabData.value<MatrixResponsePtr>());
}

// SQL Server's command for its other screens: the text, "N" and the database ("" for none), no tag, the
// given delegate and handler; the studio's reference is left alone.
TEST_F(QueryExecutionTest, sqlServerCommandsSendTheDatabaseOrNothingAndNoTag) {
    bridge.addReply(QStringLiteral("Quorral.Bridge.Sql.Script, Quorral.Bridge.Sql"),
                    QStringLiteral("Execute"), tableReply(QStringLiteral("sized")));
    for (const QString& database : {QStringLiteral("master"), QString()}) {
        SCOPED_TRACE(database.toStdString());
        bridge.clearRequests();
        BridgeResponsePtr received;
        SqlServerQueryDataController::executeQuery(database, QStringLiteral("EXEC sp_spaceused"), nullptr,
                                                   [&](const BridgeResponsePtr& reply) { received = reply; });
        ASSERT_EVENTUALLY(received != nullptr, kWait);
        EXPECT_FALSE(received->bridgeRequest->tag.isValid());
        ASSERT_TRUE(received->matrixResponse);
        EXPECT_EQ(received->matrixResponse->Message, QStringLiteral("sized"));
        const QJsonArray expected{kConnection, "EXEC sp_spaceused", "N", database.isNull() ? "" : database};
        EXPECT_EQ(bridge.lastRequest().body.value("Parameters").toArray(), expected);
        EXPECT_EQ(bridge.lastRequest().body.value("PageSize").toInt(), -1);
    }
    EXPECT_EQ(delegate.asyncQueryViewController(), nullptr);
}

} // namespace
