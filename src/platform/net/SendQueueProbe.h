#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

// How many bytes this process has written to the TCP connection of one call that the server has not taken
// yet: a request the network layer has handed over may still be draining from the system's send buffer.
// Made before the call connects, it knows the call's connection as this process's connection to the
// server's port that was not there before: whatever a host name resolves to, the address the socket is
// connected to is the one watched. Read from the system's socket tables (Linux); where it cannot tell
// (another system, no such connection) it answers nothing.
class SendQueueProbe : public QObject {
public:
    SendQueueProbe(const QString& host, quint16 port, QObject* parent = nullptr);

    // The sum over the connections this process opened to the server's port since the probe was made (to
    // its address, when the host is one).
    std::optional<qint64> queuedBytes() const;

    // The same, read from a socket table's text as /proc/net/tcp and tcp6 lay it out: the bytes queued on
    // the sockets named (by inode) that are connected to port, at one of the addresses (any, when none
    // are given).
    static std::optional<qint64> queuedIn(const QByteArray& table, const QSet<quint64>& sockets,
                                          const QList<QHostAddress>& addresses, quint16 port);

private:
    QList<QHostAddress> addresses_;
    quint16 port_;
    QSet<quint64> earlierSockets_; // this process's sockets when the probe was made
};
