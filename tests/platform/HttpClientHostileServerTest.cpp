#include "HttpClientCall.h"
#include "support/Packing.h"
#include "support/ScriptedHttpServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

// The client against a server that misbehaves on the wire: trickles, redirects elsewhere, or packs its
// body wrongly. Every call must end once, with a message that says what happened.
namespace {

using Answer = ScriptedHttpServer::Answer;

// Short enough that a trickle ends soon, long enough that a loaded machine still moves a large reply
// well within three of them.
constexpr double kShortTimeout = 0.5;

const QByteArray kCall = R"({"Type":"Tarnwick.Bridge.License","Method":"VersionCheck","Parameters":["2.0"]})";

// A JSON reply of about size bytes whose one row tells where it ends.
QByteArray replyOfSize(qsizetype size) {
    QByteArray text = R"({"Success":true,"Rows":[")";
    text += QByteArray(qMax<qsizetype>(0, size - text.size() - 8), 'x');
    return text + R"(end"]})";
}

std::shared_ptr<HttpClientCall> post(const QUrl& url, const TransferLimits& limits) {
    auto call = std::make_shared<HttpClientCall>();
    HttpClient::postJson(url, kCall, limits, true, call->onPool(), call->done());
    EXPECT_TRUE(call->waitForDone(60000)) << "the call never ended";
    return call;
}

std::string describe(const HttpReply& reply) {
    return reply.error ? reply.error->description.toStdString() : std::string("no error");
}

TransferLimits limits(double timeout, double minimumRate) {
    TransferLimits l(timeout);
    l.minimumBytesPerSecond = minimumRate;
    return l;
}

class HttpClientHostileServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    ScriptedHttpServer server;
};

TEST_F(HttpClientHostileServerTest, aReplyTricklingOneByteAtATimeEndsBelowTheMinimumRate) {
    // The whole body would take 100 seconds; the wait for the call is shorter than that.
    Answer trickle = Answer::json(replyOfSize(2000));
    trickle.trickleMs = 50;
    server.setScript([&](const auto&) { return trickle; });

    const auto call = post(server.url(), TransferLimits(kShortTimeout));

    ASSERT_TRUE(call->reply.error.has_value());
    EXPECT_EQ(call->reply.error->domain, HttpClient::NetworkErrorDomain);
    EXPECT_EQ(call->reply.error->code, QNetworkReply::TimeoutError);
    EXPECT_EQ(call->reply.error->description,
              "The transfer with the server ran slower than 2048 bytes a second for 0.5 seconds, so it was "
              "ended.");
    EXPECT_EQ(call->doneCalls, 1);
    EXPECT_EQ(call->poolCalls, 0);
}

