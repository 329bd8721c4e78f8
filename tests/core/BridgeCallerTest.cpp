/*
 * Runs BridgeCaller's calls against a FakeBridge on the loopback address and checks both ends: the
 * request that arrives and the response, error or alert that comes back. BridgeCaller keeps its
 * address and tokens in static state, so the fixture resets it around each test and sets an
 * address and a session token before the test body. Replies are delivered through the event loop:
 * a test makes its call, waits with QTest::qWaitFor until a delegate or handler has counted it,
 * and only then reads the results. The network-failure and certificate tests start bridges of
 * their own and move the static address to them.
 */
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgeCallerProtocol.h"
#include "core/bridge/BridgeEndpoints.h"
#include "core/store/Server.h"
#include "platform/AlertSink.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "support/FakeBridge.h"
#include "support/SelfSignedCertificate.h"

#include <QJsonArray>
#include <QPointF>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kType = QStringLiteral("Quorral.Bridge.Sql.Table, Quorral.Bridge.Sql");

// Counts the callbacks and keeps the latest response. It has to be a QObject because the Invoke
// calls take the delegate as a QObject pointer. The counters are plain ints that the waiting tests
// read on the main thread, so they rely on the callbacks arriving there too.
class RecordingDelegate : public QObject, public BridgeCallerProtocol {
public:
    void requestStarted(const BridgeRequestPtr&) override { ++started; }
    void requestCompleted(const BridgeResponsePtr& response) override {
        ++completed;
        completedOnMain = Dispatch::isMainThread();
        last = response;
    }
    int started = 0;
    int completed = 0;
    bool completedOnMain = false;
    BridgeResponsePtr last;
};

struct Alert {
    QString title;
    QString message;
    QStringList buttons;
};

// A cell belongs to the column whose Order equals the cell's Column value, not to the column at
// its own position. Here Order 3 is the column called name, so its cell is orders, and Order 1 is
// rows, so its cell is 42; no column has Order 99.
QJsonObject tableReply() {
    // Cells are deliberately out of column order, and one names a column that does not exist.
    return QJsonObject{
        {"Success", true},
        {"Id", "R1"},
        {"Tables",
         QJsonArray{
             QJsonObject{
                 {"Name", "Tables"},
                 {"CurrentPage", 1},
                 {"TotalPages", 5},
                 {"Columns", QJsonArray{QJsonObject{{"Name", "name"}, {"Header", "Name"}, {"Order", 3}},
                                        QJsonObject{{"Name", "rows"}, {"Header", "Rows"}, {"Order", 1}}}},
                 {"Rows", QJsonArray{QJsonObject{
                              {"Order", 0},
                              {"Columns", QJsonArray{QJsonObject{{"Column", 3}, {"Value", "orders"}},
                                                     QJsonObject{{"Column", 1}, {"Value", 42}},
                                                     QJsonObject{{"Column", 99}, {"Value", "ghost"}}}}}}}},
             QJsonObject{{"Name", "Views"},
                         {"CurrentPage", 1},
                         {"TotalPages", 1},
                         {"Columns", QJsonArray{}},
                         {"Rows", QJsonArray{}}}}}};
}

class BridgeCallerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        BridgeCaller::resetForTesting();
        ASSERT_TRUE(bridge.start());
        pointAt(bridge, 10);
        BridgeCaller::setToken("SESSION");
        // Alerts are caught in a list instead of being shown. The lambda captures the fixture, so
        // TearDown has to put the previous presenter back before the fixture is destroyed.
        previousPresenter = AlertSink::setPresenter(
            [this](const QString& title, const QString& message, const QStringList& buttons) {
                alerts.append({title, message, buttons});
            });
    }
    void TearDown() override {
        AlertSink::setPresenter(previousPresenter);
        BridgeCaller::resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    static void pointAt(const FakeBridge& target, double timeout) {
        BridgeCaller::setBridgeUrl(BridgeAddress{target.isTls(), "127.0.0.1", target.port(), timeout});
    }

    // Records the handler's calls; the handler must run on the main thread.
    BridgeResponseHandler recordingHandler() {
        // The three handled fields belong to the fixture and are shared by the handlers made here,
        // so a loop that expects a count sets handled back to 0 before its next call.
        return [this](const BridgeResponsePtr& response) {
            ++handled;
            handledOnMain = Dispatch::isMainThread();
            handledResponse = response;
        };
    }

    // Runs the event loop until the fixture's delegate has seen count completions in total, for at
    // most 30 seconds. The count is not per call, so a loop asks for before + 1. Callers read
    // handled straight afterwards, so they rely on the handler having run by the time the
    // completion is seen.
    bool waitForCompletion(int count = 1) {
        return QTest::qWaitFor([&] { return delegate.completed >= count; }, 30000);
    }

    FakeBridge bridge;
    RecordingDelegate delegate;
    QList<Alert> alerts;
    AlertSink::Presenter previousPresenter;
    int handled = 0;
    bool handledOnMain = false;
    BridgeResponsePtr handledResponse;
};

