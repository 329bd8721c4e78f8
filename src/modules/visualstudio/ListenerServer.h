#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QUrl>
#include <chrono>
#include <functional>

class ListenerConnection;

// The HTTP/1.1 server under the build-status listener. It reads requests itself so that nothing a peer
// sends can hold the process: a body declared over the cap is refused from the request head, before any
// of it is read; a connection idle, or with a request unfinished, past the timeout is closed; and at most
// MaxConnections are open at once, a new one closing the one quiet the longest, so the PC's own post
// always gets in. Takes Content-Length and chunked bodies, "Expect: 100-continue" and keep-alive.
class ListenerServer : public QTcpServer {
    Q_OBJECT
public:
    struct Answer {
        int status = 404;
        QByteArray body;
    };
    using Accepts = std::function<bool(const QHostAddress& peer)>;
    // A complete request: whether it is a POST, its target, its body.
    using Respond = std::function<Answer(bool post, const QUrl& url, const QByteArray& body)>;

    static constexpr int MaxConnections = 32;
    // A request head (request line and header fields) longer than this is refused.
    static constexpr qsizetype MaxHeadSize = 16 * 1024;

    ListenerServer(Accepts accepts, Respond respond, qint64 maxBodySize, std::chrono::milliseconds timeout,
                   QObject* parent = nullptr);
    ~ListenerServer() override;

    qint64 maxBodySize() const { return maxBodySize_; }
    std::chrono::milliseconds timeout() const { return timeout_; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    Answer respond(bool post, const QUrl& url, const QByteArray& body) const {
        return respond_(post, url, body);
    }
    qsizetype connectionCount() const { return connections_.size(); }

signals:
    // A connection from an address that may not post was refused before any byte of it was read.
    void peerRefused(const QHostAddress& peer);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class ListenerConnection;
    void forget(ListenerConnection* connection);

    Accepts accepts_;
    Respond respond_;
    qint64 maxBodySize_;
    std::chrono::milliseconds timeout_;
    QList<ListenerConnection*> connections_;
};
