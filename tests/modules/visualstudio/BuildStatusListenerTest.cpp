// The build-status listener on loopback, driven by raw requests from another process or this one: only a
// POST of UTF-8 text to the build path from the PC's address reaches the handler, the listener keeps
// working after every bad request, and no peer can hold it with a huge body or many idle connections.
#include "modules/visualstudio/BuildStatusListener.h"
#include "LoopbackClient.h"
#include "core/errors/PLNException.h"
#include "modules/visualstudio/ListenerServer.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

using loopback::closes;
using loopback::kWait;
using loopback::readUntil;

class BuildStatusListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Listener::resetForTesting();
        listener = Listener::singleton();
        const RequestHandlerPtr handler =
            listener->addRequestHandler(QStringLiteral("/buildstatus"), [this](const QString& text) {
                shown = text;
                ++calls;
            });
        handler->troubleTold = [this](RequestHandler::Trouble trouble) { troubles.push_back(trouble); };
        listener->setAllowedPeers({QHostAddress(QStringLiteral("127.0.0.1"))});
        listener->start(0);
    }

    void TearDown() override { Listener::resetForTesting(); }

    // What a client got: the status code (0 when no answer came) and the body.
    struct Reply {
        int status = 0;
        QString body;
    };

    // Runs the program to its end; the listener answers on this thread, so the wait keeps its events
    // running.
    static QByteArray run(const QString& program, const QStringList& arguments, const QByteArray& input) {
        QProcess client;
        client.start(program, arguments);
        EXPECT_TRUE(client.waitForStarted(kWait));
        client.write(input);
        client.closeWriteChannel();
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, kWait));
        return client.readAllStandardOutput();
    }

    // One request by curl from that local address, with the target sent as written.
    // extra: further options, which may replace the "Expect:" header that keeps curl from waiting.
    Reply curl(const QByteArray& method, const QByteArray& target, const QByteArray& body,
               const char* from = "127.0.0.1", const QStringList& extra = {}) {
        QStringList arguments{QStringLiteral("-s"),          QStringLiteral("--path-as-is"),
                              QStringLiteral("-X"),          QString::fromLatin1(method),
                              QStringLiteral("--interface"), QString::fromLatin1(from),
                              QStringLiteral("-H"),          QStringLiteral("Expect:"),
                              QStringLiteral("-w"),          QStringLiteral("\n%{http_code}")};
        arguments += extra;
        if (method == "POST")
            arguments << QStringLiteral("-H") << QStringLiteral("Content-Type: text/plain")
                      << QStringLiteral("--data-binary") << QStringLiteral("@-");
        arguments << QStringLiteral("http://127.0.0.1:%1").arg(listener->listenerPort) +
                         QString::fromLatin1(target);
        const QString out = QString::fromLatin1(run(QStringLiteral("curl"), arguments, body));
        const qsizetype split = out.lastIndexOf(QLatin1Char('\n'));
        return {out.mid(split + 1).trimmed().toInt(), out.left(split).trimmed()};
    }

    // Bytes that are no proper request, sent raw by a separate process that closes once they are out.
    void sendRaw(const QByteArray& bytes) {
        const QByteArray out = run(QStringLiteral("python3"),
                                   {QStringLiteral(LISTENER_REQUEST_SCRIPT), QStringLiteral("127.0.0.1"),
                                    QString::number(listener->listenerPort), QStringLiteral("127.0.0.1"),
                                    QStringLiteral("send")},
                                   bytes);
        EXPECT_EQ(out.trimmed(), QByteArray("SENT"));
    }

    std::unique_ptr<QTcpSocket> connectRaw() { return loopback::connectRaw(quint16(listener->listenerPort)); }

    Listener* listener = nullptr;
    QString shown = QStringLiteral("before");
    int calls = 0;
    // A vector: Qt 6.4 compares an empty list of plain values through memcmp of a null pointer.
    std::vector<RequestHandler::Trouble> troubles;
};

