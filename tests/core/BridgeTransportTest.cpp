/*
 * Runs the bridge client over loopback against a scripted HTTP server and checks what the
 * delegate, the handler and the alerts receive when a reply is redirected, lost, late, garbled,
 * slow, large or packed. A test points the client at the server, sets a script that turns a
 * request into an answer, makes the call and waits for the delegate to hear its end. Server and
 * client share one thread, so the wait has to keep the event loop running. The client's address
 * and tokens are static state, so the fixture resets them around each test. A second server serves
 * as redirect target and must see no connection.
 */
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgeCallerProtocol.h"
#include "core/bridge/BridgePassword.h"
#include "core/store/Bridge.h"
#include "platform/AlertSink.h"
#include "platform/UserDefaults.h"
#include "support/Packing.h"
#include "support/ScriptedHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <gtest/gtest.h>

// The bridge client against a bridge that misbehaves on the wire. Loading a grid disables the bars, so a
// call that never ended would leave the user nothing but to quit.
namespace {

using Answer = ScriptedHttpServer::Answer;

const QString kTableType = QStringLiteral("Quorral.Bridge.Sql.Table, Quorral.Bridge.Sql");

// Keeps the outcome of a call for the test to read afterwards. Failures can be read only here,
// because the handler passed with the call is not called for them.
class LastResponseDelegate : public QObject, public BridgeCallerProtocol {
public:
    void requestCompleted(const BridgeResponsePtr& response) override {
        ++completed;
        last = response;
    }
    // The waits look for a value above zero, so a test that makes several calls sets this back to
    // 0 before each; otherwise the wait would end at once on the earlier call's count.
    int completed = 0;
    BridgeResponsePtr last;
};

// A body that is not a JSON object gives an empty string here, which matches none of the methods
// the tests redirect.
QString methodOf(const ScriptedHttpServer::Request& request) {
    return QJsonDocument::fromJson(request.body).object().value("Method").toString();
}

// A one-table reply of about size bytes whose last row says how many rows there are.
QByteArray tableReplyOfSize(qsizetype size, int* rowCount) {
    // The text stops inside the open Rows array, so that rows can be appended one by one. Page 1
    // of 1 marks the reply as the whole table.
    QByteArray text =
        R"({"Success":true,"Tables":[{"Name":"Rows","CurrentPage":1,"TotalPages":1,"Columns":[{"Name":"c","Header":"C","Order":0}],"Rows":[)";
    int rows = 0;
    // The size is tested before a row is added, so the text ends up at or past size by less than
    // one row, plus the closing brackets.
    while (text.size() < size) {
        // The comma goes before every row but the first. Row 0 comes out as
        // {"Order":0,"Columns":[{"Column":0,"Value":"row 0"}]}.
        text += (rows ? ",{\"Order\":" : "{\"Order\":") + QByteArray::number(rows) +
                R"(,"Columns":[{"Column":0,"Value":"row )" + QByteArray::number(rows) + R"("}]})";
        ++rows;
    }
    *rowCount = rows;
    // Closes the row list, the table, the table list and the reply, in that order.
    return text + "]}]}";
}

class BridgeTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        BridgeCaller::resetForTesting();
        ASSERT_TRUE(bridge.start());
        ASSERT_TRUE(elsewhere.start());
        previousPresenter = AlertSink::setPresenter(
            [this](const QString&, const QString& message, const QStringList&) { alerts.append(message); });
    }
    void TearDown() override {
        // The presenter set in SetUp holds this fixture's address, so the former one must be back
        // before the fixture is destroyed.
        AlertSink::setPresenter(previousPresenter);
        BridgeCaller::resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    // Stands in for a log-on: address and token are set directly, so a test can make its call at
    // once. The timeout is in seconds and may be a fraction; the error texts quote it, as in "0.3
    // seconds".
    void pointAtBridge(double timeout) {
        BridgeCaller::setBridgeUrl(BridgeAddress{false, "127.0.0.1", bridge.port(), timeout});
        BridgeCaller::setToken("SESSION");
    }

    // A table call as a grid makes it; waits until the delegate has heard the end of it.
    void loadTable() {
        QVariantList parameters;
        BridgeCaller::InvokeAppMatrix(kTableType, "GetRows", {{"PageSize", -1}}, parameters, &delegate,
                                      [this](const BridgeResponsePtr& response) { handled = response; }, {});
        // Waits on the delegate and not on handled, which stays null when a call fails. The
        // minute's limit turns a call that never ends into a failed test instead of a hung one.
        ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.completed > 0; }, 60000)) << "the call never ended";
    }

    // Empty both when no call has ended and when the last one ended without an error, so comparing
    // it with an expected text fails in either case.
    QString errorText() const {
        return delegate.last && delegate.last->error ? delegate.last->error->description : QString();
    }

    // Built on demand because the address of the second server is known only once it has started.
    QString redirectMessage() const {
        return QStringLiteral("The bridge answered with a redirect to %1; calls go only to the bridge's own "
                              "address.")
            .arg(elsewhere.url().toString());
    }

    ScriptedHttpServer bridge;
    // The redirects point here. Its counts of connections and bytes stay at 0 as long as the
    // client does not follow them.
    ScriptedHttpServer elsewhere;
    LastResponseDelegate delegate;
    // Set only by the handler passed with a call, so null after the call means the handler did not
    // run. Tests that make several calls reset it in between.
    BridgeResponsePtr handled;
    QStringList alerts;
    AlertSink::Presenter previousPresenter;
};

