// The listener's HTTP server on loopback under a sender that tries to hold it: answers never read,
// requests trickled in, bodies held open, a flood of new connections. Nothing it keeps grows without
// bound, and the post under way gets through.
#include "modules/visualstudio/ListenerServer.h"
#include "LoopbackClient.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using loopback::closes;
using loopback::connectRaw;
using loopback::kWait;
using loopback::readUntil;

constexpr qint64 kMaxBody = 64 * 1024;
const QByteArray kAnswer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: "
                           "8\r\nConnection: keep-alive\r\n\r\nReceived";

class ListenerServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A timeout no test waits for, unless it sets a short one.
        server = std::make_unique<ListenerServer>(
            [](const QHostAddress&) { return true; },
            [](bool post, const QUrl& url) { return post && url.path() == QStringLiteral("/b"); },
            [this](bool post, const QUrl& url, const QByteArray& body) {
                if (!post || url.path() != QStringLiteral("/b"))
                    return ListenerServer::Answer{404, "Not Found"};
                bodies.append(body);
                return ListenerServer::Answer{200, "Received"};
            },
            kMaxBody, std::chrono::minutes(10));
        ASSERT_TRUE(server->listen(QHostAddress::LocalHost));
    }

    std::unique_ptr<QTcpSocket> connect() { return connectRaw(server->serverPort()); }

    static QByteArray head(qint64 length, const QByteArray& more = {}) {
        return "POST /b HTTP/1.1\r\nHost: device\r\n" + more +
               "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    }

    // A post whose head has been read: it is told to go on.
    std::unique_ptr<QTcpSocket> postUnderWay(qint64 length, const QByteArray& part) {
        std::unique_ptr<QTcpSocket> socket = connect();
        socket->write(head(length, "Expect: 100-continue\r\n"));
        EXPECT_EQ(readUntil(*socket, "\r\n\r\n"), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
        socket->write(part);
        return socket;
    }

    std::unique_ptr<ListenerServer> server;
    QByteArrayList bodies;
};

// A peer that sends request after request and reads no answer is no longer read once a few answers wait
// to go out; it is read again, and every request answered, once it reads them.
TEST_F(ListenerServerTest, aPeerThatReadsNoAnswersIsNoLongerRead) {
    const std::unique_ptr<QTcpSocket> socket = connect();
    // This side reads no answer either: they wait in the system's buffers, then in the server.
    socket->setReadBufferSize(1);
    const QByteArray request = head(1) + 'x';
    const QByteArray batch = request.repeated(2000);
    // Far more than the system's buffers on both sides take.
    constexpr qint64 kMostRequests = 1'000'000;
    qint64 sent = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (server->waitingConnections() == 1)
                return true;
            if (socket->bytesToWrite() < 4 * batch.size() && sent < kMostRequests) {
                socket->write(batch);
                sent += 2000;
            }
            return false;
        },
        kWait))
        << bodies.size() << " of " << sent << " requests answered";
    EXPECT_LT(bodies.size(), sent);

    // Read, the answers go out and the rest is read too.
    socket->setReadBufferSize(0);
    qint64 received = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            received += socket->readAll().size();
            return received >= sent * kAnswer.size();
        },
        kWait))
        << received / kAnswer.size() << " of " << sent << " answers";
    EXPECT_EQ(received, sent * kAnswer.size());
    EXPECT_EQ(bodies.size(), sent);
    EXPECT_EQ(server->waitingConnections(), 0);
}

// A request trickled in closes once the timeout has passed since its first byte, however often a byte
// comes; what it sent reaches nobody.
TEST_F(ListenerServerTest, aTrickledRequestClosesOnceTheTimeoutHasPassedSinceItBegan) {
    constexpr auto kTimeout = std::chrono::milliseconds(600);
    server->setTimeout(kTimeout);
    const struct {
        const char* what;
        QByteArray begins;
        QByteArray trickled;
    } cases[] = {
        {"a body", head(1000), QByteArray(1000, 'b')},
        {"a chunk", "POST /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n", QByteArray(1000, 'c')},
        {"chunk sizes", "POST /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         QByteArray("1\r\nc\r\n").repeated(200)},
        {"a head", "POST /b HTTP/1.1\r\nX-Long: ", QByteArray(1000, 'h')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QTcpSocket> socket = connect();
        QElapsedTimer since;
        since.start();
        socket->write(c.begins);
        qsizetype sent = 0;
        // A byte each twelfth of the timeout: far more often than the timeout, far from all before it.
        QTimer trickle;
        trickle.setInterval(kTimeout / 12);
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            if (sent < c.trickled.size() && socket->state() == QAbstractSocket::ConnectedState)
                socket->write(c.trickled.mid(sent++, 1));
        });
        trickle.start();
        ASSERT_TRUE(closes(*socket)) << sent << " bytes trickled";
        EXPECT_LT(sent, c.trickled.size());
        // Qt's coarse timers may fire up to 5% early.
        EXPECT_GE(since.elapsed(), kTimeout.count() * 9 / 10);
    }
    EXPECT_TRUE(bodies.isEmpty());
}

