/*
 * Checks logging on to the bridge and then to the back ends behind it. GetToken first asks for the
 * bridge's version and sends the account only if that is accepted; a successful answer stores the
 * session token in BridgeCaller and calls the handler. A module log-on then opens the stored
 * password, seals it again under the session token and sends that token last. The connection token
 * it returns, once given to setAppToken, goes first in later App calls. The fixture answers
 * through handlers registered by type and method, and resets the static state around each test.
 */
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgeCallerProtocol.h"
#include "core/bridge/BridgePassword.h"
#include "core/crypto/CryptoHelper.h"
#include "core/store/Bridge.h"
#include "core/store/Server.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/AlertSink.h"
#include "platform/UserDefaults.h"
#include "support/FakeBridge.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kVersionType = "Tarnwick.Bridge.License";
const QString kAuthType = "Brenlow.Service.Authentication, Brenlow.Service";
// The first 16 characters are the key that opens the sealed fields, so this has to stay at least
// that long; the short-token case below shows a log-on that sends nothing.
const QString kSessionToken = "0123456789ABCDEF-session";

// Counts one completion for each request, so a log-on that gets as far as authentication counts
// two: the version check and GetToken.
class CountingDelegate : public QObject, public BridgeCallerProtocol {
public:
    void requestCompleted(const BridgeResponsePtr&) override { ++completed; }
    int completed = 0;
};

struct Alert {
    QString title;
    QString message;
};

// Works the hash out with Qt directly, not through the code being tested, so an error there cannot
// hide itself. The result is the MD5 of the UTF-8 text as 32 lower-case hex digits, and the
// comparison with it is case-sensitive.
QString independentMd5(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

// A bridge that checks log-ons as a real one does: the version check, the account with its MD5
// password, and each back end's sealed password and session token.
class LogonBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        BridgeCaller::resetForTesting();
        LocalizedStrings::setTableForTesting({});
        ASSERT_TRUE(bridge.start());
        // versionReply is read when the request arrives, so a test changes the answer by assigning
        // the field, without registering the handler again.
        bridge.setHandler(kVersionType, "VersionCheck", [this](const QJsonObject&) { return versionReply; });
        bridge.setHandler(kAuthType, "GetToken", [](const QJsonObject& body) {
            const QJsonArray p = body["Parameters"].toArray();
            if (p.size() == 2 && p[0] == "admin" && p[1] == independentMd5("s3cret"))
                return QJsonObject{{"Success", true}, {"Rows", QJsonArray{kSessionToken}}};
            return QJsonObject{{"Success", false}, {"Message", "Invalid user name or password."}};
        });
        previous =
            AlertSink::setPresenter([this](const QString& title, const QString& message, const QStringList&) {
                alerts.append({title, message});
            });
        savedBridge.setServer("127.0.0.1");
        savedBridge.setPort(bridge.port());
        savedBridge.setTimeout(10);
        savedBridge.setUserid("admin");
        // The stored form is made from the typed password, and the log-on has to recover the MD5
        // from it, because that is what the GetToken handler above compares.
        savedBridge.setPassword(BridgePassword::protect("s3cret"));
        BridgeCaller::setBridgeUrl(savedBridge);
    }
    void TearDown() override {
        AlertSink::setPresenter(previous);
        BridgeCaller::resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    // Logs on and waits until the log-on has ended one way or the other.
    void logOn(int expectedCalls) {
        // The wait is for the delegate's total since it was last set to 0: 2 when the version is
        // accepted, 1 when the log-on stops at the version check. A test that logs on twice has to
        // clear the count first, or the second wait ends at once.
        BridgeCaller::GetToken(savedBridge, &delegate, [this](const BridgeResponsePtr&) { ++loggedOn; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.completed >= expectedCalls; }, 30000));
    }

    QList<QString> methodsCalled() const {
        QList<QString> methods;
        for (const FakeBridge::Request& r : bridge.requests())
            methods.append(r.body["Method"].toString());
        return methods;
    }

    // The fields in order, then the session token. Sealed secrets are marked: "<password>" and
    // "<dbpassword>" must open with the session token to the saved passwords, "<sealed empty text>" to "".
    static void expectFieldsThenToken(const QJsonArray& received, const QJsonArray& fieldsBeforeToken) {
        // Checked before the loop, which indexes received by position: four fields need five
        // entries, the token being the fifth.
        ASSERT_EQ(received.size(), fieldsBeforeToken.size() + 1);
        EXPECT_EQ(received.last(), kSessionToken);
        const QHash<QString, QString> sealed{
            {"<password>", "pa55word"}, {"<dbpassword>", "db-pass"}, {"<sealed empty text>", ""}};
        for (int i = 0; i < fieldsBeforeToken.size(); ++i) {
            const QJsonValue expected = fieldsBeforeToken[i];
            // toString gives an empty text for numbers and nulls, which is no marker, so they go
            // to the plain comparison. An expected empty text goes there too and must arrive
            // unsealed, unlike the sealed-empty marker, whose field must open to an empty text.
            if (sealed.contains(expected.toString())) {
                const auto opened = CryptoHelper::decrypt(received[i].toString(), kSessionToken.left(16));
                ASSERT_TRUE(opened.has_value()) << "field " << i;
                EXPECT_EQ(*opened, sealed.value(expected.toString())) << "field " << i;
            } else {
                EXPECT_EQ(received[i], expected) << "field " << i;
            }
        }
    }

    FakeBridge bridge;
    Bridge savedBridge;
    CountingDelegate delegate;
    QJsonObject versionReply{{"Success", true}, {"Rows", QJsonArray{"1.6.0"}}};
    QList<Alert> alerts;
    AlertSink::Presenter previous;
    int loggedOn = 0;
};

