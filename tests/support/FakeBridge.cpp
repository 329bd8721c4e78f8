/*
 * Answers HTTP calls on the loopback interface from replies registered in memory. A POST to either
 * bridge route is recorded, matched to a reply by its "Type" and "Method", shaped by the current
 * behaviour and written from a timer. Other requests are recorded too and get a stored document or
 * a 404. Replies, handlers and documents are looked up as each request arrives, so a test can add
 * or change them while the server runs. While answers are held, they queue up ready to send until
 * they are released.
 */
#include "support/FakeBridge.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <utility>

namespace {

// "/api/BridgeMatrix" and "BridgeMatrix" name the same route.
QString endpointName(const QString& pathOrName) {
    // A name without slashes comes back whole, and an empty one stays empty, which the lookups
    // take as "any route".
    return pathOrName.section(QLatin1Char('/'), -1);
}

// The separator character keeps the parts apart: without it, type "Ab" with method "c" and type
// "A" with method "bc" would share a key.
QString replyKey(const QString& endpoint, const QString& type, const QString& method) {
    return endpoint + QChar(0x1f) + type + QChar(0x1f) + method;
}

// QSslKey has to be told the algorithm before it parses, so each is tried in turn. A null key
// means none of them fitted.
QSslKey readKey(const QByteArray& pem) {
    for (QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey);
        if (!key.isNull())
            return key;
    }
    return QSslKey();
}

} // namespace

FakeBridge::FakeBridge(QObject* parent) : QObject(parent) {
    for (const char* path : {"/api/Bridge", "/api/BridgeMatrix"}) {
        m_server.route(QString::fromLatin1(path), QHttpServerRequest::Method::Post,
                       [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                           answerCall(request, std::move(responder));
                       });
    }
    // Whatever the two POST routes do not take lands here, including a GET to one of those same
    // paths.
    m_server.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        answerOther(request, std::move(responder));
    });
}

FakeBridge::~FakeBridge() = default;

bool FakeBridge::start(quint16 port) {
    m_tls = false;
    return listen(port);
}

bool FakeBridge::startTls(const QByteArray& certPem, const QByteArray& keyPem, quint16 port) {
    const QSslCertificate certificate(certPem, QSsl::Pem);
    const QSslKey key = readKey(keyPem);
    // Checked before anything is changed, so unusable PEM text leaves the server and the scheme
    // url() reports as they were.
    if (certificate.isNull() || key.isNull())
        return false;
    // This has to come before listening, because the server chooses between plain and TLS sockets
    // when it starts to listen.
    m_server.sslSetup(certificate, key);
    m_tls = true;
    return listen(port);
}

bool FakeBridge::listen(quint16 port) {
    // The result is the port actually bound, so a request for port 0 stores the system's choice; 0
    // as a result means failure.
    m_port = m_server.listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

// Columns and cells count from 1, rows from 0. Columns {"Id", "Name"} with the row {"7", "Ada"}
// give column orders 1 and 2, and one row of order 0 whose cell 1 holds "7" and cell 2 "Ada". A
// cell finds its column by that number, so a short row just has fewer cells.
QJsonObject FakeBridge::textTableReply(const QStringList& columns, const QList<QStringList>& rows,
                                       const QString& name, int length) {
    QJsonArray columnArray;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        QJsonObject column{
            {"Name", columns[i]}, {"Header", columns[i]}, {"Order", int(i + 1)}, {"Hide", "N"}};
        if (length > 0)
            column.insert(QStringLiteral("Length"), length);
        columnArray.append(column);
    }
    QJsonArray rowArray;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QJsonArray cells;
        for (qsizetype c = 0; c < rows[r].size(); ++c)
            cells.append(QJsonObject{{"Column", int(c + 1)}, {"Value", rows[r][c]}});
        rowArray.append(QJsonObject{{"Order", int(r)}, {"Columns", cells}});
    }
    const QJsonObject table{
        {"Name", name}, {"CurrentPage", 1}, {"TotalPages", 1}, {"Columns", columnArray}, {"Rows", rowArray}};
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", QJsonArray{table}}};
}

QUrl FakeBridge::url(const QString& path) const {
    QUrl address;
    address.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    address.setHost(QStringLiteral("127.0.0.1"));
    address.setPort(m_port);
    address.setPath(path);
    return address;
}

