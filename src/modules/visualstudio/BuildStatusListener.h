#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

class ListenerServer;

// One callback path of the listener and what becomes of the text posted to it.
class RequestHandler {
public:
    using DataReceived = std::function<void(const QString& text)>;
    // Why a post to the path could not be passed on as sent.
    enum class Trouble {
        NotUtf8,    // passed on with each invalid byte as U+FFFD, told just after dataReceived
        TooLarge,   // over the size cap: refused, nothing passed on
        TurnedAway, // cut off part-way to give its place to a newer connection: nothing passed on
        TooSlow,    // cut off for coming in slower than the minimum rate: nothing passed on
        Stalled,    // cut off when nothing more of it came for the timeout: nothing passed on
        Ended,      // the PC closed the connection before its end: nothing passed on
        Malformed,  // its body broke the framing: refused, nothing passed on
    };
    using TroubleTold = std::function<void(Trouble trouble)>;

    QString name;
    QString path; // begins with "/"
    DataReceived dataReceived;
    TroubleTold troubleTold;

    virtual ~RequestHandler() = default;
    // Optional extra receiver of the posted text.
    virtual void handleRequest(const QString& text) { Q_UNUSED(text); }

    // "http://<the local IPv4 address that reaches the peer>:<listener port><path>".
    QString getUrl(const QHostAddress& peer) const;
};
using RequestHandlerPtr = std::shared_ptr<RequestHandler>;

// How one request to the listener is answered: a POST with a registered path (and no query) goes to its
// handler and is answered "Received"; nothing else reaches a handler, and no file is ever served.
class ListenerHTTPConnection {
public:
    struct Answer {
        int status = 404;
        QByteArray body;
    };
    // The handler a request goes to, if any.
    static RequestHandlerPtr handlerFor(bool post, const QUrl& url);
    static Answer answer(bool post, const QUrl& url, const QByteArray& body);
};

// The process's one HTTP listener, through which the PC pushes build output while a build runs. It
// listens on the "listenerPort" setting, takes connections only from the addresses allowed, and is
// announced on the local network when a service-discovery daemon runs.
class Listener : public QObject {
    Q_OBJECT
public:
    // A posted body above this is refused and reaches no handler.
    static constexpr qint64 MaxBodySize = 8 * 1024 * 1024;

    static Listener* singleton();
    static void resetForTesting();
    ~Listener() override;

    bool isStarted() const { return isStarted_; }
    // The setting's value until a start succeeds, then the port listened on.
    int listenerPort = 0;

    void addRequestHandler(const RequestHandlerPtr& handler);
    RequestHandlerPtr addRequestHandler(const QString& name, const QString& path,
                                        RequestHandler::DataReceived dataReceived);
    RequestHandlerPtr addRequestHandler(const QString& path, RequestHandler::DataReceived dataReceived);
    RequestHandlerPtr requestHandler(const QString& name) const { return requestHandlers_.value(name); }

    // Starts on listenerPort, or on that port; running on the same port already does nothing, on another
    // it restarts. Throws PLNException with the reason when the port cannot be bound.
    void start();
    void start(int port);
    void stop();

    // Connections are taken only from these addresses; IPv4-mapped addresses count as IPv4.
    void setAllowedPeers(const QList<QHostAddress>& peers) { allowedPeers_ = peers; }
    const QList<QHostAddress>& allowedPeers() const { return allowedPeers_; }
    bool acceptsPeer(const QHostAddress& peer) const;

    // A connection on which nothing moves this long is closed; a request that keeps moving is not, however
    // long it takes.
    static constexpr std::chrono::milliseconds DefaultTimeout{15000};
    void setTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds timeout() const { return timeout_; }
    // A request that comes in slower than this many bytes a second over the last grace is closed.
    void setMinimumRate(qint64 bytesPerSecond, std::chrono::milliseconds grace);
    qint64 minimumRate() const { return minimumRate_; }
    std::chrono::milliseconds rateGrace() const { return rateGrace_; }

    // The local IPv4 address the system would use to reach the peer, as dotted text; "error" when there
    // is none.
    static QString getIPAddress(const QHostAddress& peer);

signals:
    // A connection from an address that may not post was refused before anything of it was read;
    // allowed are the addresses that may.
    void peerRefused(const QHostAddress& peer, const QList<QHostAddress>& allowed);

private:
    Listener();
    void announce(quint16 port);

    bool isStarted_ = false;
    QHash<QString, RequestHandlerPtr> requestHandlers_;
    QList<QHostAddress> allowedPeers_;
    std::chrono::milliseconds timeout_ = DefaultTimeout;
    qint64 minimumRate_;
    std::chrono::milliseconds rateGrace_;
    std::unique_ptr<ListenerServer> httpServer_;
    QString announcement_; // the service-discovery entry group, while one is published
};
