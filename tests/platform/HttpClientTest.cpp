/*
 * Sends real HttpClient requests to a FakeBridge and checks the reply, the thread each handler
 * runs on and how many times it runs. The fixture starts a bridge with one prepared answer; a test
 * then changes the bridge's behaviour if it needs to, makes the call, waits for done, and reads
 * what the shared HttpClientCall recorded. The failures form a table that one parameterised test
 * runs through. The other tests cover good replies, media types, a very large body, awkward
 * numbers, the release of handlers and the memory behind a raw body.
 */
#include "HttpClientCall.h"
#include "support/FakeBridge.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonObject>
#include <QMultiHash>
#include <QMutex>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>
#include <malloc.h>

namespace {

// Type and Method must match the pair SetUp registers, or the bridge has no prepared answer for
// it.
const QByteArray versionCheck =
    R"({"Type":"Tarnwick.Bridge.License","Method":"VersionCheck","Parameters":["2.0"]})";

// Serves both as the bridge's answer and as the value the tests expect, so a change here keeps the
// two sides equal.
QJsonObject versionReply() {
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", QJsonArray{"1.6.0"}}};
}

// GoogleTest builds a new fixture for each test, so a behaviour set or a request recorded in one
// test does not reach the next.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // bridge that did not start.
        ASSERT_TRUE(bridge.start());
        bridge.addReply("Tarnwick.Bridge.License", "VersionCheck", versionReply());
    }
    FakeBridge bridge;
};

// Every way a reply can go wrong ends in one done call on the main thread with a sentence for the user.
struct BadReplyCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Prepares the failure and returns the URL to call. It is a function because the table is
    // built before any fixture, and so any bridge, exists.
    std::function<QUrl(FakeBridge&)> arrange;
    double timeoutSeconds;
    const char* domain;
    // Holds a QNetworkReply code or an HttpClient code, depending on the case; only together with
    // domain does the number say which error it is.
    int code;
    const char* description; // a pattern for the whole text
    // Some of the call went out and no whole answer was understood: the server may have carried it out.
    bool mayHaveRun;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadReplyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const BadReplyCase& badCase, std::ostream* out) {
    *out << badCase.name;
}

QUrl withBehaviour(FakeBridge& bridge, const FakeBridge::Behaviour& behaviour) {
    bridge.setBehaviour(behaviour);
    return bridge.url();
}

// The raw body matters for BodyKind::Raw; the other kinds used here leave it empty. Everything
// else in the behaviour keeps its default.
FakeBridge::Behaviour answering(FakeBridge::BodyKind body, QByteArray rawBody = {}) {
    FakeBridge::Behaviour behaviour;
    behaviour.body = body;
    behaviour.rawBody = std::move(rawBody);
    return behaviour;
}

