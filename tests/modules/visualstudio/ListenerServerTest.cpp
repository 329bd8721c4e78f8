// The listener's HTTP server on loopback under a sender that tries to hold it: answers never read,
// requests trickled in, bodies held open, a flood of new connections. Nothing it keeps grows without
// bound, and the post under way gets through.
#include "modules/visualstudio/ListenerServer.h"
#include "LoopbackClient.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <malloc.h>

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
        // Nor a grace, unless it sets a short one.
        server->setMinimumRate(ListenerServer::DefaultMinimumRate, std::chrono::minutes(10));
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

// A peer that sends request after request and reads no answer is read only as fast as its answers go out:
// once the system holds all it takes of them, nothing more is read, however much more it sends, and the
// answers the server holds stay within a few. It is read again, and every request answered, once it reads
// them.
TEST_F(ListenerServerTest, aPeerThatReadsNoAnswersIsNoLongerRead) {
    const std::unique_ptr<QTcpSocket> socket = connect();
    // This side reads no answer either: they wait in the system's buffers, then in the server.
    socket->setReadBufferSize(1);
    const QByteArray request = head(1) + 'x';
    const QByteArray batch = request.repeated(2000);
    // Far more than the system's buffers on both sides take.
    constexpr qint64 kMostRequests = 2'000'000;
    // What piles up on this side once the server reads no more, which one that read on would take.
    constexpr qint64 kPiledUp = 4 * 1024 * 1024;
    qint64 sent = 0;
    qint64 mostUnsent = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            mostUnsent = std::max(mostUnsent, server->unsentAnswerBytes());
            if (socket->bytesToWrite() >= kPiledUp)
                return true;
            for (int n = 0; n < 8 && sent < kMostRequests; ++n) {
                socket->write(batch);
                sent += 2000;
            }
            return false;
        },
        kWait))
        << bodies.size() << " of " << sent << " requests answered";
    mostUnsent = std::max(mostUnsent, server->unsentAnswerBytes());
    EXPECT_LE(mostUnsent, ListenerServer::MaxUnsent + kAnswer.size());
    EXPECT_EQ(server->waitingConnections(), 1);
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

// Room set aside for a declared body is counted, not allocated: peers that declare the largest body and
// send none of it cost the process next to nothing.
TEST_F(ListenerServerTest, aDeclaredBodyCostsMemoryOnlyAsItsBytesCome) {
    constexpr qint64 kLargeBody = 8 * 1024 * 1024;
    ListenerServer large([](const QHostAddress&) { return true; }, [](bool, const QUrl&) { return true; },
                         [](bool, const QUrl&, const QByteArray&) {
                             return ListenerServer::Answer{200, "OK"};
                         },
                         kLargeBody, std::chrono::minutes(10));
    large.setMinimumRate(ListenerServer::DefaultMinimumRate, std::chrono::minutes(10));
    ASSERT_TRUE(large.listen(QHostAddress::LocalHost));
    const auto heapInUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks + info.hblkhd);
    };
    const qint64 before = heapInUse();
    std::vector<std::unique_ptr<QTcpSocket>> declarers;
    for (int n = 0; n < ListenerServer::HeldBodies; ++n) {
        declarers.push_back(connectRaw(large.serverPort()));
        declarers.back()->write(head(kLargeBody) + "x");
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return large.heldBodyBytes() == ListenerServer::HeldBodies * kLargeBody; }, kWait));
    EXPECT_LT(heapInUse() - before, kLargeBody);
}

// When the connections are all taken, a newcomer closes the one quiet the longest; a body under way gives
// way only when every place holds one, and then once: the newcomers that follow take each other's places.
// A post cut off is told; the others get through.
TEST_F(ListenerServerTest, aFloodOfNewConnectionsTakesTheirOwnPlacesNotThoseOfBodiesUnderWay) {
    const struct {
        const char* what;
        int underWay;
        int cut;
    } cases[] = {
        {"one post under way", 1, 0},
        {"every connection moving a body", ListenerServer::MaxConnections, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bodies.clear();
        QSignalSpy turnedAway(server.get(), &ListenerServer::postTurnedAway);
        std::vector<std::unique_ptr<QTcpSocket>> posts;
        for (int n = 0; n < c.underWay; ++n)
            posts.push_back(postUnderWay(10, "first"));

        constexpr int kNewcomers = 3 * ListenerServer::MaxConnections;
        std::vector<std::unique_ptr<QTcpSocket>> newcomers;
        for (int n = 0; n < kNewcomers; ++n)
            newcomers.push_back(connect());
        const auto closed = [](const std::vector<std::unique_ptr<QTcpSocket>>& sockets) {
            return std::count_if(sockets.cbegin(), sockets.cend(), [](const auto& socket) {
                return socket->state() == QAbstractSocket::UnconnectedState;
            });
        };
        // All but those that found room are closed, and the last newcomer always finds room.
        const int room = std::max(ListenerServer::MaxConnections - c.underWay + c.cut, 1);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return closed(newcomers) == kNewcomers - room && closed(posts) == c.cut; }, kWait));
        EXPECT_EQ(newcomers.back()->state(), QAbstractSocket::ConnectedState);
        EXPECT_EQ(turnedAway.count(), c.cut);

        for (const auto& post : posts) {
            if (post->state() != QAbstractSocket::ConnectedState)
                continue;
            post->write("-last");
            EXPECT_EQ(readUntil(*post, "Received"), kAnswer);
        }
        EXPECT_EQ(bodies, QByteArrayList(c.underWay - c.cut, "first-last"));
        newcomers.clear();
        posts.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() == 0; }, kWait));
    }
}