void FakeBridge::addReply(const QString& type, const QString& method, const QJsonObject& reply,
                          const QString& endpoint) {
    // A second reply under the same endpoint, type and method replaces the first.
    m_replies.insert(replyKey(endpointName(endpoint), type, method), reply);
}

void FakeBridge::addReply(const QString& type, const QString& method, const QJsonArray& leading,
                          const QJsonObject& reply) {
    // These pile up instead of replacing each other; replyFor chooses among them for each request.
    m_matchedReplies[replyKey(QString(), type, method)].append({leading, reply});
}

void FakeBridge::setHandler(const QString& type, const QString& method, Handler handler) {
    const QString key = replyKey(QString(), type, method);
    // An empty handler takes the registered one away, so the fixed replies answer again.
    if (handler)
        m_handlers.insert(key, std::move(handler));
    else
        m_handlers.remove(key);
}

void FakeBridge::addDocument(const QString& path, const QJsonDocument& document) {
    m_documents.insert(path, document.toJson(QJsonDocument::Compact));
}

bool FakeBridge::addFixture(const QJsonObject& entry, QString* error) {
    const QJsonValue type = entry.value(QLatin1String("Type"));
    const QJsonValue method = entry.value(QLatin1String("Method"));
    const QJsonValue reply = entry.value(QLatin1String("Reply"));
    if (!type.isString() || !method.isString() || !reply.isObject()) {
        if (error)
            *error = QStringLiteral("needs \"Type\" and \"Method\" strings and a \"Reply\" object");
        return false;
    }
    const QJsonValue leading = entry.value(QLatin1String("Parameters"));
    // An empty list counts as parameters too: it matches a call that sends at least the token. In
    // this branch "Endpoint" is not read, as replies with parameters apply to both routes.
    if (leading.isArray())
        addReply(type.toString(), method.toString(), leading.toArray(), reply.toObject());
    else
        addReply(type.toString(), method.toString(), reply.toObject(),
                 entry.value(QLatin1String("Endpoint")).toString());
    return true;
}

bool FakeBridge::loadFixtures(const QString& folder, QString* error) {
    const QDir dir(folder);
    if (!dir.exists()) {
        if (error)
            *error = QStringLiteral("The fixture folder %1 does not exist.").arg(folder);
        return false;
    }
    // Sorted by name so the load order is the same everywhere: where two files give the same fixed
    // reply, the later name wins. A failure stops the loading but keeps the entries already added.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
            return false;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            if (error)
                *error = QStringLiteral("%1: %2 at offset %3")
                             .arg(file.fileName(), parseError.errorString())
                             .arg(parseError.offset);
            return false;
        }
        QJsonArray entries = document.isArray() ? document.array() : QJsonArray{document.object()};
        for (const QJsonValue& entry : entries) {
            QString reason;
            // The reason stays empty only when the entry is not an object, since addFixture fills
            // it whenever it refuses one.
            if (!entry.isObject() || !addFixture(entry.toObject(), &reason)) {
                if (error)
                    *error = QStringLiteral("%1: %2").arg(
                        file.fileName(), reason.isEmpty() ? QStringLiteral("not an object") : reason);
                return false;
            }
        }
    }
    return true;
}

QJsonObject FakeBridge::replyFor(const QString& path, const QJsonObject& body) const {
    const QString type = body.value(QLatin1String("Type")).toString();
    const QString method = body.value(QLatin1String("Method")).toString();
    if (const auto handler = m_handlers.constFind(replyKey(QString(), type, method));
        handler != m_handlers.cend())
        return (*handler)(body);
    if (const auto matched = m_matchedReplies.constFind(replyKey(QString(), type, method));
        matched != m_matchedReplies.cend()) {
        const QJsonArray sent = body.value(QLatin1String("Parameters")).toArray();
        const MatchedReply* best = nullptr;
        for (const MatchedReply& candidate : *matched) {
            // The token sits at index 0, so the request needs one parameter more than the
            // candidate lists. Sent ["tok", "A", "B"] matches both ["A"] and ["A", "B"], and the
            // second is taken as longer. Between equal lengths the one added first stays.
            bool matches = sent.size() > candidate.leading.size();
            for (qsizetype i = 0; matches && i < candidate.leading.size(); ++i)
                matches = sent.at(i + 1) == candidate.leading.at(i);
            if (matches && (!best || candidate.leading.size() > best->leading.size()))
                best = &candidate;
        }
        if (best)
            return best->reply;
    }
    // The reply limited to this route is tried first, then the one for any route.
    for (const QString& endpoint : {endpointName(path), QString()}) {
        if (const auto reply = m_replies.constFind(replyKey(endpoint, type, method));
            reply != m_replies.cend())
            return *reply;
    }
    return QJsonObject{{QStringLiteral("Success"), false},
                       {QStringLiteral("Message"), QStringLiteral("No fixture for %1.%2").arg(type, method)}};
}

