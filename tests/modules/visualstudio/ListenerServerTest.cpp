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

// Why each post cut off was, in order. A vector: Qt 6.4 compares an empty list of plain values through
// memcmp of a null pointer.
std::vector<ListenerServer::Cut> cuts(const QSignalSpy& cutOff) {
    std::vector<ListenerServer::Cut> why;
    for (const QList<QVariant>& told : cutOff)
        why.push_back(told.at(1).value<ListenerServer::Cut>());
    return why;
}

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

// A request that keeps moving at or above the minimum rate is never cut for its total time, however its
// body is framed: it arrives whole long after the timeout, which bounds only a connection on which
// nothing moves.
TEST_F(ListenerServerTest, aRequestThatKeepsMovingIsNotCutForItsTotalTime) {
    constexpr auto kTimeout = std::chrono::milliseconds(300);
    constexpr qint64 kRate = 200;
    server->setTimeout(kTimeout);
    server->setMinimumRate(kRate, kTimeout);
    QSignalSpy cutOff(server.get(), &ListenerServer::postCutOff);
    const struct {
        const char* what;
        QByteArray begins;
        QByteArray sent;
        QByteArray body;
    } cases[] = {
        {"a body", head(6000), QByteArray(6000, 'b'), QByteArray(6000, 'b')},
        {"one chunk", "POST /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1770\r\n",
         QByteArray(6000, 'c') + "\r\n0\r\n\r\n", QByteArray(6000, 'c')},
        {"many chunks", "POST /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
         QByteArray("1\r\nc\r\n").repeated(1000) + "0\r\n\r\n", QByteArray(1000, 'c')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bodies.clear();
        const std::unique_ptr<QTcpSocket> socket = connect();
        QElapsedTimer since;
        since.start();
        socket->write(c.begins);
        // Ten times the rate, a piece each twentieth of a second: all in only after ten timeouts.
        constexpr qsizetype kPiece = kRate / 2;
        qsizetype sent = 0;
        QTimer steady;
        steady.setInterval(50);
        QObject::connect(&steady, &QTimer::timeout, [&] {
            if (sent < c.sent.size() && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(c.sent.mid(sent, kPiece));
                sent += kPiece;
            }
        });
        steady.start();
        EXPECT_EQ(readUntil(*socket, "Received"), kAnswer);
        EXPECT_EQ(bodies, QByteArrayList{c.body});
        EXPECT_GE(since.elapsed(), 5 * kTimeout.count());
    }
    EXPECT_TRUE(cuts(cutOff).empty());
}

// Every post closed before its end is told, with why; a request not yet known to be a post is not.
TEST_F(ListenerServerTest, everyPostClosedBeforeItsEndIsToldWithWhy) {
    constexpr auto kTimeout = std::chrono::milliseconds(300);
    server->setTimeout(kTimeout);
    // Longer than the timeout, so that a post that stops is told as stopped, not as slow.
    server->setMinimumRate(200, 3 * kTimeout);
    using Cut = ListenerServer::Cut;
    const struct {
        const char* what;
        QByteArray sent;
        bool trickles; // a byte each twentieth of a second, below the rate
        bool aborts;   // the peer breaks the connection once it is sent
        std::vector<Cut> told;
    } cases[] = {
        {"below the minimum rate", head(1000), true, false, {Cut::TooSlow}},
        {"nothing more for the timeout", head(1000) + "part", false, false, {Cut::Stalled}},
        {"the peer gone part-way", head(1000) + "part", false, true, {Cut::Ended}},
        {"a chunk that breaks its framing",
         "POST /b HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n4\r\npartXX",
         false,
         false,
         {Cut::Malformed}},
        {"only a head, unfinished", "POST /b HTTP/1.1\r\nX-Long: ", false, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSignalSpy cutOff(server.get(), &ListenerServer::postCutOff);
        const std::unique_ptr<QTcpSocket> socket = connect();
        socket->write(c.sent);
        QTimer trickle;
        trickle.setInterval(50);
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write("t");
        });
        if (c.trickles)
            trickle.start();
        if (c.aborts) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return server->heldBodyBytes() == 1000; }, kWait));
            socket->abort();
        } else {
            ASSERT_TRUE(closes(*socket));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() == 0; }, kWait));
        EXPECT_EQ(cuts(cutOff), c.told);
        for (const QList<QVariant>& told : std::as_const(cutOff))
            EXPECT_EQ(told.at(0).toUrl().path(), QStringLiteral("/b"));
    }
    EXPECT_TRUE(bodies.isEmpty());
}

