#include "modules/visualstudio/ListenerServer.h"

#include <QByteArrayView>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// A socket buffers no more than this, and a connection no more than this again, of what has come.
constexpr qint64 kSocketBuffer = 64 * 1024;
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
    case 408:
        return "Request Timeout";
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

// Only spaces and tabs surround a field value: a reader that also takes other white space, such as a
// vertical tab, would read "\vchunked" as another coding than this one does.
QByteArrayView withoutBlanks(QByteArrayView text) {
    while (text.startsWith(' ') || text.startsWith('\t'))
        text = text.sliced(1);
    while (text.endsWith(' ') || text.endsWith('\t'))
        text.chop(1);
    return text;
}

// A field value holds no control character but the tab.
bool isFieldValue(QByteArrayView text) {
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return (uchar(c) < 0x20 && c != '\t') || c == '\x7f'; });
}

bool hasToken(const QByteArray& value, const QByteArray& token) {
    for (const QByteArray& part : value.split(','))
        if (withoutBlanks(part).compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Methods and field names are tokens: no white space, no separators.
bool isToken(QByteArrayView text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
    });
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// One connection: reads requests one after another and answers each; a bad or refused one is answered
// and the connection then closed.
class ListenerConnection : public QObject {
public:
    ListenerConnection(ListenerServer* server, QTcpSocket* socket);
    ~ListenerConnection() override {
        // Gone already when the server itself is being destroyed.
        if (server_) {
            server_->forget(this);
            server_->release(reserved_);
        }
    }

    std::chrono::steady_clock::time_point lastActivity() const { return lastActivity_; }
    bool isWaitingForRoom() const { return waitingForRoom_; }
    // Its head has been read and its body would reach a handler.
    bool carriesPost() const { return handled_ && state_ != State::Head && state_ != State::Closing; }
    // How readily it gives its place to a newcomer, the lowest first; one that moves never does.
    enum class Standing { Useless, Idle, Slow, Moves };
    Standing standing(std::chrono::steady_clock::time_point now) const;
    // Bytes a second that the request under way has come in at over the last grace, counting only the
    // time the server read it; over its whole life while younger than that.
    double pace(std::chrono::steady_clock::time_point now) const;
    // Bytes have come that are not read yet, or an answer is still going out, while the peer reads what
    // it is sent: not quiet, however long ago it was last read. A post sent whole just after connecting is
    // like this until the server first reads it, and until its answer is out.
    bool isBusy() const {
        if (state_ == State::Closing || isWaiting())
            return false;
        return socket_->bytesToWrite() > 0 || unread() > 0;
    }
    qint64 unsent() const { return socket_->bytesToWrite(); }
    // Bytes come, in the socket or still in the system, that the server has not read.
    qint64 unread() const {
        int inSystem = 0;
        if (::ioctl(int(socket_->socketDescriptor()), FIONREAD, &inSystem) != 0)
            inSystem = 0;
        return socket_->bytesAvailable() + inSystem;
    }
    bool isWaiting() const {
        return state_ != State::Closing &&
               (waitingForRoom_ || socket_->bytesToWrite() > ListenerServer::MaxUnsent);
    }
    // Works through what has come and reads on, until it needs more than has come or must wait.
    void pump();
    // Closes at once; a post under way is told as cut off for that reason.
    void cutOff(ListenerServer::Cut why);
    void drop();

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Closing };
    enum class Line { Taken, NeedMore, Bad };

    void read();
    // Bytes or answers moved: the connection is not idle.
    void moved();
    // Nothing moved for the timeout.
    void idle();
    void beginRequest();
    // Counts what came since the last look, and closes a request slower than the minimum rate over the
    // last grace.
    void measurePace();
    // Bytes read, and bytes come that are not read yet.
    qint64 arrived() const { return received_ + unread(); }
    // True while the server itself holds back from reading this connection.
    bool isHeldBack() const;
    // One step; false once it needs more bytes, must wait, or the connection is closing.
    bool step();
    bool readHead();
    // Moves what has come of the body part still owed into the body, once there is room for all of it;
    // true once all of it has.
    bool takeRemaining();
    bool readBody();
    bool readChunkSize();
    bool readChunkData();
    bool readChunkEnd();
    bool readTrailer();
    // One line ending in CR LF, without its end.
    Line takeLine(QByteArray& line);
    void waitForRequest();
    void finishRequest();
    void releaseBody();
    void write(int status, const QByteArray& body, bool keepAlive);
    // Answers and closes: what the peer still sends is read and thrown away until it closes or the
    // timeout passes, so that the answer reaches it rather than a reset. Always false.
    bool refuse(int status);
    // The same for a body that breaks its framing; the post is told. Always false.
    bool refuseBody(int status);
    void closeWhenSent();

    QPointer<ListenerServer> server_;
    QTcpSocket* socket_;
    QTimer timer_;
    QTimer rateTimer_;
    std::chrono::steady_clock::time_point lastActivity_;
    // Bytes read from the socket so far, and where the request under way began among them.
    qint64 received_ = 0;
    qint64 requestFrom_ = 0;
    // The pace of the request under way: seconds it has been read for, and bytes come meanwhile, at each
    // look over the last grace, the oldest at or before its start.
    struct Sample {
        double read;
        qint64 bytes;
    };
    std::deque<Sample> samples_;
    double readFor_ = 0;
    // Bytes come in the time counted, what had arrived at the last look, and when that was.
    qint64 counted_ = 0;
    qint64 seen_ = 0;
    std::chrono::steady_clock::time_point lastLook_;
    // Held back at some moment since the last look: that stretch is not counted.
    bool heldSinceLook_ = false;
    State state_ = State::Head;
    QByteArray buffer_;
    qsizetype headScanned_ = 0;
    bool begun_ = false;
    bool post_ = false;
    QUrl url_;
    bool handled_ = false;
    bool keepAlive_ = true;
    bool expectsContinue_ = false;
    qint64 remaining_ = 0;
    bool granted_ = false;
    bool waitingForRoom_ = false;
    qint64 reserved_ = 0;
    qint64 bodyRead_ = 0;
    qsizetype trailerSize_ = 0;
    QByteArray body_;
};