// In this table mayHaveRun is false in two cases: a refused connection, where nothing was sent,
// and status 404. Status 500, a time-out, a wrong content type, unreadable JSON and a lost answer
// all expect true, since the server may have acted before the reply went wrong.
const BadReplyCase badReplyCases[] = {
    {"refusedConnection",
     [](FakeBridge&) {
         // A port that was free a moment ago and has nobody listening now.
         QTcpServer probe;
         // Port 0 asks the system to pick a free port.
         probe.listen(QHostAddress::LocalHost, 0);
         // Read before close, because a QTcpServer that no longer listens reports port 0.
         const quint16 port = probe.serverPort();
         probe.close();
         return QUrl(QStringLiteral("http://127.0.0.1:%1/api/Bridge").arg(port));
     },
     20, "QNetworkReply", QNetworkReply::ConnectionRefusedError,
     R"(^The server at 127\.0\.0\.1 port \d+ refused the connection\.$)", false},
    {"timeOut",
     [](FakeBridge& bridge) {
         FakeBridge::Behaviour slow;
         // A hundred times the case's limit of 0.3 seconds, so the time-out ends the call long
         // before an answer could.
         slow.delaySeconds = 30;
         return withBehaviour(bridge, slow);
     },
     0.3, "QNetworkReply", QNetworkReply::TimeoutError,
     R"(^The server did not answer within 0\.3 seconds\.$)", true},
    {"httpStatus500",
     [](FakeBridge& bridge) {
         FakeBridge::Behaviour failing;
         failing.httpStatus = 500;
         return withBehaviour(bridge, failing);
     },
     20, "HttpClient", HttpClient::BadStatus, R"(^The server answered with HTTP status 500\.$)", true},
    {"httpStatus404",
     [](FakeBridge& bridge) {
         FakeBridge::Behaviour missing;
         missing.httpStatus = 404;
         return withBehaviour(bridge, missing);
     },
     20, "HttpClient", HttpClient::BadStatus, R"(^The server answered with HTTP status 404\.$)", false},
    {"htmlContentType",
     [](FakeBridge& bridge) {
         FakeBridge::Behaviour html;
         // The charset is there to be dropped: the expected sentence names text/html alone.
         html.contentType = "text/html; charset=utf-8";
         return withBehaviour(bridge, html);
     },
     20, "HttpClient", HttpClient::BadContentType,
     R"(^The server answered with content type text/html instead of JSON\.$)", true},
    {"missingContentType",
     [](FakeBridge& bridge) {
         FakeBridge::Behaviour untyped;
         untyped.contentType.clear();
         return withBehaviour(bridge, untyped);
     },
     20, "HttpClient", HttpClient::BadContentType,
     R"(^The server answered with no content type instead of JSON\.$)", true},
    {"truncatedJson",
     [](FakeBridge& bridge) { return withBehaviour(bridge, answering(FakeBridge::BodyKind::TruncatedJson)); },
     20, "HttpClient", HttpClient::BadJson, R"(^The server's reply is not valid JSON: .+ at offset \d+\.$)",
     true},
    {"malformedJson",
     [](FakeBridge& bridge) { return withBehaviour(bridge, answering(FakeBridge::BodyKind::BrokenJson)); },
     20, "HttpClient", HttpClient::BadJson, R"(^The server's reply is not valid JSON: .+ at offset \d+\.$)",
     true},
    {"emptyBody",
     [](FakeBridge& bridge) { return withBehaviour(bridge, answering(FakeBridge::BodyKind::Raw, "")); }, 20,
     "HttpClient", HttpClient::BadJson, R"(^The server's reply is not valid JSON: .+ at offset 0\.$)", true},
    {"connectionClosedWithoutAnswer",
     [](FakeBridge& bridge) {
         // The expected code is HttpClient's own AnswerLost, not a QNetworkReply code, so that the
         // user is told the request may have taken effect.
         return withBehaviour(bridge, answering(FakeBridge::BodyKind::CloseConnection));
     },
     20, "HttpClient", HttpClient::AnswerLost,
     R"(^The connection closed after the request was sent, before its whole answer came: the server may )"
     R"(have carried it out\.$)",
     true},
};

// HttpClientTest already derives from Test, so WithParamInterface adds just GetParam;
// TestWithParam would bring in a second Test base.
class HttpClientBadReplyTest : public HttpClientTest, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(HttpClientBadReplyTest, failsWithClearErrorAndCallsDoneOnce) {
    const BadReplyCase& badCase = GetParam();
    const QUrl url = badCase.arrange(bridge);

    const auto call = postAndWait(url, versionCheck, badCase.timeoutSeconds);

    ASSERT_EQ(call->doneCalls, 1);
    EXPECT_TRUE(call->doneRanOnMain);
    // A failed call must skip the pool handler, also where a body did arrive, as with truncated or
    // malformed JSON.
    EXPECT_EQ(call->poolCalls, 0);
    ASSERT_TRUE(call->reply.error.has_value());
    EXPECT_EQ(call->reply.error->domain, QString::fromLatin1(badCase.domain));
    EXPECT_EQ(call->reply.error->code, badCase.code);
    // hasMatch is content with a match anywhere, so it is the ^ and $ in each pattern that make it
    // cover the whole sentence. Parts that vary, such as the port or the parser's message, are
    // left open in the pattern.
    EXPECT_TRUE(QRegularExpression(QString::fromLatin1(badCase.description))
                    .match(call->reply.error->description)
                    .hasMatch())
        << call->reply.error->description.toStdString();
    EXPECT_TRUE(call->reply.document.isNull());
    EXPECT_EQ(call->reply.mayHaveRun, badCase.mayHaveRun);
}

