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
// of it is read; a connection idle that long, or a request unfinished that long after it began, is closed;
// the bodies held at once are bounded, and a connection whose answers are not read stops being read; at
// most MaxConnections are open at once, a new one closing the one quiet the longest that is not moving a
// body, one with no bytes come unread nor answer going out first, so the PC's own post is never cut for a
// newcomer. Takes Content-Length and chunked bodies, "Expect: 100-continue" and keep-alive, and refuses heads
// that others could read differently.
class ListenerServer : public QTcpServer {
    Q_OBJECT
public:
    struct Answer {
        int status = 404;
        QByteArray body;
    };
    using Accepts = std::function<bool(const QHostAddress& peer)>;
    // Whether a request will reach a handler; one that will not is answered without its body being kept,
    // and is never told to go on.
    using Handles = std::function<bool(bool post, const QUrl& url)>;
    // A complete request: whether it is a POST, its target, its body.
    using Respond = std::function<Answer(bool post, const QUrl& url, const QByteArray& body)>;

    static constexpr int MaxConnections = 32;
    // A request head (request line and header fields) longer than this is refused.
    static constexpr qsizetype MaxHeadSize = 16 * 1024;
    // The bodies held at once, all connections together, in bodies of the largest size; a body that
    // finds no room waits for it.
    static constexpr int HeldBodies = 3;
    // A connection is not read while more of its answers than this wait to be sent.
    static constexpr qint64 MaxUnsent = 16 * 1024;

    ListenerServer(Accepts accepts, Handles handles, Respond respond, qint64 maxBodySize,
                   std::chrono::milliseconds timeout, QObject* parent = nullptr);
    ~ListenerServer() override;

    qint64 maxBodySize() const { return maxBodySize_; }
    std::chrono::milliseconds timeout() const { return timeout_; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    qsizetype connectionCount() const { return connections_.size(); }
    // Body bytes held or set aside for bodies under way, all connections together.
    qint64 heldBodyBytes() const { return held_; }
    // Connections not read until their answers go out or room for their body frees.
    qsizetype waitingConnections() const;

signals:
    // A connection from an address that may not post was refused before any byte of it was read.
    void peerRefused(const QHostAddress& peer);
    // A request that would have reached a handler was refused because its body is over the cap.
    void bodyTooLarge(const QUrl& url);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class ListenerConnection;
    void forget(ListenerConnection* connection);
    bool handles(bool post, const QUrl& url) const { return handles_(post, url); }
    Answer respond(bool post, const QUrl& url, const QByteArray& body) const {
        return respond_(post, url, body);
    }
    // Sets bytes aside for a body; false when there is no room for them now.
    bool reserve(qint64 bytes);
    // Gives them back; connections waiting for room try again.
    void release(qint64 bytes);

    Accepts accepts_;
    Handles handles_;
    Respond respond_;
    qint64 maxBodySize_;
    std::chrono::milliseconds timeout_;
    QList<ListenerConnection*> connections_;
    qint64 held_ = 0;
};