ListenerConnection::ListenerConnection(ListenerServer* server, QTcpSocket* socket)
    : QObject(server), server_(server), socket_(socket), lastActivity_(std::chrono::steady_clock::now()) {
    socket_->setParent(this);
    socket_->setReadBufferSize(kSocketBuffer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ListenerConnection::idle);
    connect(&rateTimer_, &QTimer::timeout, this, &ListenerConnection::measurePace);
    connect(socket_, &QTcpSocket::readyRead, this, &ListenerConnection::read);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
        if (state_ == State::Closing)
            return;
        moved();
        if (socket_->bytesToWrite() <= ListenerServer::MaxUnsent)
            pump();
    });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { cutOff(ListenerServer::Cut::Ended); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { cutOff(ListenerServer::Cut::Ended); });
    waitForRequest();
    // Bytes that came while it waited for a place are read now: no signal will say they are there.
    if (unread() > 0)
        QMetaObject::invokeMethod(this, &ListenerConnection::read, Qt::QueuedConnection);
}

ListenerConnection::Standing ListenerConnection::standing(std::chrono::steady_clock::time_point now) const {
    // Refused already, or not reading what it is sent.
    if (state_ == State::Closing || socket_->bytesToWrite() > ListenerServer::MaxUnsent)
        return Standing::Useless;
    if (!begun_)
        return isBusy() ? Standing::Moves : Standing::Idle;
    return pace(now) < double(server_->minimumRate()) ? Standing::Slow : Standing::Moves;
}