INSTANTIATE_TEST_SUITE_P(EachFailure, HttpClientBadReplyTest, ::testing::ValuesIn(badReplyCases),
                         [](const ::testing::TestParamInfo<BadReplyCase>& info) { return info.param.name; });

// The parameter mixes characters of two and three UTF-8 bytes, so a body re-encoded on the way
// would differ from the bytes sent.
TEST_F(HttpClientTest, postsTheBodyAsUtf8JsonAndReadsTheReply) {
    const QByteArray body = QJsonDocument(QJsonObject{{"Type", "Tarnwick.Bridge.License"},
                                                      {"Method", "VersionCheck"},
                                                      {"Parameters", QJsonArray{"Zürich ✓"}}})
                                .toJson(QJsonDocument::Compact);

    const auto call = postAndWait(bridge.url("/api/Bridge"), body);

    // The message after << is evaluated only when the assertion fails, so the error is not
    // dereferenced on a reply that has none.
    ASSERT_FALSE(call->reply.error.has_value()) << call->reply.error->description.toStdString();
    EXPECT_EQ(call->reply.httpStatus, 200);
    EXPECT_EQ(call->reply.document.object(), versionReply());
    // One call must make exactly one request; a repeated post could carry out a change twice.
    ASSERT_EQ(bridge.requests().size(), 1);
    const FakeBridge::Request sent = bridge.lastRequest();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/api/Bridge");
    EXPECT_EQ(sent.contentType, "application/json; charset=utf-8");
    EXPECT_EQ(sent.rawBody, body);
    EXPECT_EQ(sent.body.value("Parameters").toArray().first().toString(), QString::fromUtf8("Zürich ✓"));
}

TEST_F(HttpClientTest, onPoolSeesTheDocumentOffTheMainThreadBeforeDoneRunsOnMain) {
    const auto call = postAndWait(bridge.url(), versionCheck);

    ASSERT_FALSE(call->reply.error.has_value());
    EXPECT_EQ(call->poolCalls, 1);
    EXPECT_FALSE(call->poolRanOnMain);
    EXPECT_EQ(call->poolDocument.object(), versionReply());
    EXPECT_EQ(call->poolCallsBeforeDone, 1);
    EXPECT_TRUE(call->doneRanOnMain);
    EXPECT_EQ(call->doneCalls, 1);
}

TEST_F(HttpClientTest, emptyOnPoolIsAllowed) {
    auto call = std::make_shared<HttpClientCall>();
    // The empty braces stand for no pool handler; the document must still reach done through the
    // reply.
    HttpClient::postJson(bridge.url(), versionCheck, 20, true, {}, call->done());
    ASSERT_TRUE(call->waitForDone());
    EXPECT_FALSE(call->reply.error.has_value());
    EXPECT_EQ(call->reply.document.object(), versionReply());
}

TEST_F(HttpClientTest, callMadeOnThePoolStillAnswersOnMain) {
    auto call = std::make_shared<HttpClientCall>();
    // Taken here so that the background task works on its own copy of the URL and does not touch
    // the fixture's bridge. The task also shares ownership of call.
    const QUrl url = bridge.url();
    Dispatch::dispatchBackground(
        [call, url] { HttpClient::postJson(url, versionCheck, 20, true, call->onPool(), call->done()); });
    ASSERT_TRUE(call->waitForDone());
    EXPECT_FALSE(call->reply.error.has_value());
    EXPECT_TRUE(call->doneRanOnMain);
    EXPECT_EQ(call->doneCalls, 1);
}

TEST_F(HttpClientTest, slowReplyWithinTheTimeOutSucceeds) {
    FakeBridge::Behaviour slow;
    // Well under the limit of 10 seconds given below, so a late answer counts as a good one.
    slow.delaySeconds = 0.3;
    bridge.setBehaviour(slow);

    const auto call = postAndWait(bridge.url(), versionCheck, 10);

    ASSERT_FALSE(call->reply.error.has_value()) << call->reply.error->description.toStdString();
    EXPECT_EQ(call->reply.document.object(), versionReply());
}

