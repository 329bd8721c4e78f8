/*
 * Receives posted text over HTTP and hands it to the handler registered for the URL's path.
 * start() builds a ListenerServer around callbacks: one asks acceptsPeer() about a new connection,
 * one asks handlerFor() whether a request has a taker, and one sends the complete body through
 * answer(). What goes wrong before a body is complete comes back as server signals, which start()
 * turns into peerRefused or the handler's troubleTold. Handlers, allowed peers and limits are kept
 * in the Listener, so they outlast the server that a start on another port replaces.
 */
#include "modules/visualstudio/BuildStatusListener.h"

#include "core/errors/PLNException.h"
#include "core/settings/Preferences.h"
#include "modules/visualstudio/ListenerServer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QMutex>
#include <QStringDecoder>
#include <QSysInfo>
#include <QUdpSocket>

namespace {

// Gives out a reference to the pointer itself, so that singleton() can fill it and
// resetForTesting() can clear it.
Listener*& theListener() {
    static Listener* listener = nullptr;
    return listener;
}

} // namespace

// ---- handlers ----

QString RequestHandler::getUrl(const QHostAddress& peer) const {
    // When getIPAddress() finds no local address, the host part of the URL is the word "error".
    const Listener* listener = Listener::singleton();
    return QStringLiteral("http://%1:%2%3")
        .arg(Listener::getIPAddress(peer))
        .arg(listener->listenerPort)
        .arg(path);
}

RequestHandlerPtr ListenerHTTPConnection::handlerFor(bool post, const QUrl& url) {
    // The table is keyed by the path as sent: a query, a fragment or another spelling finds nothing.
    return post && !url.hasQuery() && !url.hasFragment()
               ? Listener::singleton()->requestHandler(url.path(QUrl::FullyEncoded))
               : nullptr;
}

ListenerHTTPConnection::Answer ListenerHTTPConnection::answer(bool post, const QUrl& url,
                                                              const QByteArray& body) {
    // This shared pointer keeps the handler alive through its callbacks, even if one of them
    // replaces it in the table.
    const RequestHandlerPtr handler = handlerFor(post, url);
    if (!handler)
        return {404, QByteArrayLiteral("Not Found")};
    // A body of exactly MaxBodySize, 8388608 bytes, still passes; one byte more gets 413.
    if (body.size() > Listener::MaxBodySize)
        return {413, QByteArrayLiteral("Payload Too Large")};
    // An empty post is answered 200 like any other, but its handler hears nothing of it.
    if (!body.isEmpty()) {
        // Each byte that is not UTF-8, a cut sequence at the end too, becomes U+FFFD; the handler is told.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // decode() is lazy: the conversion to QString does the work, so hasError() has a meaning
        // only after this line.
        const QString text = decoder.decode(body);
        if (handler->dataReceived)
            handler->dataReceived(text);
        handler->handleRequest(text);
        // Told after the text, since a receiver that drops its old note on new text, as
        // BuildOutputView::showOutput() does, would lose one told earlier.
        if (decoder.hasError() && handler->troubleTold)
            handler->troubleTold(RequestHandler::Trouble::NotUtf8);
    }
    return {200, QByteArrayLiteral("Received")};
}

// ---- the listener ----

Listener::Listener()
    : listenerPort(Preferences().listenerPort().toInt()), minimumRate_(ListenerServer::DefaultMinimumRate),
      rateGrace_(ListenerServer::DefaultRateGrace) {}

// Withdraws the announcement, which destroying httpServer_ alone would not do.
Listener::~Listener() {
    stop();
}

// The lock covers only finding or creating the object, not its later use. As a QObject, the
// Listener belongs to the thread that calls this first.
Listener* Listener::singleton() {
    static QMutex lock;
    const QMutexLocker locked(&lock);
    if (!theListener())
        theListener() = new Listener;
    return theListener();
}

// Pointers that singleton() gave out earlier are invalid after this. The next call builds a new
// Listener, without handlers or allowed peers.
void Listener::resetForTesting() {
    delete theListener();
    theListener() = nullptr;
}

