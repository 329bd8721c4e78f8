#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>

class ListenerConnection;

// The HTTP/1.1 server under the build-status listener. It reads requests itself so that nothing a peer
// sends can hold the process: a body declared over the cap is refused from the request head, before any
// of it is read; a connection on which nothing moves for the timeout is closed, and so is a request that
// comes in slower than a minimum rate over the last grace, counted only while the server reads it; a
// request that keeps moving is never cut for its total time, the cap bounds it. The bodies held at once
// are bounded, and a connection whose answers are not read stops being read. At most MaxConnections are
// open at once. A newcomer takes the place of one that does least with it: one already refused or not
// reading its answers first, then the one idle the longest, then the request moving slowest below the
// minimum rate. When every place moves, the newcomer waits unread until one frees. A post closed before
// its end is told, with why. Takes Content-Length and chunked bodies, "Expect: 100-continue" and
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

    // Why a request that would have reached a handler was closed before its end.
    enum class Cut {
        TurnedAway, // gave its place to a newcomer
        TooSlow,    // came in slower than the minimum rate
        Stalled,    // nothing more of it came for the timeout
        Ended,      // the peer closed or broke the connection
        Malformed,  // its body was framed in a way that is no proper request
    };
    Q_ENUM(Cut)

    static constexpr int MaxConnections = 32;
    // A request head (request line and header fields) longer than this is refused.
    static constexpr qsizetype MaxHeadSize = 16 * 1024;
    // The bodies held at once, all connections together, in bodies of the largest size; a body that
    // finds no room waits for it.
    static constexpr int HeldBodies = 3;
    // A connection is not read while more of its answers than this wait to be sent.
    static constexpr qint64 MaxUnsent = 16 * 1024;
    // A request must come in at this many bytes a second over the last grace, once it has been read for
    // that long; time and bytes while the server does not read it are not counted.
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
    // A newcomer waits, unread, because every place is held by a connection that moves.
    bool isNewcomerWaiting() const { return waitingNewcomer_ >= 0; }

signals:
    // A connection from an address that may not post was refused before any byte of it was read.
    void peerRefused(const QHostAddress& peer);
    // A request that would have reached a handler was refused because its body is over the cap.
    void bodyTooLarge(const QUrl& url);
    // A request that would have reached a handler was closed before its end.
    void postCutOff(const QUrl& url, ListenerServer::Cut why);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    friend class ListenerConnection;
    void forget(ListenerConnection* connection);
    // The connection that gives its place to a newcomer when every place is taken; none when all move.
    ListenerConnection* leastUsedPlace() const;
    // Takes a connection into a place, refused first when its address may not post.
    void admit(qintptr descriptor);
    // Stops taking connections while the waiting newcomer has no place; it gets the first that frees.
    void waitForPlace(qintptr descriptor);
    void admitWaiting();
    // How often a request's pace is measured, and a waiting newcomer looks for a place.
    std::chrono::milliseconds paceTick() const;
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
    qintptr waitingNewcomer_ = -1;
    QTimer* lookForPlace_;
};