TEST_F(HttpClientTest, acceptsEachJsonMediaTypeOverTheWire) {
    for (const QByteArray contentType : {"text/json", "text/javascript; charset=utf-8", "Application/JSON"}) {
        SCOPED_TRACE(contentType.toStdString());
        FakeBridge::Behaviour typed;
        typed.contentType = contentType;
        bridge.setBehaviour(typed);
        const auto call = postAndWait(bridge.url(), versionCheck);
        EXPECT_FALSE(call->reply.error.has_value());
        EXPECT_EQ(call->reply.document.object(), versionReply());
    }
}

// The cases ask for a comparison of the whole media type before the first semicolon, without
// regard to case or surrounding spaces. So " TEXT/JSON ;charset=x" passes, while a longer name
// such as application/jsonp, or a JSON type that appears only in a parameter, does not.
TEST(HttpClientContentTypeTest, acceptsOnlyTheJsonMediaTypes) {
    const std::pair<QByteArray, bool> cases[] = {
        {"application/json", true},
        {"application/json; charset=utf-8", true},
        {" TEXT/JSON ;charset=x", true},
        {"text/javascript", true},
        {"text/html", false},
        {"", false},
        {"application/jsonp", false},
        {"application/problem+json", false},
        {"text/plain; x=application/json", false},
    };
    for (const auto& [contentType, accepted] : cases)
        EXPECT_EQ(HttpClient::isJsonContentType(contentType), accepted) << contentType.toStdString();
}

TEST_F(HttpClientTest, readsA50MegabyteReplyWhole) {
    // About 50 MB of rows, each row distinct so a lost chunk would show.
    constexpr int rowCount = 480000;
    const QByteArray filler(90, 'x');
    QByteArray body = "{\"Success\":true,\"Rows\":[";
    body.reserve(52 * 1024 * 1024);
    for (int row = 0; row < rowCount; ++row) {
        if (row > 0)
            body += ',';
        body += '"' + QByteArray::number(row) + filler + '"';
    }
    body += "]}";
    // The body comes to 47,408,915 bytes against a floor of 47,185,920, so a slightly smaller row
    // count or a shorter filler already fails here.
    ASSERT_GT(body.size(), 45 * 1024 * 1024);
    bridge.setBehaviour(answering(FakeBridge::BodyKind::Raw, body));

    const auto call = postAndWait(bridge.url(), versionCheck, 60);

    ASSERT_FALSE(call->reply.error.has_value()) << call->reply.error->description.toStdString();
    ASSERT_EQ(call->poolCalls, 1);
    const QJsonArray rows = call->poolDocument.object().value("Rows").toArray();
    // A lost or doubled row changes the count; the first and last rows, "0" and "479999" before
    // the filler, show that both ends arrived intact.
    ASSERT_EQ(rows.size(), rowCount);
    EXPECT_EQ(rows.first().toString().toLatin1(), "0" + filler);
    EXPECT_EQ(rows.last().toString().toLatin1(), QByteArray::number(rowCount - 1) + filler);
}

// A single reply is never refused for a number a double cannot hold; such a number reads as written.
TEST_F(HttpClientTest, aSingleReplyKeepsNumbersADoubleCannotHoldAsWritten) {
    // 1e400 is beyond the range of a double, 1e-400 would become zero, 18446744073709551616 is one
    // more than an unsigned 64-bit integer holds, and -0 would lose its sign as an integer. Each
    // is expected back as a string with its original spelling, while 7 stays a number.
    bridge.setBehaviour(
        answering(FakeBridge::BodyKind::Raw,
                  R"({"Success":true,"Rows":[1e400,18446744073709551616,-0,7],"Free":1e-400})"));

    const auto call = postAndWait(bridge.url(), versionCheck);

    ASSERT_FALSE(call->reply.error.has_value()) << call->reply.error->description.toStdString();
    const QJsonObject reply = call->reply.document.object();
    EXPECT_EQ(reply.value("Rows").toArray(), (QJsonArray{"1e400", "18446744073709551616", "-0", 7}));
    EXPECT_EQ(reply.value("Free"), QJsonValue("1e-400"));
}