TEST_F(BuildStatusListenerTest, onlyAPostOfTextToTheBuildPathFromThePcReachesTheHandler) {
    ASSERT_TRUE(listener->isStarted());
    struct Case {
        const char* what;
        QByteArray method; // empty: the raw bytes go as they are
        QByteArray target;
        QByteArray body;
        const char* from;
        int status; // 0: no answer
        bool replaces;
    };
    const QByteArray cut =
        "POST /buildstatus HTTP/1.1\r\nHost: device\r\nContent-Length: 100\r\n\r\nonly part";
    const Case cases[] = {
        {"post", "POST", "/buildstatus", "Build started", "127.0.0.1", 200, true},
        {"empty post", "POST", "/buildstatus", "", "127.0.0.1", 200, false},
        {"get", "GET", "/buildstatus", "", "127.0.0.1", 404, false},
        {"query", "POST", "/buildstatus?step=1", "x", "127.0.0.1", 404, false},
        {"other path", "POST", "/status", "x", "127.0.0.1", 404, false},
        {"dot segments", "POST", "/x/../buildstatus", "x", "127.0.0.1", 404, false},
        {"file outside", "GET", "/../../../../etc/passwd", "", "127.0.0.1", 404, false},
        {"oversized", "POST", "/buildstatus", QByteArray(Listener::MaxBodySize + 1, 'a'), "127.0.0.1", 413,
         false},
        {"another host", "POST", "/buildstatus", "intruder", "127.0.0.2", 0, false},
        {"garbage", "", "", QByteArrayLiteral("\x00\x01\x02 NOT HTTP AT ALL\r\n\r\n"), "127.0.0.1", 0, false},
        {"cut", "", "", cut, "127.0.0.1", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = shown;
        const int callsBefore = calls;

        if (c.method.isEmpty()) {
            sendRaw(c.body);
        } else {
            const Reply reply = curl(c.method, c.target, c.body, c.from);
            EXPECT_EQ(reply.status, c.status);
            EXPECT_EQ(reply.body == QStringLiteral("Received"), c.status == 200)
                << reply.body.left(80).toStdString();
            EXPECT_FALSE(reply.body.contains(QStringLiteral("root:")));
        }
        EXPECT_EQ(calls, callsBefore + (c.replaces ? 1 : 0));
        EXPECT_EQ(shown, c.replaces ? QStringLiteral("Build started") : before);
        // Only a post too large for the tab, or one whose sender went before its end, is told to it.
        const bool cutShort = QByteArray(c.what) == "cut";
        const std::vector<RequestHandler::Trouble> told =
            c.status == 413 ? std::vector{RequestHandler::Trouble::TooLarge}
            : cutShort      ? std::vector{RequestHandler::Trouble::Ended}
                            : std::vector<RequestHandler::Trouble>{};
        // The sender's end reaches the listener as an event of its own, after the sender's process is gone.
        if (!told.empty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !troubles.empty(); }, kWait));
        }
        EXPECT_EQ(troubles, told);
        troubles.clear();

        // A good post works after each.
        const QByteArray after = QByteArray("after ") + c.what;
        const Reply good = curl("POST", "/buildstatus", after);
        EXPECT_EQ(good.status, 200);
        EXPECT_EQ(good.body, QStringLiteral("Received"));
        EXPECT_EQ(shown, QString::fromLatin1(after));
    }
}