// The log-on carries the user and the stored password digest, itself the credential: a redirect must
// not carry them anywhere, whichever step of the log-on it answers.
TEST_F(BridgeTransportTest, aRedirectedLogOnSendsNothingElsewhereAndSaysWhereItPointed) {
    struct Case {
        const char* name;
        QString redirectedMethod;
        int status;
    };
    // A client that followed a 307 would send the same body again, digest included. A 302 is
    // commonly followed with a GET without the body, which the connection count would still catch.
    const Case cases[] = {
        {"version check, 307", "VersionCheck", 307},
        {"authentication, 307", "GetToken", 307},
        {"authentication, 302", "GetToken", 302},
    };
    Bridge saved;
    saved.setServer("127.0.0.1");
    saved.setPort(bridge.port());
    saved.setTimeout(10);
    saved.setUserid("admin");
    saved.setPassword(BridgePassword::protect("s3cret"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the case before left in the client, so that the check for an empty token
        // speaks for this case alone.
        BridgeCaller::resetForTesting();
        // New for each case: an error kept from the case before would end the wait below at once.
        LastResponseDelegate logOnDelegate;
        // Steps other than the redirected one succeed. With GetToken redirected, the version check
        // is answered with 1.6.0 and the log-on goes on to the step under test.
        bridge.setScript([&](const ScriptedHttpServer::Request& request) {
            if (methodOf(request) == c.redirectedMethod)
                return Answer::redirect(c.status, elsewhere.url().toEncoded());
            return Answer::json(R"({"Success":true,"Rows":["1.6.0"]})");
        });
        int loggedOn = 0;

        BridgeCaller::GetToken(saved, &logOnDelegate, [&](const BridgeResponsePtr&) { ++loggedOn; });
        // A log-on takes more than one request, so the wait is for a response that carries an
        // error, not for the first completion.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return logOnDelegate.last && logOnDelegate.last->error.has_value(); }, 60000));

        EXPECT_EQ(logOnDelegate.last->error->description, redirectMessage());
        // The redirected step is the last request the bridge saw, so the log-on stopped there.
        EXPECT_EQ(methodOf(bridge.requests().last()), c.redirectedMethod);
        EXPECT_EQ(elsewhere.connections(), 0);
        EXPECT_EQ(elsewhere.bytesReceived(), 0);
        EXPECT_TRUE(BridgeCaller::Token().isEmpty());
        EXPECT_EQ(loggedOn, 0);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" | ").toStdString();
    }
}

// A 307 asks for the same method and body at the new address, so following it would hand over the
// connection token, which travels in the body.
TEST_F(BridgeTransportTest, aRedirectedCallKeepsTheConnectionTokenAtTheBridge) {
    pointAtBridge(10);
    BridgeCaller::setAppToken("CONNECTION");
    bridge.setScript([&](const auto&) { return Answer::redirect(307, elsewhere.url().toEncoded()); });

    loadTable();

    EXPECT_EQ(errorText(), redirectMessage());
    // Shows that the request did carry the token; without this the zero counts below would prove
    // little.
    EXPECT_TRUE(bridge.requests().last().body.contains("CONNECTION"));
    EXPECT_EQ(elsewhere.connections(), 0);
    EXPECT_EQ(elsewhere.bytesReceived(), 0);
    EXPECT_FALSE(handled);
}