// The handlers a caller hands over hold its screens and what those own (a studio's tab and its page), which
// only the main thread may destroy. The pool that reads the answer keeps no hold of its own on any of them:
// had it one (a copy of a handler, say), the pool might be the last to let go, on a busy machine, and a
// screen's objects would be destroyed there, at times while the main thread destroys the same screen. Each
// handler here carries a witness that notes every thread any copy of it was let go on: a hold the pool let
// go of is seen however the two threads happen to meet.
TEST_F(HttpClientTest, everyHandlerTheCallerHandedOverIsLetGoOnTheMainThread) {
    // readerRefuses counts only together with rawBody, since the JSON call has no reader that can
    // refuse.
    struct Case {
        const char* name;
        bool rawBody;
        bool readerRefuses;
    };
    const Case cases[] = {
        {"a JSON document", false, false},
        {"a raw body read", true, false},
        {"a raw body its reader refuses", true, true},
    };
    // Where each handler's holds were let go, and how many are still held, by the handler's name.
    struct Holds {
        // Guards both containers, because witnesses may be copied and destroyed on the main thread
        // and the pool at once.
        QMutex lock;
        // A multi-hash, because each destroyed copy of a handler adds its own entry and a single
        // wrong thread among them must remain visible.
        QMultiHash<QString, QThread*> letGoOn;
        QHash<QString, int> held;
    };
    // Declares a copy constructor and no move, so moving a lambda that carries a witness copies
    // it. The moved-from witness still counts as a hold until it is destroyed, and that is
    // recorded too.
    struct Witness {
        Witness(const char* name, std::shared_ptr<Holds> into)
            : handler(QString::fromLatin1(name)), holds(std::move(into)) {
            hold();
        }
        Witness(const Witness& other) : handler(other.handler), holds(other.holds) { hold(); }
        Witness& operator=(const Witness&) = delete;
        ~Witness() {
            // The lock is a local of the destructor's body, so it is released before the holds
            // member goes; the mutex is therefore still alive when unlocked, even for the last
            // witness.
            const QMutexLocker locked(&holds->lock);
            holds->letGoOn.insert(handler, QThread::currentThread());
            --holds->held[handler];
        }
        void hold() {
            const QMutexLocker locked(&holds->lock);
            ++holds->held[handler];
        }
        QString handler;
        std::shared_ptr<Holds> holds;
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        auto holds = std::make_shared<Holds>();
        auto call = std::make_shared<HttpClientCall>();
        {
            // The enclosing block ends before the wait, so the test's own copy of done is let go
            // here. Were it to live on, the count for "done" would still be at least 1 when
            // checked below.
            const std::function<void(const HttpReply&)> toMain = call->done();
            auto done = [toMain, kept = Witness("done", holds)](const HttpReply& reply) { toMain(reply); };
            if (each.rawBody) {
                const bool refuses = each.readerRefuses;
                HttpClient::postJsonBody(
                    bridge.url(), versionCheck, 20, true,
                    [refuses,
                     kept = Witness("readBody", holds)](const QByteArray&) -> std::optional<QString> {
                        // A returned text refuses the body and ends the call with an error;
                        // nullopt accepts it.
                        return refuses ? std::optional<QString>(QStringLiteral("refused")) : std::nullopt;
                    },
                    done);
            } else {
                HttpClient::postJson(
                    bridge.url(), versionCheck, 20, true,
                    [kept = Witness("onPool", holds)](const QJsonDocument&) {}, done);
            }
        }
        ASSERT_TRUE(call->waitForDone());
        EXPECT_EQ(call->reply.error.has_value(), each.readerRefuses);
        const QStringList handlers = each.rawBody
                                         ? QStringList{QStringLiteral("readBody"), QStringLiteral("done")}
                                         : QStringList{QStringLiteral("onPool"), QStringLiteral("done")};
        const QMutexLocker locked(&holds->lock);
        for (const QString& handler : handlers) {
            // By the time the wait has returned, every copy must be gone, including those made
            // while handing the handler over.
            EXPECT_EQ(holds->held.value(handler), 0) << handler.toStdString() << " is still held";
            for (QThread* thread : holds->letGoOn.values(handler))
                EXPECT_EQ(thread, qApp->thread()) << handler.toStdString() << " let go on the pool";
        }
    }
}