// What the PC may speak: a body by length or in chunks, after "Expect: 100-continue", several posts on
// one kept-alive connection.
TEST_F(BuildStatusListenerTest, aPostArrivesHoweverThePcFramesIt) {
    const struct {
        const char* what;
        QStringList options;
    } cases[] = {
        {"by length", {}},
        {"chunked", {QStringLiteral("-H"), QStringLiteral("Transfer-Encoding: chunked")}},
        {"expecting continue", {QStringLiteral("-H"), QStringLiteral("Expect: 100-continue")}},
        {"chunked expecting continue",
         {QStringLiteral("-H"), QStringLiteral("Transfer-Encoding: chunked"), QStringLiteral("-H"),
          QStringLiteral("Expect: 100-continue")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray body = QByteArray("Build output ") + c.what + '\n' + QByteArray(300000, 'o');
        const Reply reply = curl("POST", "/buildstatus", body, "127.0.0.1", c.options);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, QStringLiteral("Received"));
        EXPECT_EQ(shown, QString::fromLatin1(body));
    }

    // Two posts in one run of curl share a connection: the second makes none.
    const QString url = QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(listener->listenerPort);
    const QByteArray out =
        run(QStringLiteral("curl"),
            {QStringLiteral("-s"), QStringLiteral("-w"), QStringLiteral(" %{num_connects}\n"),
             QStringLiteral("--data-binary"), QStringLiteral("first"), url, QStringLiteral("--next"),
             QStringLiteral("-w"), QStringLiteral(" %{num_connects}\n"), QStringLiteral("--data-binary"),
             QStringLiteral("second"), url},
            {});
    EXPECT_EQ(out, QByteArray("Received 1\nReceived 0\n"));
    EXPECT_EQ(shown, QStringLiteral("second"));
}

// Text that is not UTF-8 reaches the handler with each bad byte as U+FFFD, a sequence cut at the end too,
// and the handler is told; the PC hears "Received".
TEST_F(BuildStatusListenerTest, textThatIsNotUtf8ArrivesWithEachBadByteReplacedAndIsTold) {
    const QString replaced(QChar::ReplacementCharacter);
    const struct {
        const char* what;
        QByteArray body;
        QString arrives;
        bool told;
    } cases[] = {
        {"Windows-1252", "Caf\xe9 Build succeeded", "Caf" + replaced + " Build succeeded", true},
        {"cut at the end", "Build succeeded \xe2\x82", "Build succeeded " + replaced + replaced, true},
        {"two bad bytes", "Build \xff\xfe failed", "Build " + replaced + replaced + " failed", true},
        {"a NUL", QByteArray("Build\0 succeeded", 16), QStringLiteral("Build") + QChar(0) + " succeeded",
         false},
        {"UTF-8", "Caf\xc3\xa9 \xe2\x9c\x93", QStringLiteral(u"Caf\u00e9 \u2713"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        troubles.clear();
        const Reply reply = curl("POST", "/buildstatus", c.body);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, QStringLiteral("Received"));
        EXPECT_EQ(shown, c.arrives);
        EXPECT_EQ(troubles, c.told ? std::vector{RequestHandler::Trouble::NotUtf8}
                                   : std::vector<RequestHandler::Trouble>{});
    }
}

// A head that others could read differently is answered 400 at once, and the connection closed, so that
// nothing after it is taken for a request: white space before a colon, a bare LF or CR, a chunk size
// other than hex digits. The timeout is far beyond the wait, so the answer is never the timeout's.
TEST_F(BuildStatusListenerTest, aHeadReadableTwoWaysIsRefusedAtOnce) {
    listener->setTimeout(std::chrono::minutes(10));
    const QByteArray smuggled =
        "POST /buildstatus HTTP/1.1\r\nHost: device\r\nContent-Length: 8\r\n\r\nsmuggled";
    const QByteArray post = "POST /buildstatus HTTP/1.1\r\nHost: device\r\n";
    const QByteArray chunked = post + "Transfer-Encoding: chunked\r\n\r\n";
    const struct {
        const char* what;
        QByteArray sent;
    } cases[] = {
        {"tab before the colon of the length",
         post + "Content-Length\t: " + QByteArray::number(smuggled.size()) + "\r\n\r\n" + smuggled},
        {"tab before the colon of the encoding", post + "Transfer-Encoding\t: chunked\r\n\r\n" +
                                                     QByteArray::number(smuggled.size(), 16) + "\r\n" +
                                                     smuggled + "\r\n0\r\n\r\n"},
        {"space before the colon", post + "Content-Length : 3\r\n\r\nabc"},
        {"folded line", post + "Content-Length: 3\r\n X-More: 1\r\n\r\nabc"},
        {"bare LF ends", "POST /buildstatus HTTP/1.1\nHost: device\nContent-Length: 3\n\nabc"},
        {"one bare LF", post + "Content-Length: 3\n\r\n\r\nabc"},
        {"a bare CR", post + "Content-Length: 3\rX: y\r\n\r\nabc"},
        {"a NUL", post + QByteArray("X: \0\r\nContent-Length: 3\r\n\r\nabc", 30)},
        {"tab in the request line", "POST\t/buildstatus HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc"},
        // Only spaces and tabs are blanks around a value; other readers may not take these as blanks.
        {"vertical tab before the encoding", post + "Transfer-Encoding: \vchunked\r\n\r\n" +
                                                 QByteArray::number(smuggled.size(), 16) + "\r\n" + smuggled +
                                                 "\r\n0\r\n\r\n"},
        {"form feed after the length", post + "Content-Length: 3\f\r\n\r\nabc"},
        {"a control character in a value", post + "X-Note: a\x01b\r\nContent-Length: 3\r\n\r\nabc"},
        {"chunk size 0x5", chunked + "0x5\r\nhello\r\n0\r\n\r\n"},
        {"chunk size +5", chunked + "+5\r\nhello\r\n0\r\n\r\n"},
        {"chunk size after a blank", chunked + " 5\r\nhello\r\n0\r\n\r\n"},
        {"chunk size with a blank after", chunked + "5 \r\nhello\r\n0\r\n\r\n"},
        {"chunk size ending in a bare LF", chunked + "5\nhello\r\n0\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QTcpSocket> socket = connectRaw();
        socket->write(c.sent);
        const QByteArray reply = readUntil(*socket, "\r\n\r\nBad Request");
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 400 Bad Request\r\n")) << reply.toStdString();
        EXPECT_FALSE(reply.contains("Received")) << reply.toStdString();
        EXPECT_TRUE(closes(*socket));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(shown, QStringLiteral("before"));

    // What the PC may send still arrives.
    const struct {
        const char* what;
        QByteArray sent;
        QString arrives;
    } good[] = {
        {"empty lines first", "\r\n\r\n" + post + "Content-Length: 5\r\n\r\nhello", "hello"},
        {"a chunk extension", chunked + "5;step=1\r\nhello\r\n0\r\n\r\n", "hello"},
        {"blanks before the extension", chunked + "5 ;step=1\r\nhello\r\n0\r\n\r\n", "hello"},
        {"upper-case hex and leading zeros", chunked + "000A\r\nhello, all\r\n0\r\n\r\n", "hello, all"},
        {"a trailer", chunked + "5\r\nhello\r\n0\r\nX-Done: yes\r\n\r\n", "hello"},
        {"blanks around a value", post + "Content-Length: \t5 \r\n\r\nhello", "hello"},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QTcpSocket> socket = connectRaw();
        socket->write(c.sent);
        const QByteArray reply = readUntil(*socket, "Received");
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n")) << reply.toStdString();
        EXPECT_EQ(shown, c.arrives);
    }
}

// "100 Continue" is sent only for a request that will be handled; any other is answered at once and
// closed, without its body being asked for.
TEST_F(BuildStatusListenerTest, onlyAHandledRequestIsToldToGoOn) {
    listener->setTimeout(std::chrono::minutes(10));
    const QByteArray expect = "Host: device\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n";
    for (const QByteArray& line :
         {QByteArray("POST /status HTTP/1.1\r\n"), QByteArray("GET /buildstatus HTTP/1.1\r\n"),
          QByteArray("POST /buildstatus?step=1 HTTP/1.1\r\n")}) {
        SCOPED_TRACE(line.toStdString());
        const std::unique_ptr<QTcpSocket> socket = connectRaw();
        socket->write(line + expect);
        const QByteArray reply = readUntil(*socket, "\r\n\r\nNot Found");
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 404 Not Found\r\n")) << reply.toStdString();
        EXPECT_FALSE(reply.contains("Continue")) << reply.toStdString();
        EXPECT_TRUE(closes(*socket));
    }

    const std::unique_ptr<QTcpSocket> socket = connectRaw();
    socket->write("POST /buildstatus HTTP/1.1\r\n" + expect);
    EXPECT_EQ(readUntil(*socket, "\r\n\r\n"), QByteArray("HTTP/1.1 100 Continue\r\n\r\n"));
    socket->write("hello");
    EXPECT_TRUE(readUntil(*socket, "Received").startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(shown, QStringLiteral("hello"));
    EXPECT_EQ(calls, 1);
}

// A body declared over the cap is answered 413 from the request head alone: the client sends no byte of
// it and still hears the answer, which a reader of the whole body would never give.
TEST_F(BuildStatusListenerTest, aBodyDeclaredOverTheCapIsRefusedBeforeAnyOfItIsRead) {
    const struct {
        const char* what;
        QByteArray head;
    } cases[] = {
        {"a gigabyte", "POST /buildstatus HTTP/1.1\r\nHost: device\r\nContent-Length: 1000000000\r\n\r\n"},
        {"one byte over", "POST /buildstatus HTTP/1.1\r\nHost: device\r\nContent-Length: " +
                              QByteArray::number(Listener::MaxBodySize + 1) + "\r\n\r\n"},
        {"expecting continue", "POST /buildstatus HTTP/1.1\r\nHost: device\r\nExpect: 100-continue\r\n"
                               "Content-Length: 1000000000\r\n\r\n"},
        {"beyond any number",
         "POST /buildstatus HTTP/1.1\r\nContent-Length: 99999999999999999999999\r\n\r\n"},
        {"a chunk of a gigabyte",
         "POST /buildstatus HTTP/1.1\r\nHost: device\r\nTransfer-Encoding: chunked\r\n\r\n3b9aca00\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QTcpSocket> socket = connectRaw();
        socket->write(c.head);
        QByteArray reply;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                reply += socket->readAll();
                return reply.contains("\r\n\r\nPayload Too Large");
            },
            kWait))
            << reply.toStdString();
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 413 ")) << reply.toStdString();
        // The connection is closed after the answer.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, kWait));
    }
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(curl("POST", "/buildstatus", "after").status, 200);
}

// A connection that says nothing, or stops half-way through a request, or stays idle after one, is
// closed once the timeout passes; the listener then answers as before.
TEST_F(BuildStatusListenerTest, idleAndUnfinishedConnectionsAreClosedAfterTheTimeout) {
    listener->setTimeout(std::chrono::milliseconds(300));
    const struct {
        const char* what;
        QByteArray sent;
    } cases[] = {
        {"nothing sent", ""},
        {"half a head", "POST /buildstatus HTTP/1.1\r\nHo"},
        {"part of the body", "POST /buildstatus HTTP/1.1\r\nContent-Length: 100\r\n\r\nonly part"},
        {"part of a chunk", "POST /buildstatus HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n64\r\npart"},
        {"idle after a post", "POST /buildstatus HTTP/1.1\r\nContent-Length: 4\r\n\r\ndone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QTcpSocket> socket = connectRaw();
        socket->write(c.sent);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::UnconnectedState; }, kWait));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(shown, QStringLiteral("done"));
    // The two posts stopped part-way are told.
    EXPECT_EQ(troubles, std::vector(2, RequestHandler::Trouble::Stalled));
    EXPECT_EQ(curl("POST", "/buildstatus", "after").status, 200);
}

// The limits a listener runs under until told otherwise, as the PC's posts meet them.
TEST_F(BuildStatusListenerTest, theLimitsHaveTheirDefaults) {
    Listener::resetForTesting();
    const Listener* fresh = Listener::singleton();
    const struct {
        const char* what;
        qint64 value;
        qint64 expected;
    } cases[] = {
        {"seconds nothing may move", std::chrono::milliseconds(fresh->timeout()).count(), 15000},
        {"minimum bytes a second", fresh->minimumRate(), 240},
        {"milliseconds before the rate counts", fresh->rateGrace().count(), 5000},
        {"largest body", Listener::MaxBodySize, 8 * 1024 * 1024},
        {"connections at once", ListenerServer::MaxConnections, 32},
        {"largest bodies held at once", ListenerServer::HeldBodies, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.what;
}

// More connections than the cap from the PC's own address: each new one closes the one quiet the
// longest, so the listener never runs out of descriptors and the PC's post gets through.
TEST_F(BuildStatusListenerTest, theOpenConnectionsAreCappedAndThePostStillGetsThrough) {
    constexpr int kExtra = 8;
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int n = 0; n < ListenerServer::MaxConnections + kExtra; ++n)
        idle.push_back(connectRaw());
    const auto closed = [&](int from, int to) {
        int count = 0;
        for (int n = from; n < to; ++n)
            count += idle[size_t(n)]->state() == QAbstractSocket::UnconnectedState ? 1 : 0;
        return count;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed(0, kExtra) == kExtra; }, kWait));
    EXPECT_EQ(closed(kExtra, int(idle.size())), 0);

    const Reply reply = curl("POST", "/buildstatus", "through");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(shown, QStringLiteral("through"));
}

// Requests from the PC's own address hold every place: begun and left part-way, more of them than there
// are places, or bodies trickled a byte at a time that would take days to finish. The PC's post, sent
// once, still arrives, and the handler is told of the post cut off to make room for it.
TEST_F(BuildStatusListenerTest, thePcsPostFindsAPlaceWhenRequestsFromItsAddressHoldThemAll) {
    // Not closed for their slowness meanwhile: the place is found without it.
    listener->setMinimumRate(ListenerServer::DefaultMinimumRate, std::chrono::minutes(10));
    const struct {
        const char* what;
        int holders;
        QByteArray begins;
        bool trickles;
    } cases[] = {
        {"requests left unfinished", 50,
         "POST /buildstatus HTTP/1.1\r\nHost: device\r\nContent-Length: 100\r\n\r\n8 bytes.", false},
        {"bodies trickled", ListenerServer::MaxConnections,
         "POST /buildstatus HTTP/1.1\r\nHost: device\r\nContent-Length: 8000000\r\n\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        troubles.clear();
        std::vector<std::unique_ptr<QTcpSocket>> holders;
        for (int n = 0; n < c.holders; ++n) {
            // Answered first, so that it is known to hold a place.
            holders.push_back(connectRaw());
            holders.back()->write("GET /buildstatus HTTP/1.1\r\nHost: device\r\n\r\n");
            ASSERT_TRUE(readUntil(*holders.back(), "Not Found").startsWith("HTTP/1.1 404 "));
            holders.back()->write(c.begins);
            // Sent before the next comes, so that no place is taken from one not begun yet.
            ASSERT_TRUE(QTest::qWaitFor([&] { return holders.back()->bytesToWrite() == 0; }, kWait));
        }
        QTimer trickle;
        trickle.setInterval(50);
        QObject::connect(&trickle, &QTimer::timeout, [&] {
            for (const auto& holder : holders)
                if (holder->state() == QAbstractSocket::ConnectedState)
                    holder->write("b");
        });
        if (c.trickles)
            trickle.start();
        const auto holding = [&] {
            return std::count_if(holders.cbegin(), holders.cend(), [](const auto& holder) {
                return holder->state() == QAbstractSocket::ConnectedState;
            });
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return holding() == ListenerServer::MaxConnections; }, kWait));
        const size_t toldBefore = troubles.size();

        const std::unique_ptr<QTcpSocket> post = connectRaw();
        post->write(
            "POST /buildstatus HTTP/1.1\r\nHost: device\r\nContent-Length: 16\r\n\r\nBuild succeeded.");
        EXPECT_TRUE(readUntil(*post, "Received").startsWith("HTTP/1.1 200 OK\r\n"));
        EXPECT_EQ(shown, QStringLiteral("Build succeeded."));
        ASSERT_TRUE(QTest::qWaitFor([&] { return holding() == ListenerServer::MaxConnections - 1; }, kWait));
        // Told before: the holders of the case before, closed part-way by this side.
        EXPECT_EQ(std::vector(troubles.cbegin() + qsizetype(toldBefore), troubles.cend()),
                  std::vector{RequestHandler::Trouble::TurnedAway});
    }
}