// Bodies under way hold no more than a few bodies of the largest size, however many connections send
// them; a body that finds no room waits for it, and all get through as others finish.
TEST_F(ListenerServerTest, theBodiesHeldAtOnceAreBounded) {
    constexpr int kHolders = ListenerServer::HeldBodies;
    constexpr int kWaiters = 2;
    const QByteArray body(kMaxBody, 'm');
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    for (int n = 0; n < kHolders; ++n)
        holders.push_back(postUnderWay(kMaxBody, body.first(kMaxBody / 2)));
    std::vector<std::unique_ptr<QTcpSocket>> waiters;
    for (int n = 0; n < kWaiters; ++n) {
        waiters.push_back(connect());
        waiters.back()->write(head(kMaxBody) + body);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->waitingConnections() == kWaiters; }, kWait));
    EXPECT_EQ(server->heldBodyBytes(), ListenerServer::HeldBodies * kMaxBody);
    EXPECT_TRUE(bodies.isEmpty());

    for (const auto& holder : holders)
        holder->write(body.sliced(kMaxBody / 2));
    for (const auto& sockets : {&holders, &waiters})
        for (const auto& socket : *sockets)
            EXPECT_EQ(readUntil(*socket, "Received"), kAnswer);
    EXPECT_EQ(bodies, QByteArrayList(kHolders + kWaiters, body));
    EXPECT_EQ(server->heldBodyBytes(), 0);
}

// When the connections are all taken, a newcomer closes the one quiet the longest that is not moving a
// body; when every one is, the newcomer is closed. The posts under way get through.
TEST_F(ListenerServerTest, aFloodOfNewConnectionsNeverCutsABodyUnderWay) {
    const struct {
        const char* what;
        int underWay;
    } cases[] = {
        {"one post under way", 1},
        {"every connection moving a body", ListenerServer::MaxConnections},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bodies.clear();
        std::vector<std::unique_ptr<QTcpSocket>> posts;
        for (int n = 0; n < c.underWay; ++n)
            posts.push_back(postUnderWay(10, "first"));

        constexpr int kNewcomers = 3 * ListenerServer::MaxConnections;
        std::vector<std::unique_ptr<QTcpSocket>> newcomers;
        for (int n = 0; n < kNewcomers; ++n)
            newcomers.push_back(connect());
        // All but those that found room are closed.
        const int room = ListenerServer::MaxConnections - c.underWay;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::count_if(newcomers.cbegin(), newcomers.cend(), [](const auto& socket) {
                           return socket->state() == QAbstractSocket::UnconnectedState;
                       }) == kNewcomers - room;
            },
            kWait));

        for (const auto& post : posts) {
            ASSERT_EQ(post->state(), QAbstractSocket::ConnectedState);
            post->write("-last");
            EXPECT_EQ(readUntil(*post, "Received"), kAnswer);
        }
        EXPECT_EQ(bodies, QByteArrayList(c.underWay, "first-last"));
        newcomers.clear();
        posts.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() == 0; }, kWait));
    }
}

// A post sent whole as soon as its connection was made is not closed for newcomers taken in the same
// turn, before the server has read a byte of it: what has come unread is not quiet.
TEST_F(ListenerServerTest, aPostNotReadYetIsNotClosedForNewcomers) {
    const QByteArray body(1000, 'p');
    // Connected and sent while the server takes nothing: all of them are taken in one go afterwards.
    QTcpSocket post;
    post.connectToHost(QHostAddress::LocalHost, server->serverPort());
    ASSERT_TRUE(post.waitForConnected(kWait));
    post.write(head(body.size()) + body);
    ASSERT_TRUE(post.waitForBytesWritten(kWait));
    // Within the system's queue of connections not yet taken.
    constexpr int kNewcomers = ListenerServer::MaxConnections + 8;
    std::vector<std::unique_ptr<QTcpSocket>> newcomers;
    for (int n = 0; n < kNewcomers; ++n) {
        newcomers.push_back(std::make_unique<QTcpSocket>());
        newcomers.back()->connectToHost(QHostAddress::LocalHost, server->serverPort());
        ASSERT_TRUE(newcomers.back()->waitForConnected(kWait));
    }

    EXPECT_EQ(readUntil(post, "Received"), kAnswer);
    EXPECT_EQ(bodies, QByteArrayList{body});
}

} // namespace