// A reader that reads ahead in blocks needs no copy of a body with room after it. What it reads
// there must be written bytes: the heap is made to hand out non-zero memory, as reused blocks may be.
TEST_F(HttpClientTest, postJsonBodyHandsTheRawBodyOnWithZeroedRoomAfterIt) {
    const QByteArray body = R"({"Success":true,"Tables":[]})";
    bridge.setBehaviour(answering(FakeBridge::BodyKind::Raw, body));
    auto call = std::make_shared<HttpClientCall>();
    QByteArray seen;
    qsizetype room = 0;
    QByteArray roomBytes;
    // With glibc this fills newly allocated memory with the complement of the given byte, here
    // 0xa5, so room that nobody zeroed cannot pass for zeros by luck.
    mallopt(M_PERTURB, 0x5a);
    HttpClient::postJsonBody(
        bridge.url(), versionCheck, 20, true,
        [&seen, &room, &roomBytes](const QByteArray& raw) -> std::optional<QString> {
            seen = raw;
            room = raw.capacity() - raw.size();
            // Copied inside the handler, because the bytes past the end are not part of what seen
            // holds. qMin keeps the copy within the actual capacity if the room is too small.
            roomBytes = QByteArray(raw.constData() + raw.size(), qMin(room, HttpClient::BodyRoom));
            return std::nullopt;
        },
        call->done());
    // Kept in a variable so that the process-wide heap setting is put back before an assertion can
    // leave the test.
    const bool done = call->waitForDone();
    mallopt(M_PERTURB, 0);
    ASSERT_TRUE(done);

    ASSERT_FALSE(call->reply.error.has_value()) << call->reply.error->description.toStdString();
    EXPECT_EQ(seen, body);
    EXPECT_GE(room, HttpClient::BodyRoom);
    // Compares length as well as content: the room must supply the full BodyRoom bytes, all zero.
    EXPECT_EQ(roomBytes, QByteArray(HttpClient::BodyRoom, '\0'));
}

TEST_F(HttpClientTest, getJsonFetchesADocument) {
    // A top-level array, unlike the objects the posts return, so the document must come through
    // whatever its root is.
    const QJsonArray videos{QJsonObject{{"Title", "Getting started"}, {"Url", "https://videos.example/1"}}};
    bridge.addDocument("/videos.json", QJsonDocument(videos));

    const auto call = getAndWait(bridge.url("/videos.json"));

    ASSERT_FALSE(call->reply.error.has_value()) << call->reply.error->description.toStdString();
    EXPECT_EQ(call->reply.document.array(), videos);
    EXPECT_TRUE(call->doneRanOnMain);
    EXPECT_EQ(bridge.lastRequest().method, "GET");
}

TEST_F(HttpClientTest, getJsonReportsFailuresLikePosts) {
    // No document is registered under this path and the behaviour is still the default, so the
    // bridge answers 404; the reply keeps that status beside the error.
    const auto missing = getAndWait(bridge.url("/nothing-here.json"));
    ASSERT_TRUE(missing->reply.error.has_value());
    EXPECT_EQ(missing->reply.error->description, "The server answered with HTTP status 404.");
    EXPECT_EQ(missing->reply.httpStatus, 404);
    EXPECT_EQ(missing->doneCalls, 1);

    bridge.addDocument("/servers.json", QJsonDocument(QJsonArray{}));
    // Set only after the first call, and it overrides the valid document just registered: the path
    // is found, but its body cannot be parsed.
    bridge.setBehaviour(answering(FakeBridge::BodyKind::BrokenJson));
    const auto broken = getAndWait(bridge.url("/servers.json"));
    ASSERT_TRUE(broken->reply.error.has_value());
    EXPECT_EQ(broken->reply.error->code, HttpClient::BadJson);
    EXPECT_EQ(broken->doneCalls, 1);
}

} // namespace
