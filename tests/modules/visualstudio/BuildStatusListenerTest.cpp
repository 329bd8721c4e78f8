// The build-status listener on loopback, driven by raw requests from another process: only a POST of
// UTF-8 text to the build path from the PC's address reaches the handler, and the listener keeps working
// after every bad request.
#include "modules/visualstudio/BuildStatusListener.h"
#include "core/errors/PLNException.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kWait = 60000;

class BuildStatusListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Listener::resetForTesting();
        listener = Listener::singleton();
        listener->addRequestHandler(QStringLiteral("/buildstatus"), [this](const QString& text) {
            shown = text;
            ++calls;
        });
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
    Reply curl(const QByteArray& method, const QByteArray& target, const QByteArray& body,
               const char* from = "127.0.0.1") {
        QStringList arguments{QStringLiteral("-s"),          QStringLiteral("--path-as-is"),
                              QStringLiteral("-X"),          QString::fromLatin1(method),
                              QStringLiteral("--interface"), QString::fromLatin1(from),
                              QStringLiteral("-H"),          QStringLiteral("Expect:"),
                              QStringLiteral("-w"),          QStringLiteral("\n%{http_code}")};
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

    Listener* listener = nullptr;
    QString shown = QStringLiteral("before");
    int calls = 0;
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
        {"invalid utf-8", "POST", "/buildstatus", "Build \xff\xfe failed", "127.0.0.1", 400, false},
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

        // A good post works after each.
        const QByteArray after = QByteArray("after ") + c.what;
        const Reply good = curl("POST", "/buildstatus", after);
        EXPECT_EQ(good.status, 200);
        EXPECT_EQ(good.body, QStringLiteral("Received"));
        EXPECT_EQ(shown, QString::fromLatin1(after));
    }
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