// A connection from another address is refused unread, and the listener says from where.
TEST_F(BuildStatusListenerTest, aConnectionFromAnotherAddressIsRefusedAndTold) {
    QSignalSpy refused(listener, &Listener::peerRefused);
    EXPECT_EQ(curl("POST", "/buildstatus", "intruder", "127.0.0.2").status, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !refused.isEmpty(); }, kWait));
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.first().at(0).value<QHostAddress>().toIPv4Address(),
              QHostAddress(QStringLiteral("127.0.0.2")).toIPv4Address());
    EXPECT_EQ(refused.first().at(1).value<QList<QHostAddress>>(),
              QList<QHostAddress>{QHostAddress(QStringLiteral("127.0.0.1"))});
    EXPECT_EQ(calls, 0);
}

TEST_F(BuildStatusListenerTest, aPortInUseIsReportedAndTheNextStartTriesAgain) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::Any));
    const int taken = holder.serverPort();

    EXPECT_THROW(listener->start(taken), PLNException);
    EXPECT_FALSE(listener->isStarted());

    holder.close();
    EXPECT_NO_THROW(listener->start(taken));
    EXPECT_TRUE(listener->isStarted());
    EXPECT_EQ(listener->listenerPort, taken);
    // Started on that port already: nothing happens.
    EXPECT_NO_THROW(listener->start(taken));
}

