#pragma once

// Raw HTTP clients of this process on loopback, for the listener's tests.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace loopback {

constexpr int kWait = 60000;

// A connection to the port, connected.
inline std::unique_ptr<QTcpSocket> connectRaw(quint16 port) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(QTest::qWaitFor([&] { return socket->state() == QAbstractSocket::ConnectedState; }, kWait));
    return socket;
}

// What has come on the socket once it holds `until`, or once the peer closed.
inline QByteArray readUntil(QTcpSocket& socket, const QByteArray& until) {
    QByteArray reply;
    // The caller checks what came.
    (void)QTest::qWaitFor(
        [&] {
            reply += socket.readAll();
            return reply.contains(until) || socket.state() == QAbstractSocket::UnconnectedState;
        },
        kWait);
    return reply + socket.readAll();
}

inline bool closes(QTcpSocket& socket) {
    return QTest::qWaitFor(
        [&] {
            socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        kWait);
}

} // namespace loopback