double ListenerConnection::pace(std::chrono::steady_clock::time_point now) const {
    double read = readFor_;
    qint64 bytes = counted_;
    // Held back now, it has not moved since the last look by its own doing.
    if (!heldSinceLook_ && !isHeldBack()) {
        read += std::chrono::duration<double>(now - lastLook_).count();
        bytes += arrived() - seen_;
    }
    const double window = std::chrono::duration<double>(server_->rateGrace()).count();
    const Sample* from = &samples_.front();
    for (const Sample& sample : samples_) {
        if (sample.read > read - window)
            break;
        from = &sample;
    }
    return double(bytes - from->bytes) / qMax(read - from->read, 0.001);
}

void ListenerConnection::cutOff(ListenerServer::Cut why) {
    if (carriesPost() && server_)
        emit server_->postCutOff(url_, why);
    drop();
}

void ListenerConnection::drop() {
    timer_.stop();
    rateTimer_.stop();
    releaseBody();
    if (server_)
        server_->forget(this);
    socket_->disconnect(this);
    socket_->abort();
    deleteLater();
}

void ListenerConnection::waitForRequest() {
    state_ = State::Head;
    headScanned_ = 0;
    begun_ = false;
    post_ = false;
    url_.clear();
    handled_ = false;
    keepAlive_ = true;
    expectsContinue_ = false;
    remaining_ = 0;
    granted_ = false;
    bodyRead_ = 0;
    trailerSize_ = 0;
    rateTimer_.stop();
    releaseBody();
    // Idle this long between requests, the connection is closed.
    timer_.start(server_->timeout());
}

void ListenerConnection::read() {
    lastActivity_ = std::chrono::steady_clock::now();
    moved();
    pump();
}

void ListenerConnection::moved() {
    // Waiting for room, it is the server that holds it: no time is counted against it.
    if (state_ != State::Closing && !waitingForRoom_)
        timer_.start(server_->timeout());
}

void ListenerConnection::idle() {
    if (state_ == State::Closing) {
        drop();
        return;
    }
    // Come while this thread was busy elsewhere: it did move.
    if (unread() > 0 && socket_->bytesToWrite() <= ListenerServer::MaxUnsent) {
        read();
        return;
    }
    cutOff(ListenerServer::Cut::Stalled);
}

void ListenerConnection::pump() {
    for (;;) {
        if (state_ == State::Closing) {
            socket_->skip(socket_->bytesAvailable());
            return;
        }
        // Answers the peer does not read are not piled up: nothing more is read until they go out.
        if (socket_->bytesToWrite() > ListenerServer::MaxUnsent) {
            heldSinceLook_ = true;
            return;
        }
        if (state_ == State::Head && !begun_ && !buffer_.isEmpty())
            beginRequest();
        if (step())
            continue;
        if (state_ == State::Closing)
            continue;
        if (waitingForRoom_ || buffer_.size() >= kSocketBuffer) {
            heldSinceLook_ = true;
            return;
        }
        if (socket_->bytesAvailable() == 0)
            return;
        const QByteArray more = socket_->read(kSocketBuffer - buffer_.size());
        received_ += more.size();
        buffer_ += more;
    }
}

void ListenerConnection::beginRequest() {
    begun_ = true;
    // What is read already and not taken is this request's.
    requestFrom_ = received_ - buffer_.size();
    lastLook_ = std::chrono::steady_clock::now();
    readFor_ = 0;
    seen_ = arrived();
    counted_ = seen_;
    samples_.assign({{0, requestFrom_}});
    heldSinceLook_ = false;
    rateTimer_.start(server_->paceTick());
}

bool ListenerConnection::isHeldBack() const {
    return waitingForRoom_ || buffer_.size() >= kSocketBuffer ||
           socket_->bytesToWrite() > ListenerServer::MaxUnsent;
}

