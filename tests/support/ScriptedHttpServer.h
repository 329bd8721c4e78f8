#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <utility>

// An HTTP/1.1 server on a loopback port that answers each request exactly as the test scripts it, down
// to the bytes and their pace: for the replies a broken or hostile bridge may send.
class ScriptedHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // The first header of that name (any case), or empty.
        QByteArray header(const QByteArray& name) const;
    };

    struct Answer {
        int status = 200;
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool contentLength = true; // a Content-Length header with the body's size
        int trickleMs = 0;         // above 0: the body goes out chunkBytes at a time, one chunk per trickleMs
        qsizetype chunkBytes = 1;
        int delayMs = 0; // above 0: the answer starts this long after the whole request came
        // After reading the whole request, the connection ends instead of answering: closed in order or
        // reset. answeredBytes of the answer (head and body) go out first.
        enum class HangUp { Never, Close, Reset };
        HangUp hangUp = HangUp::Never;
        qsizetype answeredBytes = 0;

        // A 200 reply with a JSON content type; contentEncoding, when given, is sent as it stands.
        static Answer json(const QByteArray& body, const QByteArray& contentEncoding = {});
        // A redirect; location empty sends no Location header.
        static Answer redirect(int status, const QByteArray& location);
        // No answer: the connection ends once the request is read.
        static Answer hangingUp(HangUp how);
    };

    using Script = std::function<Answer(const Request&)>;

    explicit ScriptedHttpServer(QObject* parent = nullptr);

    // Listens on 127.0.0.1 on a port the OS picks.
    bool start();
    quint16 port() const { return server_.serverPort(); }
    QUrl url(const QString& path = QStringLiteral("/api/Bridge")) const;

    // Answers every following request; without a script each request gets an empty JSON object.
    void setScript(Script script) { script_ = std::move(script); }

    // Connections accepted so far, and those still waiting to be.
    int connections() const { return connections_ + (server_.hasPendingConnections() ? 1 : 0); }
    // Bytes received on all connections, whether or not they made a whole request.
    qint64 bytesReceived() const { return bytesReceived_; }
    QList<Request> requests() const { return requests_; }

signals:
    void requestReceived();

private:
    void accept();
    static bool takeRequest(QByteArray& buffer, Request& request);

    QTcpServer server_;
    Script script_;
    int connections_ = 0;
    qint64 bytesReceived_ = 0;
    QList<Request> requests_;
};