// Each operation puts its own token first (or none) and posts to its own endpoint.
TEST_F(BridgeCallerTest, postsExactBodiesWithTheRightTokenFirst) {
    struct Case {
        const char* name;
        QString appToken;
        std::function<void(QVariantList&, QObject*)> call;
        QString path;
        QJsonObject expectedBody;
    };
    const QJsonArray params{"a", 7};
    auto single = [](const QJsonArray& parameters) {
        return QJsonObject{{"Type", kType}, {"Method", "GetRows"}, {"Parameters", parameters}};
    };
    // A matrix body has two keys more than a single one: PageSize, which comes from the options
    // map, and Tables, which these calls send as an empty list.
    auto matrix = [](const QJsonArray& parameters) {
        return QJsonObject{{"PageSize", -1},
                           {"Type", kType},
                           {"Method", "GetRows"},
                           {"Parameters", parameters},
                           {"Tables", QJsonArray{}}};
    };
    const QVariantMap allRows{{"PageSize", -1}};
    // Which token goes first: the App calls take the connection token, and fall back to the
    // session token while none is set. A call with a token argument uses that one, but a null
    // argument gives the session token even though CONN is set. The overload without a token
    // argument adds nothing, so the list stays a, 7.
    const std::vector<Case> cases = {
        {"app single, session token",
         {},
         [](QVariantList& p, QObject* d) {
             BridgeCaller::InvokeAppSingle(kType, "GetRows", p, d, nullptr, {});
         },
         "/api/Bridge",
         single({"SESSION", "a", 7})},
        {"app single, connection token", "CONN",
         [](QVariantList& p, QObject* d) {
             BridgeCaller::InvokeAppSingle(kType, "GetRows", p, d, nullptr, {});
         },
         "/api/Bridge", single({"CONN", "a", 7})},
        {"single with given token", "CONN",
         [](QVariantList& p, QObject* d) {
             BridgeCaller::InvokeSingle("GIVEN", kType, "GetRows", p, d, nullptr, {}, false);
         },
         "/api/Bridge", single({"GIVEN", "a", 7})},
        {"single with nil token", "CONN",
         [](QVariantList& p, QObject* d) {
             BridgeCaller::InvokeSingle(QString(), kType, "GetRows", p, d, nullptr, {}, false);
         },
         "/api/Bridge", single({"SESSION", "a", 7})},
        {"single without token", "CONN",
         [](QVariantList& p, QObject* d) {
             BridgeCaller::InvokeSingle(kType, "GetRows", p, d, nullptr, {}, false);
         },
         "/api/Bridge", single({"a", 7})},
        {"app matrix, connection token", "CONN",
         [&](QVariantList& p, QObject* d) {
             BridgeCaller::InvokeAppMatrix(kType, "GetRows", allRows, p, d, nullptr, {});
         },
         "/api/BridgeMatrix", matrix({"CONN", "a", 7})},
        {"matrix with nil token", "CONN",
         [&](QVariantList& p, QObject* d) {
             BridgeCaller::InvokeMatrix(QString(), kType, "GetRows", allRows, p, d, nullptr, {}, false);
         },
         "/api/BridgeMatrix", matrix({"SESSION", "a", 7})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BridgeCaller::setAppToken(c.appToken);
        bridge.clearRequests();
        const int before = delegate.completed;
        QVariantList parameters{"a", 7};
        c.call(parameters, &delegate);
        ASSERT_TRUE(waitForCompletion(before + 1));
        ASSERT_EQ(bridge.requests().size(), 1);
        EXPECT_EQ(bridge.lastRequest().path, c.path);
        EXPECT_EQ(bridge.lastRequest().body, c.expectedBody);
        EXPECT_EQ(QJsonArray::fromVariantList(parameters), c.expectedBody["Parameters"].toArray())
            << "the caller's array is changed in place";
    }
}

// The first call turns x into SESSION, x, and the second puts its token in front of that, giving
// SESSION, SESSION, x. A caller that wants one token in each request has to build a new list for
// each call.
TEST_F(BridgeCallerTest, reusingTheParameterArraySendsTwoTokens) {
    QVariantList parameters{"x"};
    BridgeCaller::InvokeAppSingle(kType, "M", parameters, &delegate, nullptr, {});
    BridgeCaller::InvokeAppSingle(kType, "M", parameters, &delegate, nullptr, {});
    ASSERT_TRUE(waitForCompletion(2));
    // Each call has a connection of its own: which of the two arrives first is not promised.
    QList<QJsonArray> sent;
    for (const FakeBridge::Request& request : bridge.requests())
        sent.append(request.body["Parameters"].toArray());
    EXPECT_TRUE(sent.contains(QJsonArray{"SESSION", "x"}));
    EXPECT_TRUE(sent.contains(QJsonArray{"SESSION", "SESSION", "x"}));
    EXPECT_EQ(sent.size(), 2);
}

TEST_F(BridgeCallerTest, tableReplyBecomesTablesColumnsRowsAndCells) {
    bridge.addReply(kType, "GetRows", tableReply());
    QVariantList parameters;
    BridgeCaller::InvokeAppMatrix(kType, "GetRows", {{"PageSize", 10}}, parameters, &delegate,
                                  recordingHandler(), QVariant("my tag"));
    ASSERT_TRUE(waitForCompletion());
    ASSERT_EQ(handled, 1);
    EXPECT_TRUE(handledOnMain);
    EXPECT_TRUE(delegate.completedOnMain);
    EXPECT_EQ(delegate.started, 1);
    ASSERT_TRUE(handledResponse->matrixResponse);
    EXPECT_FALSE(handledResponse->singleResponse);
    EXPECT_FALSE(handledResponse->error);
    // The tag is not in the reply: it comes back on the request attached to the response, so one
    // handler can tell which of several calls it is being given.
    EXPECT_EQ(handledResponse->bridgeRequest->tag.toString(), "my tag");
    const MatrixResponse& reply = *handledResponse->matrixResponse;
    EXPECT_TRUE(reply.Success);
    EXPECT_EQ(reply.Id, "R1");
    ASSERT_EQ(reply.Tables.size(), 2);
    const ResponseTable& table = *reply.Tables[0];
    EXPECT_EQ(table.Name, "Tables");
    EXPECT_EQ(table.TotalPages, 5u);
    ASSERT_EQ(table.Columns.size(), 2);
    ASSERT_EQ(table.Rows.size(), 1);
    const ResponseRow& row = *table.Rows[0];
    EXPECT_EQ(row.GetColumnValue("name", table.Columns).toString(), "orders");
    EXPECT_EQ(row.GetColumnValue("rows", table.Columns).toInt(), 42);
    // The cell of a column that does not exist is kept but never read.
    EXPECT_EQ(row.ToDictionary(table.Columns).size(), 2);
    EXPECT_TRUE(alerts.isEmpty());
}

// In a single reply Rows is a flat list of values rather than row objects, and strings and numbers
// come through unconverted. The 3 compares equal whichever numeric type the JSON parser chose,
// because QVariant compares numbers by value.
TEST_F(BridgeCallerTest, singleReplyKeepsRowsAsSent) {
    bridge.addReply(kType, "GetToken", QJsonObject{{"Success", true}, {"Rows", QJsonArray{"tok-1", 3}}});
    QVariantList parameters;
    BridgeCaller::InvokeAppSingle(kType, "GetToken", parameters, &delegate, recordingHandler(), {});
    ASSERT_TRUE(waitForCompletion());
    ASSERT_TRUE(handledResponse && handledResponse->singleResponse);
    EXPECT_EQ(handledResponse->singleResponse->Rows, (QVariantList{"tok-1", 3}));
}

// A refusal with a message shows exactly one error alert and still reaches the handler; without a
// message it shows none.
TEST_F(BridgeCallerTest, refusedReplyAlertsOnceAndStillReachesTheHandler) {
    struct Case {
        const char* name;
        QJsonObject reply;
        int alerts;
    };
    const std::vector<Case> cases = {
        {"with message", QJsonObject{{"Success", false}, {"Message", "Login failed for user 'sa'."}}, 1},
        {"without message", QJsonObject{{"Success", false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        handled = 0;
        bridge.addReply(kType, "Run", c.reply);
        const int before = delegate.completed;
        QVariantList parameters;
        BridgeCaller::InvokeAppSingle(kType, "Run", parameters, &delegate, recordingHandler(), {});
        ASSERT_TRUE(waitForCompletion(before + 1));
        // A reply with Success false is still an answer, so the handler gets it. Calls that end
        // without a usable reply set an error instead and leave the handler out, as
        // badInputFromTheNetworkReachesOnlyTheDelegate checks.
        EXPECT_EQ(handled, 1);
        ASSERT_EQ(alerts.size(), c.alerts);
        if (c.alerts) {
            EXPECT_EQ(alerts[0].title, "Error");
            EXPECT_EQ(alerts[0].message, "Login failed for user 'sa'.");
            EXPECT_EQ(alerts[0].buttons, QStringList{"OK"});
        }
    }
}

// Whatever the network does, the call ends once, at the delegate only, with a clear message.
TEST_F(BridgeCallerTest, badInputFromTheNetworkReachesOnlyTheDelegate) {
    struct Case {
        const char* name;
        FakeBridge::Behaviour behaviour;
        QJsonObject reply;
        double timeout;
    };
    auto with = [](auto change) {
        FakeBridge::Behaviour b;
        change(b);
        return b;
    };
    // In the time-out row the bridge waits 5 seconds and the call gives up after 0.3. The rows
    // that change the behaviour register a well-formed reply, so the fault is what fails them. The
    // last two behave normally and send valid JSON of the wrong shape: a string where Tables
    // should be a list, and the number 7 as a row.
    const std::vector<Case> cases = {
        {"time-out", with([](auto& b) { b.delaySeconds = 5; }), tableReply(), 0.3},
        {"HTTP 500", with([](auto& b) { b.httpStatus = 500; }), tableReply(), 10},
        {"HTML content", with([](auto& b) { b.contentType = "text/html"; }), tableReply(), 10},
        {"truncated JSON", with([](auto& b) { b.body = FakeBridge::BodyKind::TruncatedJson; }), tableReply(),
         10},
        {"malformed JSON", with([](auto& b) { b.body = FakeBridge::BodyKind::BrokenJson; }), tableReply(),
         10},
        {"closed connection", with([](auto& b) { b.body = FakeBridge::BodyKind::CloseConnection; }),
         tableReply(), 10},
        {"JSON that is not an object", with([](auto& b) {
             b.body = FakeBridge::BodyKind::Raw;
             b.rawBody = "[1,2,3]";
         }),
         tableReply(), 10},
        {"tables that are not a list", {}, QJsonObject{{"Success", true}, {"Tables", "none"}}, 10},
        {"a row that is not an object",
         {},
         QJsonObject{{"Success", true},
                     {"Tables", QJsonArray{QJsonObject{{"Columns", QJsonArray{}}, {"Rows", QJsonArray{7}}}}}},
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBridge misbehaving;
        ASSERT_TRUE(misbehaving.start());
        misbehaving.setBehaviour(c.behaviour);
        misbehaving.addReply(kType, "GetRows", c.reply);
        pointAt(misbehaving, c.timeout);
        RecordingDelegate local;
        handled = 0;
        QVariantList parameters;
        BridgeCaller::InvokeAppMatrix(kType, "GetRows", {}, parameters, &local, recordingHandler(), {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return local.completed > 0; }, 30000));
        EXPECT_EQ(local.started, 1);
        EXPECT_EQ(local.completed, 1);
        ASSERT_TRUE(local.last && local.last->error);
        EXPECT_FALSE(local.last->error->description.isEmpty());
        EXPECT_FALSE(local.last->matrixResponse);
        EXPECT_EQ(handled, 0);
        EXPECT_TRUE(alerts.isEmpty());
    }
}

// Looks for truncation or size limits in reading a reply: the body is over 50 * 1024 * 1024 =
// 52,428,800 bytes, which at roughly 430 bytes a row means more than 100,000 rows of ten cells.
// Each cell's text contains its own row and column number, so the last cell can be told from the
// others.
TEST_F(BridgeCallerTest, fiftyMegabyteTableReplyIsReadWhole) {
    // Built as text: a QJsonDocument of this size would dominate the test's time.
    QByteArray body =
        R"({"Success":true,"Id":"big","Tables":[{"Name":"Rows","CurrentPage":1,"TotalPages":1,"Columns":[)";
    // Each arg call fills the lowest-numbered marker left: the first puts a comma, or nothing for
    // column 0, into %1, and the second puts the column number into all three places marked %2.
    for (int c = 0; c < 10; ++c)
        body +=
            QStringLiteral(R"(%1{"Name":"c%2","Header":"C%2","Order":%2})").arg(c ? "," : "").arg(c).toUtf8();
    body += R"(],"Rows":[)";
    int rows = 0;
    // The size is tested only between rows, so the body ends with a complete row, somewhat past
    // the limit, and the row count has to be kept for the checks below.
    while (body.size() < 50 * 1024 * 1024) {
        body += (rows ? ",{\"Order\":" : "{\"Order\":") + QByteArray::number(rows) + ",\"Columns\":[";
        for (int c = 0; c < 10; ++c)
            body += (c ? ",{\"Column\":" : "{\"Column\":") + QByteArray::number(c) + ",\"Value\":\"row " +
                    QByteArray::number(rows) + " cell " + QByteArray::number(c) + "\"}";
        body += "]}";
        ++rows;
    }
    body += "]}]}";
    FakeBridge::Behaviour raw;
    raw.body = FakeBridge::BodyKind::Raw;
    raw.rawBody = body;
    bridge.setBehaviour(raw);

    QVariantList parameters;
    BridgeCaller::InvokeAppMatrix(kType, "GetRows", {{"PageSize", -1}}, parameters, &delegate,
                                  recordingHandler(), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return delegate.completed > 0; }, 120000));
    ASSERT_EQ(handled, 1);
    const ResponseTable& table = *handledResponse->matrixResponse->Tables.at(0);
    ASSERT_EQ(table.Rows.size(), rows);
    // Rows are numbered from 0, so the last one is rows - 1. Its tenth cell is the last one
    // written to the body, which shows that the end of the reply was read as well as its
    // beginning.
    EXPECT_EQ(table.Rows.last()->GetColumnValue("c9", table.Columns).toString(),
              QString("row %1 cell 9").arg(rows - 1));
}

TEST_F(BridgeCallerTest, refusedConnectionReachesTheDelegate) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Listening and closing again yields a port number where nothing is listening. The number has
    // to be read before close, as serverPort returns 0 for a server that is not listening.
    const quint16 port = closed.serverPort();
    closed.close();
    BridgeCaller::setBridgeUrl(BridgeAddress{false, "127.0.0.1", port, 10});
    QVariantList parameters;
    BridgeCaller::InvokeAppSingle(kType, "M", parameters, &delegate, recordingHandler(), {});
    ASSERT_TRUE(waitForCompletion());
    ASSERT_TRUE(delegate.last->error);
    EXPECT_TRUE(delegate.last->error->description.contains("refused"))
        << delegate.last->error->description.toStdString();
    EXPECT_EQ(handled, 0);
}

// Calls that cannot be sent still complete, as failures, and nothing reaches the bridge.
TEST_F(BridgeCallerTest, callsThatCannotBeSentFailClearly) {
    struct Case {
        const char* name;
        std::function<void(QVariantList&)> prepare;
        QString expected;
    };
    // The no-session row changes BridgeCaller's static token rather than the list, and the loop
    // does not put it back, so a new row belongs before it. With no connection token set either,
    // there is no token to send first.
    const std::vector<Case> cases = {
        {"parameter with no JSON form", [](QVariantList& p) { p.append(QVariant(QPointF(1, 2))); },
         "could not be sent"},
        {"no session", [](QVariantList&) { BridgeCaller::setToken(QString()); }, "Not logged on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDelegate local;
        QVariantList parameters;
        c.prepare(parameters);
        BridgeCaller::InvokeAppSingle(kType, "M", parameters, &local, recordingHandler(), {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return local.completed > 0; }, 30000));
        // The start is reported even though nothing is sent, so a delegate that shows progress on
        // the start also gets the completion that ends it.
        EXPECT_EQ(local.started, 1);
        ASSERT_TRUE(local.last->error);
        EXPECT_TRUE(local.last->error->description.contains(c.expected))
            << local.last->error->description.toStdString();
        EXPECT_TRUE(bridge.requests().isEmpty());
        EXPECT_EQ(handled, 0);
    }
}

TEST_F(BridgeCallerTest, tableParameterGoesAsAnObjectInBothKindsOfCall) {
    auto table = std::make_shared<ResponseTable>();
    ResponseColumn column;
    column.Name = "id";
    column.Order = 0;
    table->Columns.append(column);
    QVariantList singleParameters{QVariant::fromValue(table)};
    BridgeCaller::InvokeAppSingle(kType, "Alter", singleParameters, &delegate, nullptr, {});
    ASSERT_TRUE(waitForCompletion(1));
    // Index 1, because the session token has taken index 0. The table was passed as a shared
    // pointer inside a QVariant and has to arrive as a JSON object with its fields.
    EXPECT_TRUE(bridge.lastRequest().body["Parameters"].toArray()[1].toObject().contains("Columns"));

    QVariantList matrixParameters{QVariant::fromValue(table)};
    BridgeCaller::InvokeAppMatrix(kType, "Alter", {}, matrixParameters, &delegate, nullptr, {});
    ASSERT_TRUE(waitForCompletion(2));
    EXPECT_TRUE(bridge.lastRequest().body["Parameters"].toArray()[1].toObject().contains("Columns"));
}

// Records go as the store hands them out, behind its shared pointers, and reach the bridge in both kinds
// of call.
TEST_F(BridgeCallerTest, storedRecordParametersAreSentInBothKindsOfCall) {
    auto server = std::make_shared<Server>();
    server->setServer("db1");
    server->setPort(1433);
    // Only server and port are set. The other fields have to be sent as explicit nulls: comparing
    // QJsonObjects treats a missing key as a difference.
    const QJsonObject expected{{"ManageObjectName", "Server"},
                               {"database", QJsonValue::Null},
                               {"domain", QJsonValue::Null},
                               {"id", QJsonValue::Null},
                               {"password", QJsonValue::Null},
                               {"port", 1433},
                               {"server", "db1"},
                               {"type", QJsonValue::Null},
                               {"user", QJsonValue::Null},
                               {"winauth", QJsonValue::Null},
                               {"name", QJsonValue::Null},
                               {"ssl", QJsonValue::Null}};

    QVariantList singleParameters{QVariant::fromValue(server)};
    BridgeCaller::InvokeAppSingle(kType, "Save", singleParameters, &delegate, nullptr, {});
    ASSERT_TRUE(waitForCompletion(1));
    EXPECT_FALSE(delegate.last->error) << delegate.last->error->description.toStdString();
    ASSERT_EQ(bridge.requests().size(), 1);
    EXPECT_EQ(bridge.lastRequest().body["Parameters"].toArray(), (QJsonArray{"SESSION", expected}));

    // The single call passed the record as a pointer to Server, this one passes the same object as
    // a ManagedObjectPtr. These are different QVariant types, and both have to give the same JSON.
    QVariantList matrixParameters{QVariant::fromValue(ManagedObjectPtr(server))};
    BridgeCaller::InvokeAppMatrix(kType, "Save", {}, matrixParameters, &delegate, nullptr, {});
    ASSERT_TRUE(waitForCompletion(2));
    EXPECT_FALSE(delegate.last->error) << delegate.last->error->description.toStdString();
    ASSERT_EQ(bridge.requests().size(), 2);
    EXPECT_EQ(bridge.lastRequest().body["Parameters"].toArray(), (QJsonArray{"SESSION", expected}));
}

// With true as its last argument the call blocks its thread until the reply is in and returns the
// response. The handler still runs on the main thread, which must therefore keep its event loop
// going, as qWaitFor does here. A blocking call from the main thread itself would stop that loop,
// so it returns an error instead.
TEST_F(BridgeCallerTest, synchronousCallWaitsOnThePoolAndIsRefusedOnTheMainThread) {
    bridge.addReply(kType, "Load", QJsonObject{{"Success", true}, {"Rows", QJsonArray{"done"}}});
    // Set last on the pool thread and read on the main thread. The atomic store makes the two
    // plain variables written before it visible once the main thread sees true.
    std::atomic<bool> finished = false;
    BridgeResponsePtr fromPool;
    bool handlerRanBeforeReturn = false;
    Dispatch::dispatchBackground([&] {
        QVariantList parameters;
        fromPool =
            BridgeCaller::InvokeAppSingle(kType, "Load", parameters, nullptr, recordingHandler(), {}, true);
        handlerRanBeforeReturn = handled == 1;
        finished = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.load(); }, 30000));
    ASSERT_TRUE(fromPool && fromPool->singleResponse);
    EXPECT_EQ(fromPool->singleResponse->Rows, QVariantList{"done"});
    EXPECT_TRUE(handlerRanBeforeReturn);
    EXPECT_TRUE(handledOnMain);

    QVariantList parameters;
    const BridgeResponsePtr onMain =
        BridgeCaller::InvokeAppSingle(kType, "Load", parameters, &delegate, recordingHandler(), {}, true);
    ASSERT_TRUE(onMain && onMain->error);
    EXPECT_EQ(delegate.started, 0);
}