// The name is the key: a second handler of the same name replaces the first, and a null one is
// ignored.
void Listener::addRequestHandler(const RequestHandlerPtr& handler) {
    if (handler)
        requestHandlers_.insert(handler->name, handler);
}

RequestHandlerPtr Listener::addRequestHandler(const QString& name, const QString& path,
                                              RequestHandler::DataReceived dataReceived) {
    auto handler = std::make_shared<RequestHandler>();
    handler->name = name;
    handler->path = path;
    handler->dataReceived = std::move(dataReceived);
    addRequestHandler(handler);
    return handler;
}

// The path serves as the name too, which is what lets handlerFor() find the handler by the path of
// a URL.
RequestHandlerPtr Listener::addRequestHandler(const QString& path,
                                              RequestHandler::DataReceived dataReceived) {
    return addRequestHandler(path, path, std::move(dataReceived));
}

void Listener::start() {
    start(listenerPort);
}

void Listener::start(int port) {
    // Both sides are cut to 16 bits, as the port is when bound: 73616 counts as 8080. While
    // running on a port the system chose, start(0) does restart, because listenerPort then holds
    // that port and not 0.
    if (isStarted_ && quint16(port) == quint16(listenerPort))
        return;
    // The old server goes first, with the connections still open on it, even those that stop()
    // left to finish. If listening then fails, the Listener is left stopped and listenerPort keeps
    // its former value.
    httpServer_.reset();
    isStarted_ = false;
    auto server = std::make_unique<ListenerServer>(
        [this](const QHostAddress& peer) { return acceptsPeer(peer); },
        [](bool post, const QUrl& url) { return ListenerHTTPConnection::handlerFor(post, url) != nullptr; },
        [](bool post, const QUrl& url, const QByteArray& body) {
            const ListenerHTTPConnection::Answer answer = ListenerHTTPConnection::answer(post, url, body);
            return ListenerServer::Answer{answer.status, answer.body};
        },
        MaxBodySize, timeout_);
    server->setMinimumRate(minimumRate_, rateGrace_);
    if (!server->listen(QHostAddress::Any, quint16(port)))
        throw PLNException(server->errorString());
    // The list is read when the signal comes, so a later setAllowedPeers() shows in it without a
    // restart.
    connect(server.get(), &ListenerServer::peerRefused, this,
            [this](const QHostAddress& peer) { emit peerRefused(peer, allowedPeers_); });
    // The server's signals carry only the URL, so the handler is looked up again. Passing true for
    // post is right because the server reports these troubles only for requests that had a
    // handler, and only posts have one.
    const auto tell = [](const QUrl& url, RequestHandler::Trouble trouble) {
        const RequestHandlerPtr handler = ListenerHTTPConnection::handlerFor(true, url);
        if (handler && handler->troubleTold)
            handler->troubleTold(trouble);
    };
    connect(server.get(), &ListenerServer::bodyTooLarge, this,
            [tell](const QUrl& url) { tell(url, RequestHandler::Trouble::TooLarge); });
    // The two troubles not told here come by other ways: TooLarge by bodyTooLarge above, NotUtf8
    // from answer().
    connect(server.get(), &ListenerServer::postCutOff, this,
            [tell](const QUrl& url, ListenerServer::Cut why) {
                switch (why) {
                case ListenerServer::Cut::TurnedAway:
                    return tell(url, RequestHandler::Trouble::TurnedAway);
                case ListenerServer::Cut::TooSlow:
                    return tell(url, RequestHandler::Trouble::TooSlow);
                case ListenerServer::Cut::Stalled:
                    return tell(url, RequestHandler::Trouble::Stalled);
                case ListenerServer::Cut::Ended:
                    return tell(url, RequestHandler::Trouble::Ended);
                case ListenerServer::Cut::Malformed:
                    return tell(url, RequestHandler::Trouble::Malformed);
                }
            });
    httpServer_ = std::move(server);
    isStarted_ = true;
    // The URL carries the port listened on: the one the system chose for 0, the low 16 bits of one too big.
    listenerPort = httpServer_->serverPort();
    announce(httpServer_->serverPort());
}