// A call whose connection ends once the bridge has read it reaches the bridge once, and the user is told
// that the bridge may have carried it out; the handler, which would take it for done, is not called.
TEST_F(BridgeTransportTest, aCallWhoseAnswerIsLostReachesTheBridgeOnceAndSaysItMayHaveRun) {
    pointAtBridge(10);
    const QString told = QStringLiteral(
        "The connection to the bridge closed after the call was sent, before its whole answer came: the "
        "bridge may have carried the call out. Check before trying it again.");
    // Close ends the connection in an orderly way and Reset aborts it. Sockets report the two
    // differently, yet the user must read the same words, for both kinds of call.
    for (const Answer::HangUp how : {Answer::HangUp::Close, Answer::HangUp::Reset}) {
        for (const bool table : {true, false}) {
            SCOPED_TRACE(testing::Message() << (table ? "table call, " : "single call, ")
                                            << (how == Answer::HangUp::Close ? "closed" : "reset"));
            // The server's list of requests grows over all four combinations, so each is measured
            // against its own start. A rise of two would mean the client had sent the INSERT again
            // by itself.
            const qsizetype before = bridge.requests().size();
            delegate.completed = 0;
            handled.reset();
            bridge.setScript([&](const auto&) { return Answer::hangingUp(how); });

            if (table) {
                loadTable();
            } else {
                QVariantList parameters{QStringLiteral("INSERT INTO Orders (Id) VALUES (4242);")};
                BridgeCaller::InvokeAppSingle(
                    kTableType, "ExecuteNonQuery", parameters, &delegate,
                    [this](const BridgeResponsePtr& response) { handled = response; }, {});
                ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.completed > 0; }, 60000));
            }

            EXPECT_EQ(errorText(), told);
            EXPECT_EQ(bridge.requests().size(), before + 1);
            EXPECT_FALSE(handled);
            EXPECT_TRUE(alerts.isEmpty());
        }
    }
}

// Whatever ended a call after it went out, before its answer was read and understood, the user is told its
// reason and that the bridge may have carried the call out, so that a retry is not made blind; the handler,
// which would take it for done, is not called. The bridge's own word in a status says no such thing.
TEST_F(BridgeTransportTest, aFailureAfterTheCallWentOutSaysTheBridgeMayHaveRunIt) {
    // The late answer is held back for 5 seconds, far beyond this limit of 0.3, while the other
    // answers are sent without delay.
    pointAtBridge(0.3);
    const QString mayHaveRun = QStringLiteral(
        " The call had gone out, so the bridge may have carried the call out. Check before trying it again.");
    const QByteArray inserted = R"({"Success":true,"Message":"1 row affected.","Rows":[]})";
    Answer late = Answer::json(inserted);
    late.delayMs = 5000;
    // The body is framed by hand as chunked, with "zz" where a hexadecimal chunk size belongs. The
    // length header is left out because chunked framing takes its place.
    Answer garbled = Answer::json("zz\r\n" + inserted + "\r\n0\r\n\r\n");
    garbled.contentLength = false;
    garbled.headers.emplaceBack("Transfer-Encoding", "chunked");
    Answer failed = Answer::json(inserted);
    failed.status = 500;
    Answer refused = Answer::json(inserted);
    refused.status = 403;
    struct Case {
        const char* name;
        bool table;
        Answer answer;
        QString told; // a start; the words that it may have run follow when expected
        bool mayHaveRun;
    };
    // Both kinds of call get the late and the garbled answer, since they word a garbled reply
    // differently. In the reply of the wrong shape the JSON is valid, but Rows is a string instead
    // of a list.
    const Case cases[] = {
        {"single call answered late", false, late, "The server did not answer within 0.3 seconds.", true},
        {"table call answered late", true, late, "The server did not answer within 0.3 seconds.", true},
        {"single call with a garbled chunk size", false, garbled, "The server's reply is not valid JSON",
         true},
        {"table call with a garbled chunk size", true, garbled, "The server's reply could not be read", true},
        {"single reply of the wrong shape", false, Answer::json(R"({"Success":true,"Rows":"x"})"),
         "The bridge's reply could not be read", true},
        {"a server error", false, failed, "The server answered with HTTP status 500.", true},
        {"a refusal", false, refused, "The server answered with HTTP status 403.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delegate.completed = 0;
        // Without this, errorText could return the error of the case before.
        delegate.last.reset();
        handled.reset();
        bridge.setScript([&](const auto&) { return c.answer; });
        if (c.table) {
            loadTable();
        } else {
            QVariantList parameters{QStringLiteral("INSERT INTO Orders (Id) VALUES (4242);")};
            BridgeCaller::InvokeAppSingle(kTableType, "ExecuteNonQuery", parameters, &delegate,
                                          [this](const BridgeResponsePtr& response) { handled = response; },
                                          {});
            ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.completed > 0; }, 60000));
        }
        EXPECT_TRUE(errorText().startsWith(c.told)) << errorText().toStdString();
        // Compared with the flag rather than just expected, so the 403 case also fails if the
        // warning does appear.
        EXPECT_EQ(errorText().endsWith(mayHaveRun), c.mayHaveRun) << errorText().toStdString();
        EXPECT_FALSE(handled);
    }
}

