#include "modules/visualstudio/ListenerServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <sys/socket.h>

namespace {

// A socket buffers no more than this between two reads of ours.
constexpr qint64 kSocketBuffer = 256 * 1024;
// A chunk-size line, or one trailer field, longer than this is no proper request.
constexpr qsizetype kMaxLine = 1024;

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    default:
        return "Error";
    }
}

bool hasToken(const QByteArray& value, const QByteArray& token) {
    for (const QByteArray& part : value.split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// One connection: reads requests one after another and answers each; a bad or refused one is answered
// and the connection then closed.
class ListenerConnection : public QObject {
public:
    ListenerConnection(ListenerServer* server, QTcpSocket* socket);
    ~ListenerConnection() override {
        // Gone already when the server itself is being destroyed.
        if (server_)
            server_->forget(this);
    }

    std::chrono::steady_clock::time_point lastActivity() const { return lastActivity_; }
    void drop();

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Closing };

    void read();
    // Works through what has come; false once it needs more bytes or the connection is closing.
    bool step();
    bool readHead();
    // Moves what has come of the body part still owed into the body; true once all of it has.
    bool takeRemaining();
    bool readBody();
    bool readChunkSize();
    bool readChunkData();
    bool readChunkEnd();
    bool readTrailer();
    void waitForRequest();
    void finishRequest();
    void write(int status, const QByteArray& body, bool keepAlive);
    // Answers and closes: what the peer still sends is read and thrown away until it closes or the
    // timeout passes, so that the answer reaches it rather than a reset.
    void refuse(int status);
    void closeWhenSent();

    QPointer<ListenerServer> server_;
    QTcpSocket* socket_;
    QTimer timer_;
    std::chrono::steady_clock::time_point lastActivity_;
    State state_ = State::Head;
    QByteArray buffer_;
    bool post_ = false;
    QByteArray target_;
    bool keepAlive_ = true;
    qint64 remaining_ = 0;
    qsizetype trailerSize_ = 0;
    QByteArray body_;
};

ListenerConnection::ListenerConnection(ListenerServer* server, QTcpSocket* socket)
    : QObject(server), server_(server), socket_(socket), lastActivity_(std::chrono::steady_clock::now()) {
    socket_->setParent(this);
    socket_->setReadBufferSize(kSocketBuffer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ListenerConnection::drop);
    connect(socket_, &QTcpSocket::readyRead, this, &ListenerConnection::read);
    connect(socket_, &QTcpSocket::disconnected, this, &ListenerConnection::drop);
    connect(socket_, &QTcpSocket::errorOccurred, this, &ListenerConnection::drop);
    waitForRequest();
}

void ListenerConnection::drop() {
    timer_.stop();
    server_->forget(this);
    socket_->disconnect(this);
    socket_->abort();
    deleteLater();
}

void ListenerConnection::waitForRequest() {
    state_ = State::Head;
    post_ = false;
    target_.clear();
    keepAlive_ = true;
    remaining_ = 0;
    trailerSize_ = 0;
    body_.clear();
    // The whole head must come within the timeout, however slowly it trickles in.
    timer_.start(server_->timeout());
}

void ListenerConnection::read() {
    lastActivity_ = std::chrono::steady_clock::now();
    if (state_ == State::Closing) {
        socket_->skip(socket_->bytesAvailable());
        return;
    }
    buffer_ += socket_->readAll();
    if (state_ != State::Head)
        timer_.start(server_->timeout());
    while (step()) {
    }
}

bool ListenerConnection::step() {
    switch (state_) {
    case State::Head:
        return readHead();
    case State::Body:
        return readBody();
    case State::ChunkSize:
        return readChunkSize();
    case State::ChunkData:
        return readChunkData();
    case State::ChunkEnd:
        return readChunkEnd();
    case State::Trailer:
        return readTrailer();
    case State::Closing:
        return false;
    }
    return false;
}

bool ListenerConnection::readHead() {
    // Empty lines before a request are allowed.
    while (buffer_.startsWith("\r\n"))
        buffer_.remove(0, 2);
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0 || end > ListenerServer::MaxHeadSize) {
        if (end > ListenerServer::MaxHeadSize || buffer_.size() > ListenerServer::MaxHeadSize)
            refuse(431);
        return false;
    }
    const QList<QByteArray> lines = buffer_.left(end).split('\n');
    buffer_.remove(0, end + 4);

    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || requestLine[1].isEmpty() ||
        (requestLine[2] != "HTTP/1.1" && requestLine[2] != "HTTP/1.0")) {
        refuse(400);
        return false;
    }
    post_ = requestLine[0] == "POST";
    target_ = requestLine[1];
    keepAlive_ = requestLine[2] == "HTTP/1.1";
    bool chunked = false;
    bool expectsContinue = false;
    QByteArray length;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray& line = lines[index];
        const qsizetype colon = line.indexOf(':');
        // A folded line or a name with blanks may be read differently by someone else: refused.
        if (colon <= 0 || line.startsWith(' ') || line.startsWith('\t') || line.left(colon).contains(' ')) {
            refuse(400);
            return false;
        }
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            if (!length.isNull() && length != value) {
                refuse(400);
                return false;
            }
            length = value;
        } else if (name == "transfer-encoding") {
            if (value.compare("chunked", Qt::CaseInsensitive) != 0) {
                refuse(501);
                return false;
            }
            chunked = true;
        } else if (name == "connection") {
            if (hasToken(value, "close"))
                keepAlive_ = false;
            else if (hasToken(value, "keep-alive"))
                keepAlive_ = true;
        } else if (name == "expect") {
            expectsContinue = value.compare("100-continue", Qt::CaseInsensitive) == 0;
        }
    }
    if (chunked && !length.isNull()) {
        refuse(400);
        return false;
    }
    qint64 declared = 0;
    if (!length.isNull()) {
        bool digits = !length.isEmpty();
        for (const char c : length)
            digits = digits && c >= '0' && c <= '9';
        if (!digits) {
            refuse(400);
            return false;
        }
        // Refused from the head alone: none of the body is read.
        bool fits = false;
        declared = length.size() <= 18 ? length.toLongLong(&fits) : 0;
        if (!fits || declared > server_->maxBodySize()) {
            refuse(413);
            return false;
        }
    }
    if (expectsContinue && (chunked || declared > 0))
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    timer_.start(server_->timeout());
    if (chunked) {
        state_ = State::ChunkSize;
        return true;
    }
    remaining_ = declared;
    state_ = State::Body;
    return true;
}