TEST_F(LogonBridgeTest, versionCheckDecidesWhetherToAuthenticate) {
    const QString latest = "Make sure you have the latest Tarnwick Bridge Server running.";
    // alertTexts lists the messages in the order they are shown. The refused check expects two:
    // the bridge's own message, as for other refused replies that carry one, and then the text
    // about the latest version.
    struct Case {
        const char* name;
        QJsonObject reply;
        bool authenticates;
        QList<QString> alertTexts;
    };
    const std::vector<Case> cases = {
        {"current", {{"Success", true}, {"Rows", QJsonArray{"1.6.0"}}}, true, {}},
        {"1.5.5 passes", {{"Success", true}, {"Rows", QJsonArray{"1.5.5"}}}, true, {}},
        {"1.4.9 passes", {{"Success", true}, {"Rows", QJsonArray{"1.4.9"}}}, true, {}},
        {"2.0 passes", {{"Success", true}, {"Rows", QJsonArray{"2.0"}}}, true, {}},
        {"1.5.4 is too old", {{"Success", true}, {"Rows", QJsonArray{"1.5.4"}}}, false, {latest}},
        {"1.5 unreadable counts as old", {{"Success", true}, {"Rows", QJsonArray{"1.5"}}}, false, {latest}},
        {"1.5.5-beta passes", {{"Success", true}, {"Rows", QJsonArray{"1.5.5-beta"}}}, true, {}},
        {"1.5.5rc1 passes", {{"Success", true}, {"Rows", QJsonArray{"1.5.5rc1"}}}, true, {}},
        {"1.5.10.2 passes", {{"Success", true}, {"Rows", QJsonArray{"1.5.10.2"}}}, true, {}},
        {"1.5.4-hotfix is too old",
         {{"Success", true}, {"Rows", QJsonArray{"1.5.4-hotfix"}}},
         false,
         {latest}},
        {"1.5.beta has no number and is too old",
         {{"Success", true}, {"Rows", QJsonArray{"1.5.beta"}}},
         false,
         {latest}},
        {"1.5.04 reads as 4 and is too old",
         {{"Success", true}, {"Rows", QJsonArray{"1.5.04"}}},
         false,
         {latest}},
        {"1.50.0 is not 1.5", {{"Success", true}, {"Rows", QJsonArray{"1.50.0"}}}, true, {}},
        {"no rows counts as old", {{"Success", true}, {"Rows", QJsonArray{}}}, false, {latest}},
        {"two rows carry the bridge's word",
         {{"Success", true}, {"Rows", QJsonArray{"Licence expired.", "x"}}},
         false,
         {"Licence expired."}},
        {"refused check",
         {{"Success", false}, {"Message", "Unknown client."}},
         false,
         {"Unknown client.", latest}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have stored a token. Clearing it lets the check below show that a
        // stopped log-on stores none.
        BridgeCaller::setToken(QString());
        bridge.clearRequests();
        alerts.clear();
        delegate.completed = 0;
        loggedOn = 0;
        versionReply = c.reply;
        logOn(c.authenticates ? 2 : 1);
        EXPECT_EQ(methodsCalled(), c.authenticates ? (QList<QString>{"VersionCheck", "GetToken"})
                                                   : QList<QString>{"VersionCheck"});
        EXPECT_EQ(loggedOn, c.authenticates ? 1 : 0);
        EXPECT_EQ(BridgeCaller::Token(), c.authenticates ? kSessionToken : QString());
        QList<QString> texts;
        for (const Alert& a : alerts)
            texts.append(a.message);
        EXPECT_EQ(texts, c.alertTexts);
    }
}

// After two completions the last request is the authentication. It carries the MD5 and no token,
// while the stored record must not contain that MD5 as readable text.
TEST_F(LogonBridgeTest, authenticationSendsTheStoredMd5NeverTheTypedPassword) {
    logOn(2);
    const QJsonArray parameters = bridge.lastRequest().body["Parameters"].toArray();
    EXPECT_EQ(parameters, (QJsonArray{"admin", independentMd5("s3cret")}));
    EXPECT_FALSE(savedBridge.password().contains(independentMd5("s3cret")))
        << "the MD5 is not stored in the clear";
    EXPECT_EQ(loggedOn, 1);

    // A record saved with the bare MD5 still logs on.
    savedBridge.setPassword(independentMd5("s3cret"));
    // logOn waits for a total, so the count starts again here; loggedOn is left alone, which is
    // why it reaches 2.
    delegate.completed = 0;
    logOn(2);
    EXPECT_EQ(loggedOn, 2);
}

// The version check passes, so two completions are expected. The handler means logged on here: it
// is left out when authentication is refused, whereas a plain InvokeAppSingle calls it for a
// refusal too. The one alert carries the bridge's own message.
TEST_F(LogonBridgeTest, refusedAuthenticationKeepsTheEarlierToken) {
    BridgeCaller::setToken("earlier-token-123456");
    savedBridge.setPassword(BridgePassword::protect("wrong"));
    logOn(2);
    EXPECT_EQ(loggedOn, 0);
    EXPECT_EQ(BridgeCaller::Token(), "earlier-token-123456");
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, "Error");
    EXPECT_EQ(alerts[0].message, "Invalid user name or password.");
}