TEST_F(BuildStatusListenerTest, aPortSettingBeyondSixteenBitsGivesTheUrlThePortListenedOn) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::Any));
    const int free = probe.serverPort();
    probe.close();

    ASSERT_NO_THROW(listener->start(65536 + free));
    EXPECT_EQ(listener->listenerPort, free);
    const Reply reply = curl("POST", "/buildstatus", "on the real port");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(shown, QStringLiteral("on the real port"));
    // The same port again: nothing happens.
    EXPECT_NO_THROW(listener->start(65536 + free));
    EXPECT_EQ(listener->listenerPort, free);
}

TEST_F(BuildStatusListenerTest, theUrlNamesTheAddressThatReachesThePcOrError) {
    const RequestHandlerPtr handler = listener->requestHandler(QStringLiteral("/buildstatus"));
    ASSERT_TRUE(handler);
    EXPECT_EQ(handler->getUrl(QHostAddress(QStringLiteral("127.0.0.1"))),
              QStringLiteral("http://127.0.0.1:%1/buildstatus").arg(listener->listenerPort));
    EXPECT_EQ(Listener::getIPAddress(QHostAddress(QStringLiteral("::ffff:127.0.0.1"))),
              QStringLiteral("127.0.0.1"));
    EXPECT_EQ(Listener::getIPAddress(QHostAddress(QStringLiteral("::1"))), QStringLiteral("error"));
    EXPECT_EQ(Listener::getIPAddress(QHostAddress()), QStringLiteral("error"));

    // An IPv4-mapped peer counts as its IPv4 address.
    EXPECT_TRUE(listener->acceptsPeer(QHostAddress(QStringLiteral("::ffff:127.0.0.1"))));
    EXPECT_FALSE(listener->acceptsPeer(QHostAddress(QStringLiteral("127.0.0.2"))));
}

} // namespace
