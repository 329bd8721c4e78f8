#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <functional>

// A bridge on a loopback port for tests and by-hand runs: answers single and table calls from fixture
// JSON by "Type" and "Method", records every request, and can misbehave on demand.
class FakeBridge : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method; // "POST" or "GET"
        QString path;
        QByteArray contentType;
        QByteArray rawBody;
        QJsonObject body; // empty when the raw body is not a JSON object
    };

    enum class BodyKind {
        Json,           // the fixture, handler reply or document, serialised
        BrokenJson,     // text that is not JSON at all
        TruncatedJson,  // the reply cut in half, with a matching Content-Length
        Raw,            // Behaviour::rawBody as it stands
        CloseConnection // no answer: the connection is dropped
    };

    // How every following request is answered.
    struct Behaviour {
        double delaySeconds = 0; // waited on a timer before answering
        int httpStatus = 200;
        QByteArray contentType = "application/json; charset=utf-8"; // empty: no Content-Type header
        BodyKind body = BodyKind::Json;
        QByteArray rawBody;
    };

    using Handler = std::function<QJsonObject(const QJsonObject& body)>;

    explicit FakeBridge(QObject* parent = nullptr);
    ~FakeBridge() override;

    // Listens on 127.0.0.1; port 0 lets the OS choose. False when the port cannot be bound.
    bool start(quint16 port = 0);
    // Same over HTTPS with the given PEM certificate and private key.
    bool startTls(const QByteArray& certPem, const QByteArray& keyPem, quint16 port = 0);
    quint16 port() const { return m_port; }
    bool isTls() const { return m_tls; }
    // Address of a path on this bridge, e.g. url("/api/BridgeMatrix").
    QUrl url(const QString& path = QStringLiteral("/api/Bridge")) const;

    // A successful one-page table reply: the columns by name, all shown and `length` wide (0 leaves
    // "Length" out), then the rows as texts in column order.
    static QJsonObject textTableReply(const QStringList& columns, const QList<QStringList>& rows,
                                      const QString& name = QStringLiteral("T"), int length = 0);

    // A fixed reply for type and method; endpoint ("Bridge" or "BridgeMatrix") limits it to one route.
    void addReply(const QString& type, const QString& method, const QJsonObject& reply,
                  const QString& endpoint = QString());
    // A reply for type and method when the request's parameters after the token begin with leading; it
    // wins over the reply without parameters, and a longer match over a shorter one.
    void addReply(const QString& type, const QString& method, const QJsonArray& leading,
                  const QJsonObject& reply);
    // Loads every *.json file of folder: {"Type", "Method", "Reply", optional "Endpoint", optional
    // "Parameters" (the leading parameters after the token the reply is for)} or a list of them.
    bool loadFixtures(const QString& folder, QString* error = nullptr);
    // Computes the reply for type and method from the posted body; wins over addReply.
    void setHandler(const QString& type, const QString& method, Handler handler);
    // A document served to GET at path (as the product site serves its lists); other GETs get 404.
    void addDocument(const QString& path, const QJsonDocument& document);

    void setBehaviour(const Behaviour& behaviour) { m_behaviour = behaviour; }
    Behaviour behaviour() const { return m_behaviour; }

    // Answers wait until releaseAnswers(), however long the test takes; requests are recorded at once.
    void holdAnswers() { m_holding = true; }
    // Sends the held answers in the order their requests came and answers the following ones as usual.
    void releaseAnswers();
    int heldAnswers() const { return int(m_held.size()); }

    QList<Request> requests() const { return m_requests; }
    Request lastRequest() const { return m_requests.isEmpty() ? Request() : m_requests.last(); }
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const QString& path, const QJsonObject& body);

private:
    bool listen(quint16 port);
    void answerCall(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    void answerOther(const QHttpServerRequest& request, QHttpServerResponder&& responder);
    Request record(const QHttpServerRequest& request);
    void respond(QHttpServerResponder&& responder, const QByteArray& json);
    QJsonObject replyFor(const QString& path, const QJsonObject& body) const;
    QByteArray bodyFor(const QByteArray& json) const;
    bool addFixture(const QJsonObject& entry, QString* error);

    QHttpServer m_server;
    quint16 m_port = 0;
    bool m_tls = false;
    Behaviour m_behaviour;
    QHash<QString, QJsonObject> m_replies;
    struct MatchedReply {
        QJsonArray leading;
        QJsonObject reply;
    };
    QHash<QString, QList<MatchedReply>> m_matchedReplies;
    QHash<QString, Handler> m_handlers;
    QHash<QString, QByteArray> m_documents;
    QList<Request> m_requests;
    bool m_holding = false;
    QList<std::function<void()>> m_held;
};