QByteArray FakeBridge::bodyFor(const QByteArray& json) const {
    switch (m_behaviour.body) {
    case BodyKind::Json:
        return json;
    case BodyKind::BrokenJson:
        return QByteArrayLiteral("{\"Success\": true, \"Rows\": [1, 2,, 3]}");
    case BodyKind::TruncatedJson:
        // At least one byte is kept, and a 41-byte reply is cut to 20.
        return json.left(qMax<qsizetype>(1, json.size() / 2));
    case BodyKind::Raw:
    case BodyKind::CloseConnection:
        break;
    }
    return m_behaviour.rawBody;
}

FakeBridge::Request FakeBridge::record(const QHttpServerRequest& request) {
    Request entry;
    entry.method = request.method() == QHttpServerRequest::Method::Get ? QByteArrayLiteral("GET")
                                                                       : QByteArrayLiteral("POST");
    entry.path = request.url().path();
    entry.rawBody = request.body();
    entry.contentType = request.value(QByteArrayLiteral("Content-Type"));
    entry.body = QJsonDocument::fromJson(entry.rawBody).object();
    m_requests.append(entry);
    // Emitted after the request is stored but before its answer is worked out, so a directly
    // connected slot finds it in requests() and can still change the reply or behaviour for it.
    emit requestReceived(entry.path, entry.body);
    return entry;
}

void FakeBridge::answerCall(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    const Request entry = record(request);
    respond(std::move(responder),
            QJsonDocument(replyFor(entry.path, entry.body)).toJson(QJsonDocument::Compact));
}

void FakeBridge::answerOther(const QHttpServerRequest& request, QHttpServerResponder&& responder) {
    const Request entry = record(request);
    const auto document = m_documents.constFind(entry.path);
    if (request.method() != QHttpServerRequest::Method::Get || document == m_documents.cend()) {
        // This 404 goes out at once: the delay, the holding and the chosen behaviour do not touch
        // it.
        responder.write(QHttpServerResponder::StatusCode::NotFound);
        return;
    }
    respond(std::move(responder), *document);
}

void FakeBridge::respond(QHttpServerResponder&& responder, const QByteArray& json) {
    // A copy, so a later setBehaviour() leaves answers already waiting as they were.
    const Behaviour behaviour = m_behaviour;
    const QByteArray body = behaviour.body == BodyKind::CloseConnection ? QByteArray() : bodyFor(json);

    // The responder outlives this call when the answer is delayed; the socket may be gone by then.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    // Becomes null when the socket is destroyed, which the check in the lambda relies on. The
    // responder can only be moved, so it is shared to let the lambda be copied into a
    // std::function.
    QPointer<QTcpSocket> socket = held->socket();
    auto reply = [held, socket, behaviour, body] {
        if (!socket || !socket->isOpen())
            return;
        if (behaviour.body == BodyKind::CloseConnection) {
            socket->abort();
            return;
        }
        const auto status = static_cast<QHttpServerResponder::StatusCode>(behaviour.httpStatus);
        if (behaviour.contentType.isEmpty())
            held->write(body, {}, status);
        else
            held->write(body, {{QByteArrayLiteral("Content-Type"), behaviour.contentType}}, status);
    };
    // A held answer drops its delay: once released it goes out on the next turn of the event loop.
    if (m_holding) {
        m_held.append(reply);
        return;
    }
    // Even an immediate answer waits for the event loop, so the server is done with the request first.
    const int delayMs = behaviour.delaySeconds > 0 ? static_cast<int>(behaviour.delaySeconds * 1000.0) : 0;
    // With this object as context, a pending answer is cancelled if the bridge is destroyed first.
    // A delay of 0.25 seconds becomes 250 ms.
    QTimer::singleShot(delayMs, this, reply);
}

void FakeBridge::releaseAnswers() {
    m_holding = false;
    // The queue is emptied before the loop starts, so heldAnswers() is 0 at once and no answer can
    // be scheduled twice.
    for (const std::function<void()>& reply : std::exchange(m_held, {}))
        QTimer::singleShot(0, this, reply);
}