TEST_F(BridgeCallerTest, delegateThatWentAwayIsNotCalled) {
    bridge.addReply(kType, "M", QJsonObject{{"Success", true}});
    auto* gone = new RecordingDelegate;
    QVariantList parameters;
    BridgeCaller::InvokeAppSingle(kType, "M", parameters, gone, recordingHandler(), {});
    // No event loop has run since the call, so the completion can only come after the delegate is
    // gone. Calling it then would be undefined behaviour. The handler does not depend on the
    // delegate and still runs, which gives the test something to wait for.
    delete gone;
    ASSERT_TRUE(QTest::qWaitFor([&] { return handled > 0; }, 30000));
}

TEST_F(BridgeCallerTest, bridgeAddressFollowsTheSavedBridge) {
    BridgeCaller::setBridgeUrl(BridgeAddress{true, "bridge.example", 443, 30});
    EXPECT_EQ(BridgeCaller::UrlBridge(), "https://bridge.example:443/api/Bridge");
    EXPECT_EQ(BridgeCaller::UrlBridgeMatrix(), "https://bridge.example:443/api/BridgeMatrix");
    EXPECT_EQ(BridgeCaller::TimeOut(), 30);
    EXPECT_EQ(BridgeEndpoints::single(), BridgeCaller::UrlBridge());
    EXPECT_EQ(BridgeEndpoints::matrix(), BridgeCaller::UrlBridgeMatrix());
    BridgeCaller::setBridgeUrl(BridgeAddress{false, "10.0.0.1", 8080, 5});
    EXPECT_EQ(BridgeCaller::UrlBridge(), "http://10.0.0.1:8080/api/Bridge");
}