// A post that the server holds back, waiting for room while bodies before it take all of it, is judged
// by its own pace, not by the time it has waited: a newcomer takes the place of a request trickled in
// below the rate, never the waiting post, and the post arrives once room frees.
TEST_F(ListenerServerTest, aPostWaitingForRoomIsNotTheOneThatGivesWay) {
    server->setTimeout(std::chrono::milliseconds(300));
    QSignalSpy cutOff(server.get(), &ListenerServer::postCutOff);
    const QByteArray body(kMaxBody, 'm');
    std::vector<std::unique_ptr<QTcpSocket>> holders;
    for (int n = 0; n < ListenerServer::HeldBodies; ++n)
        holders.push_back(postUnderWay(kMaxBody, {}));
    const std::unique_ptr<QTcpSocket> waiter = connect();
    waiter->write(head(12, "Expect: 100-continue\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->waitingConnections() == 1; }, kWait));
    std::vector<std::unique_ptr<QTcpSocket>> heads;
    while (server->connectionCount() < ListenerServer::MaxConnections) {
        const qsizetype before = server->connectionCount();
        heads.push_back(connect());
        heads.back()->write("POST /b HTTP/1.1\r\nX-Long: ");
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->connectionCount() > before; }, kWait));
    }
    // The holders well over the rate, the heads far under it; the post has waited many timeouts before
    // the newcomer comes.
    qsizetype sent = 0;
    QTimer move;
    move.setInterval(20);
    QObject::connect(&move, &QTimer::timeout, [&] {
        if (sent + 64 >= kMaxBody)
            return;
        for (const auto& holder : holders)
            holder->write(body.sliced(sent, 64));
        sent += 64;
        for (const auto& head : heads)
            if (head->state() == QAbstractSocket::ConnectedState && sent % 320 == 0)
                head->write("h");
    });
    move.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent >= kMaxBody / 8; }, kWait));
    const std::unique_ptr<QTcpSocket> newcomer = connect();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::any_of(heads.cbegin(), heads.cend(), [](const auto& head) {
                return head->state() == QAbstractSocket::UnconnectedState;
            });
        },
        kWait));
    EXPECT_EQ(waiter->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(server->waitingConnections(), 1);

    // The rest of the bodies at once: room frees, and the post is told to go on.
    move.stop();
    for (const auto& holder : holders)
        holder->write(body.sliced(sent));
    for (const auto& holder : holders)
        EXPECT_EQ(readUntil(*holder, "Received"), kAnswer);
    EXPECT_EQ(readUntil(*waiter, "\r\n\r\n"), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    waiter->write("Build done.\n");
    EXPECT_EQ(readUntil(*waiter, "Received"), kAnswer);
    EXPECT_TRUE(bodies.contains("Build done.\n"));
    EXPECT_TRUE(cuts(cutOff).empty());
}

// Posts that hold every place and keep moving at or above the minimum rate do not give way to a
// newcomer that has sent nothing: it waits, unread, and takes the first place that frees.
TEST_F(ListenerServerTest, aSilentNewcomerMakesNoPostThatMovesGiveWay) {
    // Below the default rate; over the whole life of each post, as the grace is long.
    constexpr qint64 kRate = 200;
    QSignalSpy cutOff(server.get(), &ListenerServer::postCutOff);
    const QByteArray body(2000, 'p');
    std::vector<std::unique_ptr<QTcpSocket>> posts;
    for (int n = 0; n < ListenerServer::MaxConnections; ++n)
        posts.push_back(postUnderWay(body.size(), {}));
    // Five times the rate, a piece each twentieth of a second.
    constexpr qsizetype kPiece = kRate / 4;
    qsizetype sent = 0;
    QTimer move;
    move.setInterval(50);
    QObject::connect(&move, &QTimer::timeout, [&] {
        if (sent >= body.size())
            return;
        for (const auto& post : posts)
            post->write(body.sliced(sent, kPiece));
        sent += kPiece;
    });
    move.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent >= body.size() / 2; }, kWait));
    std::vector<std::unique_ptr<QTcpSocket>> newcomers;
    for (int n = 0; n < 3; ++n)
        newcomers.push_back(connect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->isNewcomerWaiting(); }, kWait));
    EXPECT_EQ(server->connectionCount(), ListenerServer::MaxConnections);

    for (const auto& post : posts)
        EXPECT_EQ(readUntil(*post, "Received"), kAnswer);
    EXPECT_EQ(bodies, QByteArrayList(ListenerServer::MaxConnections, body));
    EXPECT_TRUE(cuts(cutOff).empty());
    // Done, the posts free their places for the newcomers.
    posts.clear();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !server->isNewcomerWaiting() && server->connectionCount() == 3; }, kWait));
    for (const auto& newcomer : newcomers)
        EXPECT_EQ(newcomer->state(), QAbstractSocket::ConnectedState);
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
        QSignalSpy cutOff(server.get(), &ListenerServer::postCutOff);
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
        EXPECT_EQ(cuts(cutOff), std::vector(size_t(c.cut), ListenerServer::Cut::TurnedAway));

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
    QSignalSpy cutOff(server.get(), &ListenerServer::postCutOff);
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
    const qsizetype toldBefore = cutOff.count();

    const std::unique_ptr<QTcpSocket> post = connect();
    post->write(head(12) + "Build done.\n");
    EXPECT_EQ(readUntil(*post, "Received"), kAnswer);
    EXPECT_EQ(bodies, QByteArrayList{"Build done.\n"});
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return closed() == kLeft - ListenerServer::MaxConnections + 1; }, kWait));
    EXPECT_EQ(cutOff.count(), toldBefore + 1);
    for (const QList<QVariant>& told : std::as_const(cutOff))
        EXPECT_EQ(told.at(0).toUrl().path(), QStringLiteral("/b"));
    EXPECT_EQ(cuts(cutOff), std::vector(size_t(cutOff.count()), ListenerServer::Cut::TurnedAway));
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
        QSignalSpy cutOff(server.get(), &ListenerServer::postCutOff);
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
        EXPECT_EQ(cuts(cutOff), std::vector(c.told ? 1u : 0u, ListenerServer::Cut::TurnedAway));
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