bool ListenerConnection::takeRemaining() {
    const qsizetype take = qsizetype(qMin<qint64>(remaining_, buffer_.size()));
    body_ += buffer_.left(take);
    buffer_.remove(0, take);
    remaining_ -= take;
    return remaining_ == 0;
}

bool ListenerConnection::readBody() {
    if (!takeRemaining())
        return false;
    finishRequest();
    return state_ != State::Closing;
}

bool ListenerConnection::readChunkSize() {
    const qsizetype end = buffer_.indexOf("\r\n");
    if (end < 0) {
        if (buffer_.size() > kMaxLine)
            refuse(400);
        return false;
    }
    QByteArray size = buffer_.left(end);
    buffer_.remove(0, end + 2);
    if (const qsizetype extension = size.indexOf(';'); extension >= 0)
        size.truncate(extension);
    size = size.trimmed();
    bool isNumber = false;
    const qint64 chunk = size.size() <= 15 ? size.toLongLong(&isNumber, 16) : -1;
    if (!isNumber || chunk < 0) {
        refuse(size.size() > 15 ? 413 : 400);
        return false;
    }
    if (body_.size() + chunk > server_->maxBodySize()) {
        refuse(413);
        return false;
    }
    remaining_ = chunk;
    state_ = chunk == 0 ? State::Trailer : State::ChunkData;
    return true;
}

bool ListenerConnection::readChunkData() {
    if (!takeRemaining())
        return false;
    state_ = State::ChunkEnd;
    return true;
}

bool ListenerConnection::readChunkEnd() {
    if (buffer_.size() < 2)
        return false;
    if (!buffer_.startsWith("\r\n")) {
        refuse(400);
        return false;
    }
    buffer_.remove(0, 2);
    state_ = State::ChunkSize;
    return true;
}

bool ListenerConnection::readTrailer() {
    const qsizetype end = buffer_.indexOf("\r\n");
    if (end < 0) {
        if (buffer_.size() > kMaxLine)
            refuse(400);
        return false;
    }
    trailerSize_ += end + 2;
    buffer_.remove(0, end + 2);
    if (trailerSize_ > ListenerServer::MaxHeadSize) {
        refuse(431);
        return false;
    }
    if (end > 0)
        return true;
    finishRequest();
    return state_ != State::Closing;
}

void ListenerConnection::finishRequest() {
    const ListenerServer::Answer answer =
        server_->respond(post_, QUrl::fromEncoded(target_, QUrl::StrictMode), body_);
    write(answer.status, answer.body, keepAlive_);
    if (keepAlive_)
        waitForRequest();
    else
        closeWhenSent();
}

void ListenerConnection::write(int status, const QByteArray& body, bool keepAlive) {
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    reply += "Content-Type: text/plain; charset=utf-8\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket_->write(reply + body);
}

void ListenerConnection::refuse(int status) {
    ListenerServer::Answer answer;
    answer.status = status;
    answer.body = reasonPhrase(status);
    write(answer.status, answer.body, false);
    closeWhenSent();
}

void ListenerConnection::closeWhenSent() {
    state_ = State::Closing;
    buffer_.clear();
    body_.clear();
    timer_.start(server_->timeout());
    const auto shutDownSending = [this] {
        if (socket_->bytesToWrite() == 0)
            ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
    };
    connect(socket_, &QTcpSocket::bytesWritten, this, shutDownSending);
    shutDownSending();
}

// ---- the server ----

ListenerServer::ListenerServer(Accepts accepts, Respond respond, qint64 maxBodySize,
                               std::chrono::milliseconds timeout, QObject* parent)
    : QTcpServer(parent), accepts_(std::move(accepts)), respond_(std::move(respond)),
      maxBodySize_(maxBodySize), timeout_(timeout) {
    // Out of descriptors, the server stops taking connections; it tries again shortly rather than never.
    connect(this, &QTcpServer::acceptError, this, [this] {
        QTimer::singleShot(std::chrono::milliseconds(500), this, &QTcpServer::resumeAccepting);
    });
}

ListenerServer::~ListenerServer() = default;

void ListenerServer::forget(ListenerConnection* connection) {
    connections_.removeOne(connection);
}

void ListenerServer::incomingConnection(qintptr descriptor) {
    auto* socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    // Refused before any byte of it is read.
    if (!accepts_(socket->peerAddress())) {
        const QHostAddress peer = socket->peerAddress();
        socket->abort();
        delete socket;
        emit peerRefused(peer);
        return;
    }
    if (connections_.size() >= MaxConnections) {
        const auto quietest =
            std::min_element(connections_.cbegin(), connections_.cend(), [](const auto* a, const auto* b) {
                return a->lastActivity() < b->lastActivity();
            });
        (*quietest)->drop();
    }
    connections_.append(new ListenerConnection(this, socket));
}