// A byte every 50 ms is 20 bytes a second, far below 2048, yet the gaps are short enough that a
// limit on silence alone would not fire in 0.5 seconds. All 4000 bytes would take 200 seconds,
// longer than loadTable waits.
TEST_F(BridgeTransportTest, aTricklingTableReplyEndsWithTheMinimumRateMessage) {
    pointAtBridge(0.5);
    int rows = 0;
    // A byte every 50 ms: the whole reply would take minutes.
    Answer trickle = Answer::json(tableReplyOfSize(4000, &rows));
    trickle.trickleMs = 50;
    bridge.setScript([&](const auto&) { return trickle; });

    loadTable();

    EXPECT_EQ(
        errorText(),
        "The transfer with the server ran slower than 2048 bytes a second for 0.5 seconds, so it was "
        "ended. The call had gone out, so the bridge may have carried the call out. Check before trying "
        "it again.");
    EXPECT_FALSE(handled);
    EXPECT_TRUE(alerts.isEmpty());
}

// The counterpart of the trickling reply: with the same 0.5 seconds, a reply of 8 MiB must pass,
// so the limit may not punish size.
TEST_F(BridgeTransportTest, aLargeTableReplyAtLoopbackSpeedIsReadWholeUnderTheSameTimeOut) {
    pointAtBridge(0.5);
    int rows = 0;
    // Made before the call: the server shares the client's thread.
    const Answer large = Answer::json(tableReplyOfSize(8 * 1024 * 1024, &rows));
    bridge.setScript([&](const auto&) { return large; });

    loadTable();

    // Stops the test here on failure, since the next lines read through handled.
    ASSERT_TRUE(handled) << errorText().toStdString();
    const ResponseTable& table = *handled->matrixResponse->Tables.at(0);
    // Each row's text carries its own number, so the count and the last value together show that
    // nothing was cut off: three rows would end with "row 2".
    ASSERT_EQ(table.Rows.size(), rows);
    EXPECT_EQ(table.Rows.last()->GetColumnValue("c", table.Columns).toString(),
              QString("row %1").arg(rows - 1));
}

TEST_F(BridgeTransportTest, aPackedTableReplyIsReadAndABadlyPackedOneSaysWhy) {
    pointAtBridge(10);
    int rows = 0;
    const QByteArray reply = tableReplyOfSize(64 * 1024, &rows);

    bridge.setScript([&](const auto&) { return Answer::json(Packing::pack(reply), "gzip"); });
    loadTable();
    ASSERT_TRUE(handled) << errorText().toStdString();
    EXPECT_EQ(handled->matrixResponse->Tables.at(0)->Rows.size(), rows);

    // The second call uses the same delegate and handler, so the first call's success must be
    // cleared before it.
    delegate.completed = 0;
    handled.reset();
    // Plain JSON labelled as gzip. It lacks the gzip header, and the reason in the expected text
    // is zlib's own wording.
    bridge.setScript([&](const auto&) { return Answer::json(reply, "gzip"); });
    loadTable();
    EXPECT_EQ(errorText(),
              "The server's reply could not be decompressed: incorrect header check. The call had "
              "gone out, so the bridge may have carried the call out. Check before trying it again.");
    EXPECT_FALSE(handled);
}

} // namespace
