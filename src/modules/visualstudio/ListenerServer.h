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
// so is a request that comes in slower than a minimum rate once a short grace has passed; the bodies held
// at once are bounded, and a connection whose answers are not read stops being read. At most
// MaxConnections are open at once, and a newcomer is never turned away: the holder that does least with
// its place gives it up, one already refused or not reading its answers first, then the one idle the
// longest, then the request coming in slowest, and one with bytes come unread or an answer going out only
// when every other one has them too. Takes Content-Length and chunked bodies, "Expect: 100-continue" and
// keep-alive, and refuses heads that others could read differently.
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
    // A request must come in at this many bytes a second on average, counted from its first byte, once
    // the grace has passed; while the server does not read it, it is not counted against it.
    static constexpr qint64 DefaultMinimumRate = 240;
    static constexpr std::chrono::milliseconds DefaultRateGrace{5000};

    ListenerServer(Accepts accepts, Handles handles, Respond respond, qint64 maxBodySize,
                   std::chrono::milliseconds timeout, QObject* parent = nullptr);
    ~ListenerServer() override;

    qint64 maxBodySize() const { return maxBodySize_; }
    std::chrono::milliseconds timeout() const { return timeout_; }
    void setTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    qint64 minimumRate() const { return minimumRate_; }
    std::chrono::milliseconds rateGrace() const { return rateGrace_; }
    void setMinimumRate(qint64 bytesPerSecond, std::chrono::milliseconds grace) {
        minimumRate_ = bytesPerSecond;
        rateGrace_ = grace;
    }
    qsizetype connectionCount() const { return connections_.size(); }
    // Body bytes held or set aside for bodies under way, all connections together.
    qint64 heldBodyBytes() const { return held_; }
    // Connections not read until their answers go out or room for their body frees.
    qsizetype waitingConnections() const;
    // Answers written and not yet taken by the system, all connections together.
    qint64 unsentAnswerBytes() const;

signals:
    // A connection from an address that may not post was refused before any byte of it was read.
    void peerRefused(const QHostAddress& peer);
    // A request that would have reached a handler was refused because its body is over the cap.
    void bodyTooLarge(const QUrl& url);
    // A request that would have reached a handler was cut off to give its place to a newcomer.
    void postTurnedAway(const QUrl& url);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class ListenerConnection;
    void forget(ListenerConnection* connection);
    // The connection that gives its place to a newcomer when every place is taken.
    ListenerConnection* leastUsedPlace() const;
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
    qint64 minimumRate_ = DefaultMinimumRate;
    std::chrono::milliseconds rateGrace_ = DefaultRateGrace;
    QList<ListenerConnection*> connections_;
    qint64 held_ = 0;
};