// The URL is read straight after the call, before the event loop has run, so GetToken has to set
// the address itself and not in a reply. SSL is switched on while the fake bridge speaks plain
// HTTP, so the log-on cannot succeed. The final wait lets the failed request finish before the
// fixture goes.
TEST_F(LogonBridgeTest, addressesMoveToTheNewBridgeEvenWhenItsLogOnFails) {
    versionReply = {{"Success", true}, {"Rows", QJsonArray{"1.5.0"}}};
    savedBridge.setSsl(true);
    savedBridge.setServer("127.0.0.1");
    BridgeCaller::GetToken(savedBridge, &delegate, nullptr);
    EXPECT_EQ(BridgeCaller::UrlBridge(), QString("https://127.0.0.1:%1/api/Bridge").arg(bridge.port()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.completed >= 1; }, 30000));
}

// Every module sends its own fields with the password sealed under the session token and the token last.
TEST_F(LogonBridgeTest, moduleLogOnsSendTheirFieldsWithTheSealedPasswordAndTokenLast) {
    BridgeCaller::setToken(kSessionToken);
    using LogOn = void (*)(const Server&, QObject*, BridgeResponseHandler);
    struct Case {
        const char* name;
        LogOn logOn;
        QString type;
        QJsonArray fieldsBeforeToken; // "<password>" and "<dbpassword>" mark the sealed secrets
    };
    // The order and choice of fields differ by back end: MySQL sends the user before the database
    // field and DB2 after it, and only Windows sends the domain. The S for Oracle and SQL Server
    // follows from winauth being true; the test below gets N from SQL Server when it is not set.
    const std::vector<Case> cases = {
        {"Windows",
         &BridgeCaller::GetWindowsToken,
         "Quorral.Bridge.Windows.Token, Quorral.Bridge.Windows",
         {"host", "joe", "<password>", "CORP"}},
        {"TFS",
         &BridgeCaller::GetTFSToken,
         "Quorral.Bridge.TFS.Connection, Quorral.Bridge.TFS",
         {"host", "joe", "<password>"}},
        {"Visual Studio",
         &BridgeCaller::GetVisualStudioToken,
         "Quorral.Bridge.Windows.Token",
         {"host", "joe", "<password>"}},
        {"MySQL",
         &BridgeCaller::GetMySqlToken,
         "Quorral.Bridge.MySql.Connection, Quorral.Bridge.MySql",
         {"host", 3306, "joe", "utf8", "<password>"}},
        {"PostgreSQL",
         &BridgeCaller::GetPostgreSqlToken,
         "Quorral.Bridge.PostgreSql.Connection, Quorral.Bridge.PostgreSql",
         {"host", 3306, "joe", "<password>"}},
        {"Oracle",
         &BridgeCaller::GetOracleToken,
         "Quorral.Bridge.Oracle.Connection, Quorral.Bridge.Oracle",
         {"host", "joe", "<password>", "S"}},
        {"DB2",
         &BridgeCaller::GetDB2Token,
         "Quorral.Bridge.DB2.Connection, Quorral.Bridge.DB2",
         {"host", 3306, "utf8", "joe", "<password>"}},
        {"SQL Server",
         &BridgeCaller::GetSqlServerToken,
         "Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql",
         {"host", "joe", "<password>", "S"}},
        {"Access",
         &BridgeCaller::GetAccessToken,
         "Quorral.Bridge.Access.Connection, Quorral.Bridge.Access",
         {"host", "joe", "<password>", "<dbpassword>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All the fields used here are filled for every module, so one that sends a field too
        // many, or in the wrong place, fails the comparison.
        Server server;
        server.setServer("host");
        server.setPort(3306);
        server.setUser("joe");
        server.setDomain("CORP");
        server.setWinauth(true);
        // Access keeps its database password in the database field, sealed like the user's.
        server.setDatabase(QString(c.name) == QLatin1String("Access") ? CryptoHelper::encrypt("db-pass")
                                                                      : "utf8");
        server.setPassword(CryptoHelper::encrypt("pa55word"));

        // The bridge opens the sealed passwords with the session token, as the real one does.
        QJsonArray received;
        bridge.setHandler(c.type, "GetToken", [&](const QJsonObject& body) {
            received = body["Parameters"].toArray();
            return QJsonObject{{"Success", true}, {"Rows", QJsonArray{"conn-token"}}};
        });
        int handled = 0;
        const int before = delegate.completed;
        c.logOn(server, &delegate, [&](const BridgeResponsePtr& response) {
            ++handled;
            EXPECT_TRUE(response->singleResponse->Success);
        });
        // Also ends on a completion without the handler, so a failed log-on goes on to the field
        // check instead of using up the 30 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled > 0 || delegate.completed > before; }, 30000));

        expectFieldsThenToken(received, c.fieldsBeforeToken);
    }
}

// Where a back end takes the empty text for "no password", a record without one sends exactly that; the
// others seal the empty text like any password. Unset fields go as they stand, null.
TEST_F(LogonBridgeTest, missingSecretsGoAsTheEmptyTextWhereTheBackEndTakesIt) {
    BridgeCaller::setToken(kSessionToken);
    using LogOn = void (*)(const Server&, QObject*, BridgeResponseHandler);
    const QString accessType = "Quorral.Bridge.Access.Connection, Quorral.Bridge.Access";
    const QString mySqlType = "Quorral.Bridge.MySql.Connection, Quorral.Bridge.MySql";
    const QString sqlServerType = "Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql";
    struct Case {
        const char* name;
        LogOn logOn;
        QString type;
        QString password;         // as stored
        QString databasePassword; // as stored
        QJsonArray fieldsBeforeToken;
    };
    const QString sealedPassword = CryptoHelper::encrypt("pa55word");
    const QString sealedDatabasePassword = CryptoHelper::encrypt("db-pass");
    // Access treats each of its passwords by itself, and null and empty stored texts both go out
    // as a plain empty text. MySQL does the same for a null password, and its unset character set
    // goes out empty instead of null, unlike the user. SQL Server seals the empty text, so the
    // bridge receives something it has to open.
    const std::vector<Case> cases = {
        {"Access without either password",
         &BridgeCaller::GetAccessToken,
         accessType,
         QString(),
         QString(),
         {"host", QJsonValue::Null, "", ""}},
        {"Access without a database password",
         &BridgeCaller::GetAccessToken,
         accessType,
         sealedPassword,
         QString(),
         {"host", QJsonValue::Null, "<password>", ""}},
        {"Access with an empty database password",
         &BridgeCaller::GetAccessToken,
         accessType,
         sealedPassword,
         "",
         {"host", QJsonValue::Null, "<password>", ""}},
        {"Access with only a database password",
         &BridgeCaller::GetAccessToken,
         accessType,
         "",
         sealedDatabasePassword,
         {"host", QJsonValue::Null, "", "<dbpassword>"}},
        {"MySQL without a password or character set",
         &BridgeCaller::GetMySqlToken,
         mySqlType,
         QString(),
         QString(),
         {"host", 3306, QJsonValue::Null, "", ""}},
        {"SQL Server seals the empty text",
         &BridgeCaller::GetSqlServerToken,
         sqlServerType,
         QString(),
         QString(),
         {"host", QJsonValue::Null, "<sealed empty text>", "N"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server server;
        server.setServer("host");
        server.setPort(3306);
        server.setPassword(c.password);
        // One field serves two purposes: Access reads its sealed database password from it, MySQL
        // its character set in plain text.
        server.setDatabase(c.databasePassword);
        QJsonArray received;
        // Registered again on each pass because the lambda refers to that pass's received, which
        // is gone when the pass ends.
        bridge.setHandler(c.type, "GetToken", [&](const QJsonObject& body) {
            received = body["Parameters"].toArray();
            return QJsonObject{{"Success", true}, {"Rows", QJsonArray{"conn-token"}}};
        });
        int handled = 0;
        c.logOn(server, &delegate, [&](const BridgeResponsePtr&) { ++handled; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled > 0; }, 30000));
        expectFieldsThenToken(received, c.fieldsBeforeToken);
    }
}

TEST_F(LogonBridgeTest, moduleLogOnThatCannotSealThePasswordShowsAnErrorAndSendsNothing) {
    struct Case {
        const char* name;
        QString token;
        QString storedPassword;
    };
    // Both failures come before anything is sent: the first token is too short to give a
    // 16-character key, and the second password is not something CryptoHelper can open.
    const std::vector<Case> cases = {
        {"session token shorter than 16 characters", "short-token", CryptoHelper::encrypt("pa55word")},
        {"stored password that cannot be opened", kSessionToken, "not-an-envelope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        bridge.clearRequests();
        BridgeCaller::setToken(c.token);
        Server server;
        server.setServer("host");
        server.setPassword(c.storedPassword);
        int handled = 0;
        BridgeCaller::GetSqlServerToken(server, &delegate, [&](const BridgeResponsePtr&) { ++handled; });
        // Checked without running the event loop, so the alert has to be raised during the call
        // itself.
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0].title, "Error");
        EXPECT_FALSE(alerts[0].message.isEmpty());
        EXPECT_TRUE(bridge.requests().isEmpty());
        EXPECT_EQ(handled, 0);
    }
}

// A stored secret that no longer opens: the back ends that take the empty text for "no password" get
// exactly that; the others are not sent a guess, and the person is told.
TEST_F(LogonBridgeTest, anUnreadableStoredPasswordGoesAsTheEmptyTextOnlyWhereTheBackEndTakesIt) {
    BridgeCaller::setToken(kSessionToken);
    using LogOn = void (*)(const Server&, QObject*, BridgeResponseHandler);
    struct Case {
        const char* name;
        LogOn logOn;
        QString type;
        QString databasePassword;     // as stored
        QJsonArray fieldsBeforeToken; // empty: nothing is sent
    };
    const QString unreadable = "not-an-envelope";
    // MySQL and Access replace an unreadable password by the empty text. Access judges its two
    // separately: with only the password unreadable, the database password is still opened and
    // sealed. SQL Server, Oracle, PostgreSQL and DB2 send nothing, marked by an empty list.
    const std::vector<Case> cases = {
        {"MySQL",
         &BridgeCaller::GetMySqlToken,
         "Quorral.Bridge.MySql.Connection, Quorral.Bridge.MySql",
         "latin1",
         {"host", 3306, "joe", "latin1", ""}},
        {"Access, both passwords unreadable",
         &BridgeCaller::GetAccessToken,
         "Quorral.Bridge.Access.Connection, Quorral.Bridge.Access",
         unreadable,
         {"host", "joe", "", ""}},
        {"Access, only the password unreadable",
         &BridgeCaller::GetAccessToken,
         "Quorral.Bridge.Access.Connection, Quorral.Bridge.Access",
         CryptoHelper::encrypt("db-pass"),
         {"host", "joe", "", "<dbpassword>"}},
        {"SQL Server",
         &BridgeCaller::GetSqlServerToken,
         "Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql",
         "",
         {}},
        {"Oracle",
         &BridgeCaller::GetOracleToken,
         "Quorral.Bridge.Oracle.Connection, Quorral.Bridge.Oracle",
         "",
         {}},
        {"PostgreSQL",
         &BridgeCaller::GetPostgreSqlToken,
         "Quorral.Bridge.PostgreSql.Connection, Quorral.Bridge.PostgreSql",
         "",
         {}},
        {"DB2",
         &BridgeCaller::GetDB2Token,
         "Quorral.Bridge.DB2.Connection, Quorral.Bridge.DB2",
         "SAMPLE",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        bridge.clearRequests();
        Server server;
        server.setServer("host");
        server.setPort(3306);
        server.setUser("joe");
        server.setDatabase(c.databasePassword);
        server.setPassword(unreadable);
        QJsonArray received;
        bridge.setHandler(c.type, "GetToken", [&](const QJsonObject& body) {
            received = body["Parameters"].toArray();
            return QJsonObject{{"Success", true}, {"Rows", QJsonArray{"conn-token"}}};
        });
        int handled = 0;
        c.logOn(server, &delegate, [&](const BridgeResponsePtr&) { ++handled; });

        if (c.fieldsBeforeToken.isEmpty()) {
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_EQ(alerts[0].title, "Error");
            EXPECT_EQ(alerts[0].message,
                      "The saved password cannot be read. Edit the connection and enter its password again.");
            // Gives a request queued by mistake the chance to go out before the list is checked.
            // The pass ends here, as a wait for the handler would only time out.
            QCoreApplication::processEvents();
            EXPECT_TRUE(bridge.requests().isEmpty());
            EXPECT_EQ(handled, 0);
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled > 0; }, 30000));
        EXPECT_TRUE(alerts.isEmpty());
        expectFieldsThenToken(received, c.fieldsBeforeToken);
    }
}

TEST_F(LogonBridgeTest, callsAfterAModuleLogOnCarryTheConnectionToken) {
    BridgeCaller::setToken(kSessionToken);
    bridge.setHandler("Quorral.Bridge.Sql.Connection, Quorral.Bridge.Sql", "GetToken",
                      [](const QJsonObject&) {
                          return QJsonObject{{"Success", true}, {"Rows", QJsonArray{"conn-token"}}};
                      });
    Server server;
    server.setServer("host");
    server.setPassword(CryptoHelper::encrypt("pw"));
    bool done = false;
    BridgeCaller::GetSqlServerToken(server, &delegate, [&](const BridgeResponsePtr& response) {
        // The token has to be set before done, which ends the wait. value(0) gives an empty
        // variant for an empty list, where at(0) would be out of range.
        BridgeCaller::setAppToken(response->singleResponse->Rows.value(0).toString());
        done = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    EXPECT_NE(bridge.lastRequest().body["Parameters"].toArray().first(), kSessionToken) << "no token first";

    const int before = delegate.completed;
    QVariantList parameters{"master"};
    BridgeCaller::InvokeAppSingle("Quorral.Bridge.Sql.Database, Quorral.Bridge.Sql", "GetTables", parameters,
                                  &delegate, nullptr, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.completed > before; }, 30000));
    // The session token is still set, but the connection token takes its place, and only one token
    // goes in front.
    EXPECT_EQ(bridge.lastRequest().body["Parameters"].toArray(), (QJsonArray{"conn-token", "master"}));
}

} // namespace