// Requests begun and left part-way hold every place, and more keep coming. The PC's post, sent once,
// takes the place of the one that has come in slowest and is answered; each post cut off for it is told.
TEST_F(ListenerServerTest, requestsLeftUnfinishedGiveTheirPlacesToAPost) {
    QSignalSpy turnedAway(server.get(), &ListenerServer::postTurnedAway);
    constexpr int kLeft = 50;
    std::vector<std::unique_ptr<QTcpSocket>> left;
    for (int n = 0; n < kLeft; ++n) {
        left.push_back(connect());
        left.back()->write(head(100) + "8 bytes.");
        // Sent before the next comes, so that no place is taken from one not begun yet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return left.back()->bytesToWrite() == 0; }, kWait));
    }
    const auto closed = [&] {
        return std::count_if(left.cbegin(), left.cend(), [](const auto& socket) {
            return socket->state() == QAbstractSocket::UnconnectedState;
        });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed() == kLeft - ListenerServer::MaxConnections; }, kWait));
    ASSERT_EQ(server->connectionCount(), ListenerServer::MaxConnections);
    // Only those whose head had been read were known to be posts.
    const qsizetype toldBefore = turnedAway.count();

    const std::unique_ptr<QTcpSocket> post = connect();
    post->write(head(12) + "Build done.\n");
    EXPECT_EQ(readUntil(*post, "Received"), kAnswer);
    EXPECT_EQ(bodies, QByteArrayList{"Build done.\n"});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return closed() == kLeft - ListenerServer::MaxConnections + 1; }, kWait));
    EXPECT_EQ(turnedAway.count(), toldBefore + 1);
    for (const QList<QVariant>& told : std::as_const(turnedAway))
        EXPECT_EQ(told.at(0).toUrl().path(), QStringLiteral("/b"));
}

// Every place is held by a request trickled in a byte at a time, too slowly to finish for ages. The post
// that comes takes the place of one of them and is answered; a request cut off is told when its head had
// been read and it would have reached a handler, and nothing is told when no post was lost.
TEST_F(ListenerServerTest, tricklingHoldersGiveAPlaceToAPost) {
    const QByteArray declared = QByteArray::number(kMaxBody / 16);
    const struct {
        const char* what;
        QByteArray head;
        bool told;
    } cases[] = {
        {"heads trickled", "POST /b HTTP/1.1\r\nX-Long: ", false},
        {"bodies trickled",
         "POST /b HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " + declared + "\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bodies.clear();
        QSignalSpy turnedAway(server.get(), &ListenerServer::postTurnedAway);
        std::vector<std::unique_ptr<QTcpSocket>> holders;
        std::vector<QByteArray> heard(ListenerServer::MaxConnections);
        for (int n = 0; n < ListenerServer::MaxConnections; ++n) {
            holders.push_back(connect());
            holders.back()->write(c.head);
        }
        int trickled = 0;
        QTimer trickle;
        trickle.setInterval(20);
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            for (const auto& holder : holders)
                if (holder->state() == QAbstractSocket::ConnectedState)
                    holder->write("h");
            ++trickled;
        });
        trickle.start();
        // Every place held, and every holder moving: a body once it has been told to go on.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (size_t n = 0; n < holders.size(); ++n)
                    heard[n] += holders[n]->readAll();
                return server->connectionCount() == ListenerServer::MaxConnections && trickled >= 3 &&
                       (!c.told || std::all_of(heard.cbegin(), heard.cend(), [](const QByteArray& reply) {
                           return reply == "HTTP/1.1 100 Continue\r\n\r\n";
                       }));
            },
            kWait));

        const std::unique_ptr<QTcpSocket> post = connect();
        post->write(head(12) + "Build done.\n");
        EXPECT_EQ(readUntil(*post, "Received"), kAnswer);
        EXPECT_EQ(bodies, QByteArrayList{"Build done.\n"});
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return std::count_if(holders.cbegin(), holders.cend(), [](const auto& holder) {
                           return holder->state() == QAbstractSocket::UnconnectedState;
                       }) == 1;
            },
            kWait));
        EXPECT_EQ(turnedAway.count(), c.told ? 1 : 0);
        trickle.stop();
        holders.clear();
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() <= 1; }, kWait));
    }
}