// Kept for the next start as well as passed to a server that exists already.
void Listener::setTimeout(std::chrono::milliseconds timeout) {
    timeout_ = timeout;
    if (httpServer_)
        httpServer_->setTimeout(timeout);
}

void Listener::setMinimumRate(qint64 bytesPerSecond, std::chrono::milliseconds grace) {
    minimumRate_ = bytesPerSecond;
    rateGrace_ = grace;
    if (httpServer_)
        httpServer_->setMinimumRate(bytesPerSecond, grace);
}

// The server object is closed but kept, because its open connections are its children and would
// die with it.
void Listener::stop() {
    if (!isStarted_)
        return;
    // Open connections finish; no new one is taken.
    httpServer_->close();
    isStarted_ = false;
    if (!announcement_.isEmpty())
        QDBusInterface(QStringLiteral("org.freedesktop.Avahi"), announcement_,
                       QStringLiteral("org.freedesktop.Avahi.EntryGroup"), QDBusConnection::systemBus())
            .call(QStringLiteral("Free"));
    announcement_.clear();
}

// With no allowed peers, everyone is refused. The conversion matters because the server listens on
// both IP families at once, where an IPv4 peer can appear as an IPv4-mapped IPv6 address.
bool Listener::acceptsPeer(const QHostAddress& peer) const {
    for (const QHostAddress& allowed : allowedPeers_)
        if (allowed.isEqual(peer, QHostAddress::ConvertV4MappedToIPv4))
            return true;
    return false;
}

QString Listener::getIPAddress(const QHostAddress& peer) {
    bool isIPv4 = false;
    const quint32 address = peer.toIPv4Address(&isIPv4);
    if (!isIPv4)
        return QStringLiteral("error");
    // Connecting a datagram socket sends nothing; it only lets the system choose the route.
    QUdpSocket probe;
    probe.connectToHost(QHostAddress(address), 9);
    // Blocks the calling thread for up to a second.
    if (!probe.waitForConnected(1000))
        return QStringLiteral("error");
    const QHostAddress local = probe.localAddress();
    bool localIsIPv4 = false;
    const quint32 localAddress = local.toIPv4Address(&localIsIPv4);
    return localIsIPv4 && localAddress != 0 ? QHostAddress(localAddress).toString() : QStringLiteral("error");
}

// Published as an HTTP service through the service-discovery daemon, when one runs on the system bus.
void Listener::announce(quint16 port) {
    // Announcing is optional: each early return leaves announcement_ empty, which tells stop()
    // that there is nothing to free, and the listener runs on unannounced.
    QDBusConnection bus = QDBusConnection::systemBus();
    const QString service = QStringLiteral("org.freedesktop.Avahi");
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service).value())
        return;
    QDBusInterface server(service, QStringLiteral("/"), QStringLiteral("org.freedesktop.Avahi.Server"), bus);
    const QDBusReply<QDBusObjectPath> group = server.call(QStringLiteral("EntryGroupNew"));
    if (!group.isValid())
        return;
    QDBusInterface entries(service, group.value().path(), QStringLiteral("org.freedesktop.Avahi.EntryGroup"),
                           bus);
    // An empty array still needs its element type, since D-Bus checks arguments by signature and
    // AddService expects an array of byte arrays here.
    QDBusArgument noText;
    noText.beginArray(QMetaType::fromType<QByteArray>());
    noText.endArray();
    const QString name = QStringLiteral("Pellorin build status on %1").arg(QSysInfo::machineHostName());
    // Any interface and protocol, no flags, the default domain and host.
    entries.call(QStringLiteral("AddService"), -1, -1, 0u, name, QStringLiteral("_http._tcp"), QString(),
                 QString(), port, QVariant::fromValue(noText));
    // The group's path is kept only once Commit has succeeded, so that stop() can free it.
    if (entries.call(QStringLiteral("Commit")).type() != QDBusMessage::ErrorMessage)
        announcement_ = group.value().path();
}
