#include "platform/net/SendQueueProbe.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Lines as the system writes them: a listener, a connection over IPv4, over IPv6 and over a mapped IPv4
// address, each with its queued bytes (tx_queue) and socket inode.
const QByteArray kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 3117 1 "
    "0000000060cdb6d0 100 0 0 10 0\n"
    "   1: 0100007F:D2A4 0100007F:1F90 01 00159000:00000000 01:00000014 00000000  1000        0 5001 1 "
    "00000000a1b2c3d4 20 4 30 10 -1\n"
    "   2: 0100007F:D2A6 0100007F:1F90 01 00000400:00000000 00:00000000 00000000  1000        0 5002 1 "
    "00000000a1b2c3d5 20 4 30 10 -1\n"
    // Another program's connection to the same server.
    "   3: 0100007F:D2A8 0100007F:1F90 01 00100000:00000000 00:00000000 00000000  1000        0 7000 1 "
    "00000000a1b2c3d6 20 4 30 10 -1\n"
    // Ours, to another port and to another address.
    "   4: 0100007F:D2AA 0100007F:1F91 01 00000800:00000000 00:00000000 00000000  1000        0 5003 1 "
    "00000000a1b2c3d7 20 4 30 10 -1\n"
    "   5: 0A00000A:D2AC 0200000A:1F90 01 00000800:00000000 00:00000000 00000000  1000        0 5004 1 "
    "00000000a1b2c3d8 20 4 30 10 -1\n"
    "   6: cut short\n";

const QByteArray kTcp6 =
    "  sl  local_address                         remote_address                        st tx_queue "
    "rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0000000000000000FFFF00000100007F:E61B 0000000000000000FFFF00000100007F:1F90 01 "
    "00000BB8:00000000 00:00000000 00000000     0        0 6001 1 000000004243f3d4 20 4 20 10 -1\n"
    "   1: 00000000000000000000000001000000:DF32 00000000000000000000000001000000:1F90 01 "
    "000003E8:00000000 00:00000000 00000000     0        0 6002 1 00000000e5f0666d 20 4 32 10 -1\n";

TEST(SendQueueProbeTest, countsTheBytesQueuedOnThisProcesssConnectionsToTheServerOnly) {
    const QSet<quint64> ours = {3117, 5001, 5002, 5003, 5004, 6001, 6002};
    const QHostAddress v4(QStringLiteral("127.0.0.1"));
    const QHostAddress v6(QStringLiteral("::1"));
    struct Case {
        const char* name;
        QByteArray table;
        QList<QHostAddress> addresses;
        quint16 port;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"two IPv4 connections", kTcp, {v4}, 8080, 0x159000 + 0x400},
        {"none to that port", kTcp, {v4}, 9000, std::nullopt},
        {"another address", kTcp, {QHostAddress(QStringLiteral("10.0.0.2"))}, 8080, 0x800},
        {"IPv4 through a mapped IPv6 socket", kTcp6, {v4}, 8080, 3000},
        {"IPv6", kTcp6, {v6}, 8080, 1000},
        {"a name with both addresses", kTcp6, {v4, v6}, 8080, 4000},
        {"any address", kTcp, {}, 8080, 0x159000 + 0x400 + 0x800},
        {"an empty table", QByteArray(), {v4}, 8080, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SendQueueProbe::queuedIn(c.table, ours, c.addresses, c.port), c.expected);
    }
    // Only this process's own sockets count, however many others talk to the server.
    EXPECT_EQ(SendQueueProbe::queuedIn(kTcp, {7000}, {v4}, 8080), 0x100000);
    EXPECT_EQ(SendQueueProbe::queuedIn(kTcp, {}, {v4}, 8080), std::nullopt);
}

TEST(SendQueueProbeTest, cannotTellAboutAServerThisProcessHasNoConnectionTo) {
    // Port 1 on loopback: nothing here connects there.
    const SendQueueProbe probe(QStringLiteral("127.0.0.1"), 1);
    EXPECT_EQ(probe.queuedBytes(), std::nullopt);
}

// A probe made before a call connects watches the connection the call makes, by whatever name it reached
// the server, and none that was open before.
TEST(SendQueueProbeTest, watchesTheConnectionMadeAfterItByTheAddressItConnectedTo) {
    QTcpServer server; // takes connections and never reads them
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray lots(8 * 1024 * 1024, 'x');
    const auto fill = [&](QTcpSocket& socket) {
        socket.write(lots);
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(100)) {
        }
    };

    QTcpSocket earlier;
    earlier.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(earlier.waitForConnected(10000));
    fill(earlier);

    const SendQueueProbe byName(QStringLiteral("localhost"), server.serverPort());
    const SendQueueProbe byAddress(QStringLiteral("127.0.0.1"), server.serverPort());
    EXPECT_EQ(byName.queuedBytes(), std::nullopt);
    EXPECT_EQ(byAddress.queuedBytes(), std::nullopt);

    QTcpSocket call;
    call.connectToHost(QStringLiteral("localhost"), server.serverPort());
    ASSERT_TRUE(call.waitForConnected(10000));
    fill(call);
    EXPECT_TRUE(QTest::qWaitFor([&] { return byName.queuedBytes().value_or(0) > 0; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return byAddress.queuedBytes().value_or(0) > 0; }, 10000));
}

} // namespace
