#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

// How many bytes this process has written to its TCP connections with one server that the server has not
// taken yet: a request the network layer has handed over may still be draining from the system's send
// buffer. Read from the system's socket tables (Linux); where it cannot tell (another system, a name not
// yet resolved, no such connection) it answers nothing.
class SendQueueProbe : public QObject {
public:
    SendQueueProbe(const QString& host, quint16 port, QObject* parent = nullptr);

    // The sum over this process's connections to the server's address and port.
    std::optional<qint64> queuedBytes() const;

    // The same, read from a socket table's text as /proc/net/tcp and tcp6 lay it out: the bytes queued on
    // the sockets named (by inode) that are connected to one of the addresses at port.
    static std::optional<qint64> queuedIn(const QByteArray& table, const QSet<quint64>& sockets,
                                          const QList<QHostAddress>& addresses, quint16 port);

private:
    QList<QHostAddress> addresses_;
    quint16 port_;
};