TEST_F(BridgeCallerTest, certificateCheckFollowsTheSetting) {
    const SelfSignedCertificate certificate = SelfSignedCertificate::make();
    ASSERT_TRUE(certificate.error.isEmpty()) << certificate.error.toStdString();
    FakeBridge secure;
    ASSERT_TRUE(secure.startTls(certificate.certPem, certificate.keyPem));
    secure.addReply(kType, "M", QJsonObject{{"Success", true}});
    pointAt(secure, 10);

    // The bridge and its self-signed certificate stay the same, so the setting alone decides the
    // outcome. Running with validation on first and off second also shows that a changed setting
    // applies to the next call, without the address being set again.
    for (bool validate : {true, false}) {
        SCOPED_TRACE(validate ? "validation on" : "validation off");
        UserDefaults::standard().setObject("sslvalidation", validate);
        RecordingDelegate local;
        handled = 0;
        QVariantList parameters;
        BridgeCaller::InvokeAppSingle(kType, "M", parameters, &local, recordingHandler(), {});
        ASSERT_TRUE(QTest::qWaitFor([&] { return local.completed > 0; }, 30000));
        EXPECT_EQ(local.last->error.has_value(), validate);
        EXPECT_EQ(handled, validate ? 0 : 1);
    }
}

TEST_F(BridgeCallerTest, simpleGetHandsOverTheDocumentOrAnEmptyList) {
    bridge.addDocument("/process/api/link/videos",
                       QJsonDocument(QJsonArray{QJsonObject{{"name", "Intro"}, {"url", "u"}}}));
    QVariant received;
    bool called = false;
    BridgeCaller::SimpleJSONGet(bridge.url("/process/api/link/videos").toString(),
                                [&](const QVariant& value) {
                                    received = value;
                                    called = true;
                                });
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }, 30000));
    EXPECT_EQ(received.toList().size(), 1);

    // The flag is cleared so the second wait cannot end on the first answer. received still holds
    // the one-entry list, so an empty result below comes from the second callback.
    called = false;
    BridgeCaller::SimpleJSONGet(bridge.url("/missing").toString(), [&](const QVariant& value) {
        received = value;
        called = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return called; }, 30000));
    EXPECT_TRUE(received.toList().isEmpty());
}

} // namespace
