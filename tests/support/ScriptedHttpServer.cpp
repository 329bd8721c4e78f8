/*
 * Answers HTTP requests on the loopback address with whatever a script returns for each one, and
 * keeps the requests and a count of connections and bytes received. Bytes from a socket gather in
 * that connection's own buffer until a whole request can be cut off it. The request is then
 * recorded and passed to the script, and its answer goes out at once, after a delay, in chunks, or
 * cut short by a hang-up. Delays and chunks run on timers tied to the socket, so nothing here
 * blocks the event loop.
 */
#include "support/ScriptedHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <sys/socket.h>

namespace {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 303:
        return "See Other";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    default:
        return "Status";
    }
}

// Content-Length counts the whole body even when it is sent in chunks, so a body of "{}" gives 2.
QByteArray head(const ScriptedHttpServer::Answer& answer) {
    QByteArray text =
        "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    for (const auto& [name, value] : answer.headers)
        text += name + ": " + value + "\r\n";
    if (answer.contentLength)
        text += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    return text + "\r\n";
}

// Ends the connection without a whole answer; a reset is sent by closing with a zero linger time.
void hangUp(QTcpSocket* socket, const ScriptedHttpServer::Answer& answer) {
    const QByteArray part = (head(answer) + answer.body).left(answer.answeredBytes);
    if (!part.isEmpty()) {
        // flush() hands the bytes to the system now, because the abort() below discards what is
        // still in the socket's write buffer.
        socket->write(part);
        socket->flush();
    }
    if (answer.hangUp == ScriptedHttpServer::Answer::HangUp::Reset) {
        // Linger on with zero seconds makes the close send a reset, so it must be set before
        // abort() closes the descriptor.
        const linger now{1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket->abort();
    } else {
        socket->disconnectFromHost();
    }
}

// Sends the body a chunk at a time on a timer owned by the socket, so it stops when the socket goes.
void trickle(QTcpSocket* socket, const ScriptedHttpServer::Answer& answer) {
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    // The first chunk goes out after one interval, not at once. With 10 body bytes and chunks of
    // 4, the ticks send 4, 4 and 2 bytes, and the fourth stops the timer. A chunk size below 1
    // counts as 1, or the body would never end.
    QObject::connect(
        timer, &QTimer::timeout, socket,
        [socket, timer, sent, body = answer.body, chunk = qMax<qsizetype>(1, answer.chunkBytes)] {
            if (*sent >= body.size() || socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            const QByteArray piece = body.mid(*sent, chunk);
            *sent += piece.size();
            socket->write(piece);
        });
    timer->start(answer.trickleMs);
}

void answerOn(QTcpSocket* socket, const ScriptedHttpServer::Answer& answer) {
    socket->write(head(answer));
    if (answer.trickleMs > 0)
        trickle(socket, answer);
    else
        socket->write(answer.body);
}

} // namespace

// The first match wins, whatever its case; an absent header reads the same as an empty one.
QByteArray ScriptedHttpServer::Request::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

ScriptedHttpServer::Answer ScriptedHttpServer::Answer::json(const QByteArray& body,
                                                            const QByteArray& contentEncoding) {
    Answer answer;
    answer.headers.emplaceBack("Content-Type", "application/json; charset=utf-8");
    if (!contentEncoding.isEmpty())
        answer.headers.emplaceBack("Content-Encoding", contentEncoding);
    answer.body = body;
    return answer;
}

ScriptedHttpServer::Answer ScriptedHttpServer::Answer::redirect(int status, const QByteArray& location) {
    Answer answer;
    answer.status = status;
    if (!location.isEmpty())
        answer.headers.emplaceBack("Location", location);
    answer.headers.emplaceBack("Content-Type", "application/json; charset=utf-8");
    // The body reads as a successful result, so a client that took it instead of following the
    // location would show this row.
    answer.body = R"({"Success":true,"Rows":["from the redirect"]})";
    return answer;
}

ScriptedHttpServer::Answer ScriptedHttpServer::Answer::hangingUp(HangUp how) {
    Answer answer = json(R"({"Success":true,"Message":"","Rows":[]})");
    answer.hangUp = how;
    return answer;
}

ScriptedHttpServer::ScriptedHttpServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &ScriptedHttpServer::accept);
}

bool ScriptedHttpServer::start() {
    // Port 0 lets the system pick a free port, so the URL is useful only after this succeeds.
    return server_.listen(QHostAddress::LocalHost, 0);
}

// The path follows the port directly and must bring its own leading slash.
QUrl ScriptedHttpServer::url(const QString& path) const {
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path));
}

// Cuts one whole request off the front of the buffer. On false the buffer is untouched and parsing
// starts again when more bytes arrive; `request` may then be half filled.
bool ScriptedHttpServer::takeRequest(QByteArray& buffer, Request& request) {
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request = Request();
    request.method = start.value(0);
    request.path = start.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.emplaceBack(lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed());
    }
    // Without the header this is 0, so the request ends at the blank line. With a head of 60 bytes
    // and a length of 5, 69 bytes are needed, and what follows them starts the next request.
    const qsizetype length = request.header("Content-Length").toLongLong();
    if (buffer.size() < headEnd + 4 + length)
        return false;
    request.body = buffer.mid(headEnd + 4, length);
    buffer.remove(0, headEnd + 4 + length);
    return true;
}

void ScriptedHttpServer::accept() {
    // One signal can stand for several waiting connections, so all are taken.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connections_;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            const QByteArray bytes = socket->readAll();
            bytesReceived_ += bytes.size();
            *buffer += bytes;
            Request request;
            while (takeRequest(*buffer, request)) {
                // Recorded before the script runs, so the script can already count this request.
                requests_.append(request);
                const Answer answer = script_ ? script_(request) : Answer::json("{}");
                if (answer.hangUp != Answer::HangUp::Never) {
                    emit requestReceived();
                    hangUp(socket, answer);
                    return;
                }
                // With the socket as context, a delayed answer is dropped if the socket is
                // destroyed first.
                if (answer.delayMs > 0)
                    QTimer::singleShot(answer.delayMs, socket,
                                       [socket, answer] { answerOn(socket, answer); });
                else
                    answerOn(socket, answer);
                emit requestReceived();
            }
        });
    }
}
