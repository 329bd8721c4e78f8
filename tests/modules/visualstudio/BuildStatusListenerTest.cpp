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

    struct Reply {
        QString status;
        QString body;
    };

    // The request's bytes sent from that source address by a separate process, which waits for the
    // answer (reply) or closes once they are out (send).
    Reply send(const QByteArray& request, const char* source = "127.0.0.1", const char* mode = "reply") {
        QProcess client;
        client.start(QStringLiteral("python3"),
                     {QStringLiteral(LISTENER_REQUEST_SCRIPT), QStringLiteral("127.0.0.1"),
                      QString::number(listener->listenerPort), QString::fromLatin1(source),
                      QString::fromLatin1(mode)});
        EXPECT_TRUE(client.waitForStarted(kWait));
        client.write(request);
        client.closeWriteChannel();
        // The listener answers on this thread, so the wait keeps its events running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QProcess::NotRunning; }, kWait));
        const QStringList lines =
            QString::fromLatin1(client.readAllStandardOutput()).split(QLatin1Char('\n'));
        return {lines.value(0).trimmed(), lines.mid(1).join(QLatin1Char('\n')).trimmed()};
    }

    static QByteArray request(const QByteArray& method, const QByteArray& target, const QByteArray& body) {
        return method + " " + target + " HTTP/1.1\r\nHost: device\r\nConnection: close\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    Listener* listener = nullptr;
    QString shown = QStringLiteral("before");
    int calls = 0;
};

TEST_F(BuildStatusListenerTest, onlyAPostOfTextToTheBuildPathFromThePcReachesTheHandler) {
    ASSERT_TRUE(listener->isStarted());
    struct Case {
        const char* what;
        QByteArray request;
        const char* source;
        const char* mode;
        const char* status; // the status line's start; empty when the request gets no answer to read
        bool replaces;
    };
    const Case cases[] = {
        {"post", request("POST", "/buildstatus", "Build started"), "127.0.0.1", "reply", "HTTP/1.1 200",
         true},
        {"empty post", request("POST", "/buildstatus", ""), "127.0.0.1", "reply", "HTTP/1.1 200", false},
        {"get", request("GET", "/buildstatus", ""), "127.0.0.1", "reply", "HTTP/1.1 404", false},
        {"query", request("POST", "/buildstatus?step=1", "x"), "127.0.0.1", "reply", "HTTP/1.1 404", false},
        {"other path", request("POST", "/status", "x"), "127.0.0.1", "reply", "HTTP/1.1 404", false},
        {"dot segments", request("POST", "/x/../buildstatus", "x"), "127.0.0.1", "reply", "HTTP/1.1 404",
         false},
        {"file outside", request("GET", "/../../../../etc/passwd", ""), "127.0.0.1", "reply", "HTTP/1.1 404",
         false},
        {"invalid utf-8", request("POST", "/buildstatus", "Build \xff\xfe failed"), "127.0.0.1", "reply",
         "HTTP/1.1 400", false},
        {"garbage", QByteArrayLiteral("\x00\x01\x02 NOT HTTP AT ALL\r\n\r\n"), "127.0.0.1", "send", "",
         false},
        {"cut", request("POST", "/buildstatus", "0123456789").left(70), "127.0.0.1", "send", "", false},
        {"oversized", request("POST", "/buildstatus", QByteArray(Listener::MaxBodySize + 1, 'a')),
         "127.0.0.1", "reply", "HTTP/1.1 413", false},
        {"another host", request("POST", "/buildstatus", "intruder"), "127.0.0.2", "reply", "NONE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = shown;
        const int callsBefore = calls;

        const Reply reply = send(c.request, c.source, c.mode);

        if (*c.status) {
            EXPECT_TRUE(reply.status.startsWith(QLatin1String(c.status))) << reply.status.toStdString();
        }
        if (QByteArray(c.status).endsWith("200")) {
            EXPECT_EQ(reply.body, QStringLiteral("Received"));
        }
        EXPECT_FALSE(reply.body.contains(QStringLiteral("root:")));
        EXPECT_EQ(calls, callsBefore + (c.replaces ? 1 : 0));
        EXPECT_EQ(shown, c.replaces ? QStringLiteral("Build started") : before);

        // A good post works after each.
        const QByteArray after = QByteArray("after ") + c.what;
        const Reply good = send(request("POST", "/buildstatus", after));
        EXPECT_EQ(good.status, QStringLiteral("HTTP/1.1 200 OK"));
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