// A request that comes in slower than the minimum rate is answered 408 and closed once its grace has
// passed, head and body alike; one that keeps the rate arrives, and so does one the server itself holds
// back from reading while bodies before it take all the room.
TEST_F(ListenerServerTest, aRequestSlowerThanTheMinimumRateIsClosedAfterTheGrace) {
    constexpr auto kGrace = std::chrono::milliseconds(300);
    constexpr qint64 kRate = 200;
    server->setMinimumRate(kRate, kGrace);
    const struct {
        const char* what;
        QByteArray begins;
        QByteArray sent;
        qsizetype perTick; // bytes sent each twentieth of a second
        bool arrives;
    } cases[] = {
        {"a slow body", head(1000), QByteArray(1000, 'b'), 1, false},
        {"a slow chunk", "POST /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3e8\r\n",
         QByteArray(1000, 'c'), 1, false},
        {"a slow head", "POST /b HTTP/1.1\r\nX-Long: ", QByteArray(1000, 'h'), 1, false},
        // A hundred times the rate, and past the grace before it is all in.
        {"a body at the rate", head(8000), QByteArray(8000, 'r'), 400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bodies.clear();
        const std::unique_ptr<QTcpSocket> socket = connect();
        QElapsedTimer since;
        since.start();
        socket->write(c.begins);
        qsizetype sent = 0;
        QTimer trickle;
        trickle.setInterval(50);
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            if (sent < c.sent.size() && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(c.sent.mid(sent, c.perTick));
                sent += c.perTick;
            }
        });
        trickle.start();
        const QByteArray reply = readUntil(*socket, c.arrives ? "Received" : "\r\n\r\nRequest Timeout");
        if (c.arrives) {
            EXPECT_EQ(reply, kAnswer);
            EXPECT_EQ(bodies, QByteArrayList{c.sent});
            EXPECT_GE(since.elapsed(), kGrace.count());
            continue;
        }
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 408 Request Timeout\r\n")) << reply.toStdString();
        EXPECT_TRUE(closes(*socket));
        EXPECT_LT(sent, c.sent.size());
        // Qt's coarse timers may fire up to 5% early.
        EXPECT_GE(since.elapsed(), kGrace.count() * 9 / 10);
        EXPECT_TRUE(bodies.isEmpty());
    }

    // Bodies that take all the room and keep the rate; one more is not told to go on until they are in,
    // far longer than the grace, and is not closed meanwhile for the few bytes of its head.
    const QByteArray body(kMaxBody, 'm');
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    for (int n = 0; n < ListenerServer::HeldBodies; ++n)
        holders.push_back(postUnderWay(kMaxBody, {}));
    const std::unique_ptr<QTcpSocket> waiter = connect();
    waiter->write(head(kMaxBody, "Expect: 100-continue\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->waitingConnections() == 1; }, kWait));
    bodies.clear();
    QElapsedTimer waited;
    waited.start();
    qsizetype sent = 0;
    QTimer keepUp;
    keepUp.setInterval(20);
    QObject::connect(&keepUp, &QTimer::timeout, [&] {
        // Well over the rate, and all in only after a few graces.
        const qsizetype piece = kMaxBody / 64;
        if (sent < kMaxBody) {
            for (const auto& holder : holders)
                holder->write(body.sliced(sent, piece));
            sent += piece;
        }
    });
    keepUp.start();
    EXPECT_EQ(readUntil(*waiter, "\r\n\r\n"), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    EXPECT_GE(waited.elapsed(), 2 * kGrace.count());
    waiter->write(body);
    for (const auto& holder : holders)
        EXPECT_EQ(readUntil(*holder, "Received"), kAnswer);
    EXPECT_EQ(readUntil(*waiter, "Received"), kAnswer);
    EXPECT_EQ(bodies, QByteArrayList(ListenerServer::HeldBodies + 1, body));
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