// Each limit ends a call on its own, with the other out of the way, and says which it was.
TEST_F(HttpClientHostileServerTest, eachLimitEndsASlowReplyOnItsOwnAndSaysWhich) {
    struct Case {
        const char* name;
        TransferLimits limits;
        Answer answer;
        const char* description;
    };
    auto trickled = [](qsizetype size, int everyMs, qsizetype chunk) {
        Answer answer = Answer::json(replyOfSize(size));
        answer.trickleMs = everyMs;
        answer.chunkBytes = chunk;
        return answer;
    };
    const Case cases[] = {
        // 20 bytes a second, never idle for the time-out. The server shares this thread: a time-out of a
        // second lets a busy machine pause it without the idle limit coming first.
        {"minimum rate", limits(1.0, 2048), trickled(2000, 50, 1),
         "The transfer with the server ran slower than 2048 bytes a second for 1 second, so it was ended."},
        // The head, then nothing: something came, so the server did answer.
        {"idle time-out after the head", limits(0.2, 0), trickled(2000, 1000000, 1),
         "The server's reply stopped coming: nothing came for 0.2 seconds."},
        // Part of the body, then nothing.
        {"idle time-out in the body", limits(0.2, 0), trickled(2000, 1000000, 1000),
         "The server's reply stopped coming: nothing came for 0.2 seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setScript([&](const auto&) { return c.answer; });
        const auto call = post(server.url(), c.limits);
        ASSERT_TRUE(call->reply.error.has_value());
        EXPECT_EQ(call->reply.error->code, QNetworkReply::TimeoutError) << describe(call->reply);
        EXPECT_EQ(call->reply.error->description, c.description);
        EXPECT_EQ(call->doneCalls, 1);
    }
}

// The request goes to the server once. When the connection ends after the whole request went out, the
// server may have carried it out: the call fails and says so, and is not sent again on a new connection.
TEST_F(HttpClientHostileServerTest, aCallWhoseAnswerIsLostIsSentOnceAndSaysTheServerMayHaveRunIt) {
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 40\r\n\r\n";
    struct Case {
        const char* name;
        Answer::HangUp how;
        qsizetype answeredBytes;
    };
    const Case cases[] = {
        {"closed before any answer", Answer::HangUp::Close, 0},
        {"reset before any answer", Answer::HangUp::Reset, 0},
        {"closed after part of the head", Answer::HangUp::Close, 9},
        {"closed after the head", Answer::HangUp::Close, head.size()},
        {"reset after part of the body", Answer::HangUp::Reset, head.size() + 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = server.requests().size();
        server.setScript([&](const auto&) {
            Answer hangUp = Answer::hangingUp(c.how);
            hangUp.headers = {{"Content-Type", "application/json"}};
            hangUp.body = QByteArray(40 - 13, ' ') + R"({"a":true})" + "   ";
            hangUp.answeredBytes = c.answeredBytes;
            return hangUp;
        });
        const auto call = post(server.url(), TransferLimits(10));
        ASSERT_TRUE(call->reply.error.has_value());
        EXPECT_EQ(call->reply.error->domain, HttpClient::ErrorDomain) << describe(call->reply);
        EXPECT_EQ(call->reply.error->code, HttpClient::AnswerLost);
        EXPECT_EQ(call->reply.error->description,
                  "The connection closed after the request was sent, before its whole answer came: the "
                  "server may have carried it out.");
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(call->doneCalls, 1);
        EXPECT_EQ(call->poolCalls, 0);
    }
}

// Once some of a call went out, a failure before its whole answer was read and understood leaves the server
// having perhaps carried it out, however the answer went wrong: late, stopped, garbled in its framing, cut
// short of its declared length, packed wrongly, too large or of another kind. An answer the server gave in
// its status is its own word on what it did.
TEST_F(HttpClientHostileServerTest, aFailureAfterTheCallWentOutSaysTheServerMayHaveRunIt) {
    const QByteArray reply = R"({"Success":true,"Message":"","Rows":["inserted"]})";
    const auto chunked = [](const QByteArray& framed) {
        Answer answer = Answer::json(framed);
        answer.contentLength = false;
        answer.headers.emplaceBack("Transfer-Encoding", "chunked");
        return answer;
    };
    const QByteArray size = QByteArray::number(20, 16);
    Answer late = Answer::json(reply);
    late.delayMs = 5000;
    Answer stopped = Answer::json(reply);
    stopped.trickleMs = 1000000;
    Answer shortLength = Answer::json(reply);
    shortLength.contentLength = false;
    shortLength.headers.emplaceBack("Content-Length", QByteArray::number(reply.size() - 20));
    Answer html = Answer::json(reply);
    html.headers = {{"Content-Type", "text/html"}};
    Answer failed = Answer::json(reply);
    failed.status = 500;
    Answer refused = Answer::json(reply);
    refused.status = 404;
    struct Case {
        const char* name;
        Answer answer;
        bool mayHaveRun;
    };
    const Case cases[] = {
        {"answered after the time-out", late, true},
        {"the head, then nothing", stopped, true},
        // Read as the last chunk, it would leave a body cut short.
        {"a chunk size that is no number, mid-body",
         chunked(size + "\r\n" + reply.left(20) + "\r\nzz\r\n" + reply.mid(20) + "\r\n0\r\n\r\n"), true},
        {"a chunk size that is no number, first", chunked("zz\r\n" + reply + "\r\n0\r\n\r\n"), true},
        {"a length 20 bytes short", shortLength, true},
        {"packed wrongly", Answer::json(reply, "gzip"), true},
        {"not JSON", html, true},
        // A server error may come after the call was carried out; a refusal is the server's word it was not.
        {"a server error", failed, true},
        {"a refusal", refused, false},
        {"a redirect", Answer::redirect(307, "http://127.0.0.1:1/elsewhere"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = server.requests().size();
        server.setScript([&](const auto&) { return c.answer; });
        const auto call = post(server.url(), TransferLimits(0.3));
        ASSERT_TRUE(call->reply.error.has_value());
        EXPECT_EQ(call->reply.mayHaveRun, c.mayHaveRun) << describe(call->reply);
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(call->doneCalls, 1);
        EXPECT_EQ(call->poolCalls, 0);
    }

    // The same framing, whole and sound, is read.
    server.setScript([&](const auto&) {
        return chunked(size + "\r\n" + reply.left(20) + "\r\n" + QByteArray::number(reply.size() - 20, 16) +
                       "\r\n" + reply.mid(20) + "\r\n0\r\n\r\n");
    });
    const auto sound = post(server.url(), TransferLimits(10));
    ASSERT_FALSE(sound->reply.error.has_value()) << describe(sound->reply);
    EXPECT_FALSE(sound->reply.mayHaveRun);
    EXPECT_EQ(sound->poolDocument.object()["Rows"].toArray().first().toString(), "inserted");
}

// Not sending a call again must not fail an ordinary one: a connection the server closed after its
// answer is not used for the next call.
TEST_F(HttpClientHostileServerTest, aCallAfterTheServerClosedAnIdleConnectionGoesThrough) {
    const QByteArray reply = R"({"Success":true,"Rows":["first"]})";
    Answer closing = Answer::hangingUp(Answer::HangUp::Close);
    closing.body = reply;
    closing.answeredBytes = 1 << 20; // all of it
    server.setScript([&](const auto&) { return closing; });
    const auto first = post(server.url(), TransferLimits(10));
    ASSERT_FALSE(first->reply.error.has_value()) << describe(first->reply);

    server.setScript([&](const auto&) { return Answer::json(R"({"Success":true,"Rows":["second"]})"); });
    const auto second = post(server.url(), TransferLimits(10));
    ASSERT_FALSE(second->reply.error.has_value()) << describe(second->reply);
    EXPECT_EQ(second->poolDocument.object()["Rows"].toArray().first().toString(), "second");
    EXPECT_EQ(server.requests().size(), 2);
}

// A server that keeps each connection open after its answer, as HTTP/1.1 allows, and closes it without a
// word when a second request comes on it: as a bridge does that closes an idle connection just as the
// client sends on it again.
class KeepAliveServer : public QObject {
public:
    bool start() {
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                ++connections_;
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
        return server_.listen(QHostAddress::LocalHost);
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/api/Bridge").arg(server_.serverPort()));
    }
    int answered() const { return answered_; }
    int dropped() const { return dropped_; }
    int connections() const { return connections_; }

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : buffer.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (buffer.size() < end + 4 + length)
            return;
        buffer.remove(0, end + 4 + length);
        if (served_.contains(socket)) {
            ++dropped_;
            socket->abort();
            return;
        }
        served_.insert(socket);
        ++answered_;
        const QByteArray body =
            R"({"Success":true,"Rows":["answer )" + QByteArray::number(answered_) + R"("]})";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QSet<QTcpSocket*> served_;
    int connections_ = 0;
    int answered_ = 0;
    int dropped_ = 0;
};

// Every call goes out on a connection of its own: sent on one the server closes meanwhile, it could not go
// again, and the user would be told a call that never arrived may have run.
TEST(HttpClientConnectionTest, eachCallGoesOutOnAConnectionOfItsOwn) {
    KeepAliveServer server;
    ASSERT_TRUE(server.start());
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        const auto call = post(server.url(), TransferLimits(10));
        ASSERT_FALSE(call->reply.error.has_value()) << describe(call->reply);
        EXPECT_EQ(call->poolDocument.object()["Rows"].toArray().first().toString(),
                  QStringLiteral("answer %1").arg(n));
    }
    EXPECT_EQ(server.answered(), 3);
    EXPECT_EQ(server.dropped(), 0);
    EXPECT_EQ(server.connections(), 3);
}

// A reply of rows that packs about as well as a bridge's does (well under the 40 times a bomb is told
// by), of about size bytes, whose last row tells where it ends.
QByteArray rowsReplyOfSize(qsizetype size) {
    QByteArray text = R"({"Success":true,"Rows":[)";
    for (qint64 row = 0; text.size() < size - 16; ++row)
        text += '"' + QByteArray::number(row * 7919 % 1000003) + "\",";
    return text + R"("end"]})";
}

// A reply is read only up to the largest size: past it the call ends and says so, however fast the bytes
// come, whether or not the server declared the length, and however small it was packed; one within it is
// read whole.
TEST_F(HttpClientHostileServerTest, aReplyPastTheLargestSizeEndsTheCallAndSaysSo) {
    TransferLimits capped(10);
    capped.maxReplyBytes = 1024 * 1024;
    Answer declared = Answer::json(replyOfSize(8 * 1024 * 1024));
    Answer chunked = declared;
    chunked.contentLength = false;
    const QByteArray unpacksPast = rowsReplyOfSize(1024 * 1024 + 100);
    const QByteArray packedPast = Packing::pack(unpacksPast);
    ASSERT_LT(packedPast.size(), 1024 * 1024 / 2);
    ASSERT_LT(unpacksPast.size(), 40 * packedPast.size());
    const struct {
        const char* name;
        Answer answer;
    } cases[] = {
        {"with a length", declared},
        {"chunked", chunked},
        {"packed, past it only unpacked", Answer::json(packedPast, "gzip")},
        {"packed in two members", Answer::json(Packing::pack(unpacksPast.left(600 * 1024)) +
                                                   Packing::pack(unpacksPast.mid(600 * 1024)),
                                               "gzip")},
        {"packed with brotli, past it only unpacked", Answer::json(Packing::packBrotli(unpacksPast), "br")},
        {"packed with zstd, past it only unpacked", Answer::json(Packing::packZstd(unpacksPast), "zstd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setScript([&](const auto&) { return c.answer; });
        const auto call = post(server.url(), capped);
        ASSERT_TRUE(call->reply.error.has_value());
        EXPECT_EQ(call->reply.error->domain, HttpClient::ErrorDomain);
        EXPECT_EQ(call->reply.error->code, HttpClient::ReplyTooLarge) << describe(call->reply);
        EXPECT_EQ(call->reply.error->description, "The server's reply is larger than 1 MB; it was not read.");
        EXPECT_EQ(call->doneCalls, 1);
        EXPECT_EQ(call->poolCalls, 0);
    }

    const QByteArray within = rowsReplyOfSize(1000 * 1000);
    const struct {
        QByteArray encoding;
        QByteArray body;
    } withinCases[] = {
        {{}, within},
        {"gzip", Packing::pack(within)},
        {"br", Packing::packBrotli(within)},
        {"zstd", Packing::packZstd(within)},
    };
    for (const auto& c : withinCases) {
        SCOPED_TRACE(c.encoding.isEmpty() ? "plain, within" : c.encoding.toStdString() + ", within");
        server.setScript([&](const auto&) { return Answer::json(c.body, c.encoding); });
        const auto call = post(server.url(), capped);
        ASSERT_FALSE(call->reply.error.has_value()) << describe(call->reply);
        EXPECT_EQ(call->poolDocument.object()["Rows"].toArray().last().toString(), "end");
    }
}

TEST_F(HttpClientHostileServerTest, aReplySlowerThanTheTimeOutButAboveTheRateIsReadWhole) {
    // 200 KB a second for about 4 seconds: four time-outs, never below the rate. The server shares this
    // thread, so a pause of a busy machine stops it too: the time-out is long enough that none reaches it.
    Answer steady = Answer::json(replyOfSize(800 * 1024));
    steady.trickleMs = 20;
    steady.chunkBytes = 4096;
    server.setScript([&](const auto&) { return steady; });

    const auto call = post(server.url(), TransferLimits(1));

    ASSERT_FALSE(call->reply.error.has_value()) << describe(call->reply);
    EXPECT_EQ(call->poolDocument.object()["Rows"].toArray().last().toString().right(3), "end");
}

TEST_F(HttpClientHostileServerTest, aLargeFastReplyIsNotCutByTheLimitsThatEndATrickle) {
    // Made before the call: the server shares the client's thread, and making it takes a while.
    const Answer large = Answer::json(replyOfSize(8 * 1024 * 1024));
    server.setScript([&](const auto&) { return large; });

    const auto call = post(server.url(), TransferLimits(kShortTimeout));

    ASSERT_FALSE(call->reply.error.has_value()) << describe(call->reply);
    EXPECT_EQ(call->poolDocument.object()["Rows"].toArray().last().toString().size(), 8 * 1024 * 1024 - 30);
}

// A call is never redirected, whatever the kind of redirect: nothing reaches the place it names.
TEST_F(HttpClientHostileServerTest, aRedirectIsNotFollowedAndNamesWhereItPointed) {
    ScriptedHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    const QByteArray target = elsewhere.url("/api/Bridge").toEncoded();
    struct Case {
        int status;
        QByteArray location;
        bool get;
        QString expectedTarget;  // empty: none
        QString expectedMessage; // a pattern
    };
    const QString away = QString::fromLatin1(target);
    const QString awayMessage =
        QStringLiteral("The server answered with a redirect to %1; it was not followed.").arg(away);
    const Case cases[] = {
        {307, target, false, away, awayMessage},
        {308, target, false, away, awayMessage},
        {302, target, false, away, awayMessage},
        {301, target, false, away, awayMessage},
        {303, target, false, away, awayMessage},
        {302, "/somewhere/else", false, server.url("/somewhere/else").toString(),
         QStringLiteral("The server answered with a redirect to %1; it was not followed.")
             .arg(server.url("/somewhere/else").toString())},
        {302,
         {},
         false,
         {},
         "The server answered with a redirect (HTTP status 302) to no address; it was not followed."},
        {300,
         {},
         false,
         {},
         "The server answered with a redirect (HTTP status 300) to no address; it was not followed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " to '" << c.location.toStdString() << "'"
                                        << (c.get ? " for a GET" : ""));
        const qsizetype before = server.requests().size();
        server.setScript([&](const auto&) { return Answer::redirect(c.status, c.location); });
        std::shared_ptr<HttpClientCall> call;
        if (c.get)
            call = getAndWait(server.url("/videos.json"));
        else
            call = post(server.url(), TransferLimits(10));

        ASSERT_TRUE(call->reply.error.has_value());
        EXPECT_EQ(call->reply.error->domain, HttpClient::ErrorDomain);
        EXPECT_EQ(call->reply.error->code, HttpClient::Redirected);
        EXPECT_EQ(call->reply.error->description, c.expectedMessage);
        EXPECT_EQ(call->reply.redirectTarget.toString(), c.expectedTarget);
        EXPECT_EQ(call->reply.httpStatus, c.status);
        EXPECT_EQ(call->poolCalls, 0);
        EXPECT_EQ(server.requests().size(), before + 1);
        EXPECT_EQ(elsewhere.connections(), 0);
        EXPECT_EQ(elsewhere.bytesReceived(), 0);
    }
}

// A document fetched from the product's site is no bridge call: it follows a redirect as the platform
// does by default.
TEST_F(HttpClientHostileServerTest, aDocumentFetchFollowsARedirectAsThePlatformDoes) {
    ScriptedHttpServer elsewhere;
    ASSERT_TRUE(elsewhere.start());
    elsewhere.setScript([](const auto&) { return Answer::json(R"([{"Title":"Moved"}])"); });
    server.setScript(
        [&](const auto&) { return Answer::redirect(302, elsewhere.url("/videos.json").toEncoded()); });
    const auto call = getAndWait(server.url("/videos.json"));
    ASSERT_FALSE(call->reply.error.has_value()) << describe(call->reply);
    EXPECT_EQ(call->reply.document.array().first().toObject()["Title"].toString(), "Moved");
    EXPECT_EQ(elsewhere.requests().size(), 1);
}

// The client asks for packed replies and unpacks them itself, so a body that is not what its encoding
// claims says why it cannot be read.
TEST_F(HttpClientHostileServerTest, packedRepliesAreUnpackedAndBadOnesSayWhy) {
    const QByteArray reply = replyOfSize(100 * 1024);
    struct Case {
        const char* name;
        QByteArray encoding;
        QByteArray body;
        QString error; // empty: the reply is read
    };
    const Case cases[] = {
        {"gzip", "gzip", Packing::pack(reply), {}},
        {"deflate", "deflate", Packing::pack(reply, Packing::Format::Zlib), {}},
        {"bare deflate", "deflate", Packing::pack(reply, Packing::Format::BareDeflate), {}},
        {"brotli", "br", Packing::packBrotli(reply), {}},
        {"zstd", "zstd", Packing::packZstd(reply), {}},
        {"plain text said to be gzip", "gzip", reply,
         "The server's reply could not be decompressed: incorrect header check."},
        {"gzip cut short", "gzip", Packing::pack(reply).chopped(100),
         "The server's reply could not be decompressed: unexpected end of data."},
        {"an encoding not asked for", "compress", reply,
         "The server's reply could not be decompressed: the encoding compress was not asked for."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setScript([&](const auto&) { return Answer::json(c.body, c.encoding); });
        const auto call = post(server.url(), TransferLimits(10));
        // Offered as the network layer offers them when it unpacks by itself: a bridge packs as fast.
        EXPECT_EQ(server.requests().last().header("Accept-Encoding"), "zstd, br, gzip, deflate");
        if (c.error.isEmpty()) {
            ASSERT_FALSE(call->reply.error.has_value()) << describe(call->reply);
            EXPECT_EQ(call->poolDocument.object()["Rows"].toArray().last().toString().right(3), "end");
        } else {
            ASSERT_TRUE(call->reply.error.has_value());
            EXPECT_EQ(call->reply.error->domain, HttpClient::ErrorDomain);
            EXPECT_EQ(call->reply.error->code, HttpClient::BadEncoding);
            EXPECT_EQ(call->reply.error->description, c.error);
            EXPECT_EQ(call->poolCalls, 0);
        }
    }
}

TEST_F(HttpClientHostileServerTest, aRawBodyReaderGetsThePackedBodyUnpackedWithZeroedRoomAfterIt) {
    const QByteArray reply = R"({"Success":true,"Tables":[]})";
    server.setScript([&](const auto&) { return Answer::json(Packing::pack(reply), "gzip"); });
    auto call = std::make_shared<HttpClientCall>();
    QByteArray seen;
    QByteArray room;
    HttpClient::postJsonBody(
        server.url(), kCall, TransferLimits(10), true,
        [&](const QByteArray& raw) -> std::optional<QString> {
            seen = raw;
            if (raw.capacity() - raw.size() >= HttpClient::BodyRoom)
                room = QByteArray(raw.constData() + raw.size(), HttpClient::BodyRoom);
            return std::nullopt;
        },
        call->done());
    ASSERT_TRUE(call->waitForDone());

    ASSERT_FALSE(call->reply.error.has_value()) << describe(call->reply);
    EXPECT_EQ(seen, reply);
    EXPECT_EQ(room, QByteArray(HttpClient::BodyRoom, '\0'));
}

} // namespace