void ListenerConnection::measurePace() {
    if (state_ == State::Closing || !begun_) {
        rateTimer_.stop();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const qint64 arrivedNow = arrived();
    const bool held = heldSinceLook_ || isHeldBack();
    heldSinceLook_ = isHeldBack();
    // Not read for some of the time, it could not move: that stretch counts neither way.
    if (!held) {
        readFor_ += std::chrono::duration<double>(now - lastLook_).count();
        counted_ += arrivedNow - seen_;
        samples_.push_back({readFor_, counted_});
    }
    seen_ = arrivedNow;
    lastLook_ = now;
    // Kept: the latest look at least a grace back, and those after it.
    const double window = std::chrono::duration<double>(server_->rateGrace()).count();
    while (samples_.size() > 1 && samples_[1].read <= readFor_ - window)
        samples_.pop_front();
    if (held || readFor_ < window)
        return;
    const Sample& from = samples_.front();
    if (double(counted_ - from.bytes) < double(server_->minimumRate()) * (readFor_ - from.read)) {
        rateTimer_.stop();
        if (carriesPost())
            emit server_->postCutOff(url_, ListenerServer::Cut::TooSlow);
        refuse(408);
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
    if (headScanned_ == 0)
        while (buffer_.startsWith("\r\n"))
            buffer_.remove(0, 2);
    // Every line ends in CR LF. A bare LF or CR, or a NUL, is refused as soon as it comes: another
    // reader may take such a head otherwise.
    const qsizetype limit = qMin(buffer_.size(), ListenerServer::MaxHeadSize + 4);
    qsizetype end = -1;
    qsizetype at = headScanned_;
    for (; at < limit && end < 0; ++at) {
        const char c = buffer_.at(at);
        if (c == '\r') {
            if (at + 1 == buffer_.size())
                break; // its LF may come next
            if (buffer_.at(at + 1) != '\n')
                return refuse(400);
        } else if (c == '\n') {
            if (at == 0 || buffer_.at(at - 1) != '\r')
                return refuse(400);
            if (at >= 3 && buffer_.at(at - 2) == '\n')
                end = at - 3;
        } else if (c == '\0') {
            return refuse(400);
        }
    }
    if (end < 0) {
        headScanned_ = at;
        return buffer_.size() >= ListenerServer::MaxHeadSize + 4 ? refuse(431) : false;
    }
    QList<QByteArray> lines = buffer_.left(end).split('\n');
    buffer_.remove(0, end + 4);
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);

    const QList<QByteArray> requestLine = lines.first().split(' ');
    if (requestLine.size() != 3 || !isToken(requestLine[0]) || requestLine[1].isEmpty() ||
        (requestLine[2] != "HTTP/1.1" && requestLine[2] != "HTTP/1.0"))
        return refuse(400);
    const bool http11 = requestLine[2] == "HTTP/1.1";
    post_ = requestLine[0] == "POST";
    url_ = QUrl::fromEncoded(requestLine[1], QUrl::StrictMode);
    keepAlive_ = http11;
    bool chunked = false;
    bool expectsContinue = false;
    QByteArray length;
    for (qsizetype index = 1; index < lines.size(); ++index) {
        const QByteArray& line = lines[index];
        const qsizetype colon = line.indexOf(':');
        // White space before the colon, a folded line, or a control character in the value may be read
        // differently by someone else.
        if (colon <= 0 || !isToken(QByteArrayView(line).first(colon)) ||
            !isFieldValue(QByteArrayView(line).sliced(colon + 1)))
            return refuse(400);
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = withoutBlanks(QByteArrayView(line).sliced(colon + 1)).toByteArray();
        if (name == "content-length") {
            if (!length.isNull() && length != value)
                return refuse(400);
            length = value;
        } else if (name == "transfer-encoding") {
            if (value.compare("chunked", Qt::CaseInsensitive) != 0)
                return refuse(501);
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
    if (chunked && !length.isNull())
        return refuse(400);
    handled_ = server_->handles(post_, url_);
    qint64 declared = 0;
    if (!length.isNull()) {
        if (length.isEmpty() ||
            !std::all_of(length.cbegin(), length.cend(), [](char c) { return c >= '0' && c <= '9'; }))
            return refuse(400);
        // Refused from the head alone: none of the body is read.
        bool fits = false;
        declared = length.size() <= 18 ? length.toLongLong(&fits) : 0;
        if (!fits || declared > server_->maxBodySize()) {
            if (handled_)
                emit server_->bodyTooLarge(url_);
            return refuse(413);
        }
    }
    // Told to go on only when the body will be taken; one that would go nowhere is answered now.
    expectsContinue_ = expectsContinue && http11 && (chunked || declared > 0);
    if (expectsContinue_ && !handled_) {
        const ListenerServer::Answer answer = server_->respond(post_, url_, {});
        write(answer.status, answer.body, false);
        closeWhenSent();
        return false;
    }
    if (chunked) {
        if (expectsContinue_)
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        expectsContinue_ = false;
        state_ = State::ChunkSize;
        return true;
    }
    remaining_ = declared;
    state_ = State::Body;
    return true;
}

bool ListenerConnection::takeRemaining() {
    // A body that reaches no handler is not kept, and needs no room.
    if (remaining_ > 0 && handled_ && !granted_) {
        const bool waited = waitingForRoom_;
        waitingForRoom_ = !server_->reserve(remaining_);
        if (waitingForRoom_) {
            // Not idle by its own doing: the server holds it.
            timer_.stop();
            return false;
        }
        if (waited)
            moved();
        reserved_ += remaining_;
        granted_ = true;
        // Grown as it comes: a length declared and never sent costs no memory.
        if (state_ == State::Body)
            body_.reserve(qMin(remaining_, kSocketBuffer));
        if (expectsContinue_)
            socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
        expectsContinue_ = false;
    }
    const qsizetype take = qsizetype(qMin<qint64>(remaining_, buffer_.size()));
    if (handled_)
        body_ += QByteArrayView(buffer_).first(take);
    buffer_.remove(0, take);
    remaining_ -= take;
    bodyRead_ += take;
    return remaining_ == 0;
}

bool ListenerConnection::readBody() {
    if (!takeRemaining())
        return false;
    finishRequest();
    return state_ != State::Closing;
}

ListenerConnection::Line ListenerConnection::takeLine(QByteArray& line) {
    const qsizetype end = buffer_.indexOf('\n');
    if (end < 0)
        return buffer_.size() > kMaxLine ? Line::Bad : Line::NeedMore;
    if (end == 0 || end > kMaxLine || buffer_.at(end - 1) != '\r')
        return Line::Bad;
    line = buffer_.left(end - 1);
    if (line.contains('\r') || line.contains('\0'))
        return Line::Bad;
    buffer_.remove(0, end + 1);
    return Line::Taken;
}

bool ListenerConnection::readChunkSize() {
    QByteArray line;
    switch (takeLine(line)) {
    case Line::NeedMore:
        return false;
    case Line::Bad:
        return refuseBody(400);
    case Line::Taken:
        break;
    }
    // Hex digits only, then nothing or an extension after optional blanks: no sign, no "0x", no blank
    // before the digits.
    qsizetype digits = 0;
    qint64 chunk = 0;
    bool over = false;
    for (; digits < line.size() && hexValue(line.at(digits)) >= 0; ++digits) {
        if (!over)
            chunk = chunk * 16 + hexValue(line.at(digits));
        over = over || chunk > server_->maxBodySize();
    }
    QByteArrayView rest = QByteArrayView(line).sliced(digits);
    while (rest.startsWith(' ') || rest.startsWith('\t'))
        rest = rest.sliced(1);
    if (digits == 0 || (digits < line.size() && !rest.startsWith(';')))
        return refuseBody(400);
    if (over || bodyRead_ + chunk > server_->maxBodySize()) {
        if (handled_)
            emit server_->bodyTooLarge(url_);
        return refuse(413);
    }
    remaining_ = chunk;
    granted_ = false;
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
    if (!buffer_.startsWith("\r\n"))
        return refuseBody(400);
    buffer_.remove(0, 2);
    state_ = State::ChunkSize;
    return true;
}

bool ListenerConnection::readTrailer() {
    QByteArray line;
    switch (takeLine(line)) {
    case Line::NeedMore:
        return false;
    case Line::Bad:
        return refuseBody(400);
    case Line::Taken:
        break;
    }
    trailerSize_ += line.size() + 2;
    if (trailerSize_ > ListenerServer::MaxHeadSize)
        return refuseBody(431);
    if (!line.isEmpty())
        return true;
    finishRequest();
    return state_ != State::Closing;
}

void ListenerConnection::finishRequest() {
    const ListenerServer::Answer answer = server_->respond(post_, url_, body_);
    releaseBody();
    write(answer.status, answer.body, keepAlive_);
    if (keepAlive_)
        waitForRequest();
    else
        closeWhenSent();
}

void ListenerConnection::releaseBody() {
    body_ = QByteArray();
    waitingForRoom_ = false;
    if (server_)
        server_->release(reserved_);
    reserved_ = 0;
}

void ListenerConnection::write(int status, const QByteArray& body, bool keepAlive) {
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    reply += "Content-Type: text/plain; charset=utf-8\r\n";
    reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    reply += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    socket_->write(reply + body);
}

bool ListenerConnection::refuse(int status) {
    write(status, reasonPhrase(status), false);
    closeWhenSent();
    return false;
}

bool ListenerConnection::refuseBody(int status) {
    if (carriesPost())
        emit server_->postCutOff(url_, ListenerServer::Cut::Malformed);
    return refuse(status);
}

void ListenerConnection::closeWhenSent() {
    state_ = State::Closing;
    rateTimer_.stop();
    buffer_.clear();
    releaseBody();
    timer_.start(server_->timeout());
    const auto shutDownSending = [this] {
        if (socket_->bytesToWrite() == 0)
            ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
    };
    connect(socket_, &QTcpSocket::bytesWritten, this, shutDownSending);
    shutDownSending();
}

// ---- the server ----

namespace {

// Connections taken in one turn while places are free, as Qt takes them by default.
constexpr int kAcceptBatch = 30;

QHostAddress peerOf(qintptr descriptor) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}

} // namespace

ListenerServer::ListenerServer(Accepts accepts, Handles handles, Respond respond, qint64 maxBodySize,
                               std::chrono::milliseconds timeout, QObject* parent)
    : QTcpServer(parent), accepts_(std::move(accepts)), handles_(std::move(handles)),
      respond_(std::move(respond)), maxBodySize_(maxBodySize), timeout_(timeout),
      lookForPlace_(new QTimer(this)) {
    setMaxPendingConnections(kAcceptBatch);
    // Out of descriptors, the server stops taking connections; it tries again shortly rather than never.
    connect(this, &QTcpServer::acceptError, this, [this] {
        QTimer::singleShot(std::chrono::milliseconds(500), this, [this] {
            if (waitingNewcomer_ < 0)
                resumeAccepting();
        });
    });
    // A holder that slows below the minimum rate gives its place to the newcomer waiting.
    connect(lookForPlace_, &QTimer::timeout, this, &ListenerServer::admitWaiting);
}

ListenerServer::~ListenerServer() {
    if (waitingNewcomer_ >= 0)
        ::close(int(waitingNewcomer_));
}

std::chrono::milliseconds ListenerServer::paceTick() const {
    // Often enough that a slow request goes soon after its grace, at most once a second.
    return std::clamp(rateGrace_ / 4, std::chrono::milliseconds(10), std::chrono::milliseconds(1000));
}

qsizetype ListenerServer::waitingConnections() const {
    return std::count_if(connections_.cbegin(), connections_.cend(),
                         [](const ListenerConnection* connection) { return connection->isWaiting(); });
}

qint64 ListenerServer::unsentAnswerBytes() const {
    qint64 unsent = 0;
    for (const ListenerConnection* connection : connections_)
        unsent += connection->unsent();
    return unsent;
}

void ListenerServer::forget(ListenerConnection* connection) {
    connections_.removeOne(connection);
    if (waitingNewcomer_ >= 0)
        QMetaObject::invokeMethod(this, &ListenerServer::admitWaiting, Qt::QueuedConnection);
}

ListenerConnection* ListenerServer::leastUsedPlace() const {
    using Standing = ListenerConnection::Standing;
    const auto now = std::chrono::steady_clock::now();
    ListenerConnection* least = nullptr;
    Standing leastStanding = Standing::Moves;
    double leastPace = 0;
    for (ListenerConnection* connection : connections_) {
        const Standing standing = connection->standing(now);
        if (standing == Standing::Moves)
            continue;
        const double pace = standing == Standing::Slow ? connection->pace(now) : 0;
        bool less = !least || standing < leastStanding;
        if (least && standing == leastStanding) {
            // A slow request by its pace; any other by how long it has been quiet.
            less = standing == Standing::Slow ? pace < leastPace
                                              : connection->lastActivity() < least->lastActivity();
        }
        if (less) {
            least = connection;
            leastStanding = standing;
            leastPace = pace;
        }
    }
    return least;
}

bool ListenerServer::reserve(qint64 bytes) {
    if (held_ + bytes > HeldBodies * maxBodySize_)
        return false;
    held_ += bytes;
    return true;
}

void ListenerServer::release(qint64 bytes) {
    if (bytes <= 0)
        return;
    held_ -= bytes;
    for (ListenerConnection* connection : std::as_const(connections_))
        if (connection->isWaitingForRoom())
            QMetaObject::invokeMethod(connection, &ListenerConnection::pump, Qt::QueuedConnection);
}

void ListenerServer::incomingConnection(qintptr descriptor) {
    // Refused before any byte of it is read.
    const QHostAddress peer = peerOf(descriptor);
    if (!accepts_(peer)) {
        ::close(int(descriptor));
        emit peerRefused(peer);
        return;
    }
    // Come before this one, it goes first.
    admitWaiting();
    if (connections_.size() >= MaxConnections && !leastUsedPlace()) {
        waitForPlace(descriptor);
        return;
    }
    admit(descriptor);
}

void ListenerServer::waitForPlace(qintptr descriptor) {
    // Taken in the same turn before the server stopped: one newcomer waits at a time, the others in the
    // system's queue.
    if (waitingNewcomer_ >= 0) {
        ::close(int(descriptor));
        return;
    }
    waitingNewcomer_ = descriptor;
    // Also ends the turn of taking connections under way.
    setMaxPendingConnections(0);
    pauseAccepting();
    lookForPlace_->start(paceTick());
}

void ListenerServer::admitWaiting() {
    if (waitingNewcomer_ < 0)
        return;
    if (connections_.size() >= MaxConnections && !leastUsedPlace())
        return;
    const qintptr descriptor = std::exchange(waitingNewcomer_, -1);
    lookForPlace_->stop();
    admit(descriptor);
    setMaxPendingConnections(kAcceptBatch);
    if (isListening())
        resumeAccepting();
}

void ListenerServer::admit(qintptr descriptor) {
    auto* socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    // The newcomer may be the PC's post: it takes the place of one that does least with it.
    if (connections_.size() >= MaxConnections)
        if (ListenerConnection* least = leastUsedPlace())
            least->cutOff(Cut::TurnedAway);
    connections_.append(new ListenerConnection(this, socket));
}
