/*
 * Sends JSON requests on the main thread and has the replies read on a background pool. The public
 * calls first move themselves to the main thread, then send() starts the request on one of two
 * shared managers. The finished signal leads to finish(), which either settles on an error or
 * passes the body to parseInBackground(). Both ways end in finishOnMain(), which brings the reply
 * to the caller's done. A CallState shared by the signal handlers tells finish() about a time-out
 * or certificate errors. The managers are created and used without a lock, so that must stay on
 * the main thread.
 */
#include "platform/HttpClient.h"

#include "platform/Dispatch.h"

#include <QCoreApplication>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslError>
#include <QStringList>
#include <QTimer>
#include <climits>
#include <cstring>
#include <memory>

namespace {

// What one call carries from the public methods through send() and finish() to the pool. It is
// moved along the way, so a step that still needs a value after handing it on has to copy it
// first.
struct CallOptions {
    double timeoutSeconds = HttpClient::DefaultTimeoutSeconds;
    bool validateTls = true;
    std::function<void(const QJsonDocument&)> onPool;
    std::function<void(const HttpReply&)> done;
    HttpClient::BodyReader readBody; // set: the raw body goes to it instead of the JSON parser
};

// What the signal handlers learn before the reply finishes. The reply's own error code cannot tell
// a time-out from another abort, so it is noted here.
struct CallState {
    bool timedOut = false;
    QList<QSslError> sslErrors;
};

// Two process-wide managers: connections opened while certificates are ignored sit in their own
// connection cache, so a validating call can never reuse a connection that skipped validation.
QPointer<QNetworkAccessManager>& managerSlot(bool validateTls) {
    static QPointer<QNetworkAccessManager> validating;
    static QPointer<QNetworkAccessManager> trusting;
    return validateTls ? validating : trusting;
}

// Deleted while the application object still exists: their network threads tidy up TLS state on exit
// and need it.
void deleteManagers() {
    // The slots are QPointers: a manager that was never made, or is already gone, reads as null
    // and deleting it does nothing.
    delete managerSlot(true).data();
    delete managerSlot(false).data();
}

QNetworkAccessManager* manager(bool validateTls) {
    QPointer<QNetworkAccessManager>& slot = managerSlot(validateTls);
    if (!slot) {
        // Registers the clean-up when neither manager exists yet. The second manager finds the
        // first in the other slot and does not register it again.
        if (!managerSlot(!validateTls))
            qAddPostRoutine(deleteManagers);
        slot = new QNetworkAccessManager(QCoreApplication::instance());
    }
    return slot;
}

ErrorInfo clientError(HttpClient::ErrorCode code, const QString& description) {
    return ErrorInfo{QString::fromLatin1(HttpClient::ErrorDomain), code, description};
}

QString hostAndPort(const QUrl& url) {
    // A port written in the URL wins. Without one, https gives 443 and any other scheme 80.
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    return QStringLiteral("%1 port %2").arg(url.host()).arg(port);
}

// Ends a text with one full stop: "refused" becomes "refused.", while "refused." and an empty text
// stay as they are.
QString sentence(QString text) {
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

// Words a transport failure. The order matters: the time-out is looked at first, then certificate
// errors, and only then the reply's own code, because the first two know more about the cause than
// that code does.
ErrorInfo networkError(const QNetworkReply* reply, const CallState& state, double timeoutSeconds) {
    const QUrl url = reply->url();
    QNetworkReply::NetworkError code = reply->error();
    QString description;
    if (state.timedOut) {
        // The timer ended the request with abort(), which leaves the reply with a cancelled code;
        // callers get the time-out code instead.
        code = QNetworkReply::TimeoutError;
        description = QStringLiteral("The server did not answer within %1 seconds.").arg(timeoutSeconds);
    } else if (!state.sslErrors.isEmpty()) {
        QStringList reasons;
        for (const QSslError& error : state.sslErrors)
            reasons << error.errorString();
        // Several certificates of one chain can fail for the same reason, which is then told once.
        reasons.removeDuplicates();
        description = QStringLiteral("The certificate of the server %1 was not accepted: %2")
                          .arg(url.host(), sentence(reasons.join(QStringLiteral("; "))));
    } else {
        switch (code) {
        case QNetworkReply::ConnectionRefusedError:
            description = QStringLiteral("The server at %1 refused the connection.").arg(hostAndPort(url));
            break;
        case QNetworkReply::HostNotFoundError:
            description = QStringLiteral("The server %1 could not be found.").arg(url.host());
            break;
        case QNetworkReply::TimeoutError:
            description = QStringLiteral("The connection to %1 timed out.").arg(hostAndPort(url));
            break;
        case QNetworkReply::RemoteHostClosedError:
            description = QStringLiteral("The server closed the connection before answering.");
            break;
        case QNetworkReply::SslHandshakeFailedError:
            description = QStringLiteral("A secure connection to %1 could not be made: %2")
                              .arg(hostAndPort(url), sentence(reply->errorString()));
            break;
        default:
            description = QStringLiteral("The request to %1 failed: %2")
                              .arg(url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery),
                                   sentence(reply->errorString()));
            break;
        }
    }
    return ErrorInfo{QString::fromLatin1(HttpClient::NetworkErrorDomain), static_cast<int>(code),
                     description};
}

// Drops parameters, outer spaces and case: " Application/JSON; charset=utf-8" becomes
// "application/json". A missing header gives an empty result.
QByteArray mediaType(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

// The reply moves into the queued call, so it does not depend on anything the sender still holds.
// An empty done is allowed and skipped.
void finishOnMain(const std::function<void(const HttpReply&)>& done, HttpReply reply) {
    Dispatch::dispatchMain([done, reply = std::move(reply)] {
        if (done)
            done(reply);
    });
}

// Parses on the pool; onPool sees the document before done is queued back to the main thread.
void parseInBackground(QByteArray body, int status, CallOptions options) {
    Dispatch::dispatchBackground([body = std::move(body), status, options = std::move(options)] {
        HttpReply result;
        result.httpStatus = status;
        // With a reader set, the document stays null even on success; whatever was read is the
        // reader's to keep. The HTTP status is still reported.
        if (options.readBody) {
            if (const std::optional<QString> refusal = options.readBody(body))
                result.error =
                    clientError(HttpClient::BadJson,
                                QStringLiteral("The server's reply could not be read: %1").arg(*refusal));
            finishOnMain(options.done, std::move(result));
            return;
        }
        QJsonParseError parseError;
        result.document = QJsonDocument::fromJson(body, &parseError);
        // After a parse error onPool is not called, so it can count on a document that was parsed
        // to the end.
        if (parseError.error != QJsonParseError::NoError) {
            result.document = QJsonDocument();
            result.error = clientError(
                HttpClient::BadJson, QStringLiteral("The server's reply is not valid JSON: %1 at offset %2.")
                                         .arg(parseError.errorString())
                                         .arg(parseError.offset));
        } else if (options.onPool) {
            options.onPool(result.document);
        }
        finishOnMain(options.done, std::move(result));
    });
}

// The whole body, with HttpClient::BodyRoom spare bytes of zeros after it.
QByteArray readBody(QNetworkReply* reply) {
    QByteArray body;
    const qint64 available = reply->bytesAvailable();
    // Reserving first lets the resize below keep the spare room: 1000 available bytes get a buffer
    // for at least 1064.
    body.reserve(available + HttpClient::BodyRoom);
    body.resize(available);
    // read() may return fewer bytes than asked for, or -1 on failure; the size is cut to what
    // really came, with -1 counted as 0.
    body.resize(qMax<qint64>(0, reply->read(body.data(), available)));
    body += reply->readAll(); // anything that arrived meanwhile
    // Late bytes may have eaten into the room. If 10 more arrive in a buffer of exactly 1064, only
    // 54 are left, and the buffer grows to hold 1074.
    if (body.data_ptr().freeSpaceAtEnd() < HttpClient::BodyRoom)
        body.reserve(body.size() + HttpClient::BodyRoom);
    // A reader that reads ahead in blocks looks at these bytes: they must have been written.
    std::memset(body.data() + body.size(), 0, size_t(HttpClient::BodyRoom));
    return body;
}

// Runs on the main thread once the reply has finished, and decides whether there is a body worth
// reading. The checks go from the most telling cause to the least, and the first that applies
// gives the error.
void finish(QNetworkReply* reply, const CallState& state, CallOptions options) {
    // The reply is still emitting its signal, so it is deleted later from the event loop. Until
    // then its headers and body can be read.
    reply->deleteLater();
    HttpReply result;
    // Without an HTTP answer the attribute is missing and the status becomes 0, which the status
    // check below leaves to the transport error.
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const int status = result.httpStatus;

    if (state.timedOut) {
        result.error = networkError(reply, state, options.timeoutSeconds);
    } else if (status != 0 && (status < 200 || status > 299)) {
        result.error = clientError(HttpClient::BadStatus,
                                   QStringLiteral("The server answered with HTTP status %1.").arg(status));
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = networkError(reply, state, options.timeoutSeconds);
    } else if (const QByteArray contentType = reply->rawHeader("Content-Type");
               !HttpClient::isJsonContentType(contentType)) {
        const QByteArray type = mediaType(contentType);
        result.error = clientError(
            HttpClient::BadContentType,
            type.isEmpty() ? QStringLiteral("The server answered with no content type instead of JSON.")
                           : QStringLiteral("The server answered with content type %1 instead of JSON.")
                                 .arg(QString::fromLatin1(type)));
    }

    if (result.error) {
        finishOnMain(options.done, std::move(result));
        return;
    }
    // The body is taken out here because the reply belongs to this thread; the pool gets only the
    // bytes.
    parseInBackground(readBody(reply), status, std::move(options));
}

void send(QNetworkRequest request, const QByteArray* postBody, CallOptions options) {
    if (options.timeoutSeconds <= 0)
        options.timeoutSeconds = HttpClient::DefaultTimeoutSeconds;
    const double ms = options.timeoutSeconds * 1000.0;
    // Keeps the interval between 1 ms and INT_MAX: 60 seconds give 60000, 0.0005 seconds would
    // truncate to 0 and become 1, and 3000000 seconds exceed an int and become INT_MAX.
    const int timeoutMs = ms >= INT_MAX ? INT_MAX : qMax(1, static_cast<int>(ms));

    QNetworkAccessManager* nam = manager(options.validateTls);
    QNetworkReply* reply = postBody ? nam->post(request, *postBody) : nam->get(request);
    // Shared by the handlers below, and freed when the reply and its connections go.
    auto state = std::make_shared<CallState>();

    // An idle time-out: any bytes moving either way restart it, so a large reply is never cut off.
    auto* idle = new QTimer(reply);
    idle->setSingleShot(true);
    idle->setInterval(timeoutMs);
    // The flag has to be set before abort(), which emits finished and so runs finish() before it
    // returns.
    QObject::connect(idle, &QTimer::timeout, reply, [reply, state] {
        state->timedOut = true;
        reply->abort();
    });
    // Calling start() on a running timer begins its interval again. The empty qOverload picks the
    // version without arguments, so the byte counts are not taken for an interval.
    QObject::connect(reply, &QNetworkReply::downloadProgress, idle, qOverload<>(&QTimer::start));
    QObject::connect(reply, &QNetworkReply::uploadProgress, idle, qOverload<>(&QTimer::start));
    idle->start();

    // Copied out because options moves into the finished handler further down.
    const bool validateTls = options.validateTls;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [reply, state, validateTls](const QList<QSslError>& errors) {
                         // Noting the errors does not accept them: the handshake still fails, and
                         // finish() then explains why. With validation off, the reported errors
                         // are ignored and the request goes on.
                         if (validateTls)
                             state->sslErrors = errors;
                         else
                             reply->ignoreSslErrors(errors);
                     });
    // The lambda is mutable so that options can be moved out of it, which leaves them spent after
    // one run.
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [reply, idle, state, options = std::move(options)]() mutable {
                         idle->stop();
                         finish(reply, *state, std::move(options));
                     });
}

} // namespace

bool HttpClient::isJsonContentType(const QByteArray& contentType) {
    const QByteArray type = mediaType(contentType);
    // The match is exact after mediaType() has tidied the header: "text/html",
    // "application/problem+json" and an empty type are all refused.
    return type == "application/json" || type == "text/json" || type == "text/javascript";
}

void HttpClient::postJson(const QUrl& url, const QByteArray& body, double timeoutSeconds, bool validateTls,
                          std::function<void(const QJsonDocument&)> onPool,
                          std::function<void(const HttpReply&)> done) {
    // The managers belong to the main thread; a call from elsewhere is moved there rather than hang.
    if (!Dispatch::isMainThread()) {
        // Captures by value, since the caller's url and body may be gone when the queued call
        // runs.
        Dispatch::dispatchMain([=] { postJson(url, body, timeoutSeconds, validateTls, onPool, done); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    send(request, &body, CallOptions{timeoutSeconds, validateTls, std::move(onPool), std::move(done), {}});
}

void HttpClient::postJsonBody(const QUrl& url, const QByteArray& body, double timeoutSeconds,
                              bool validateTls, BodyReader readBody,
                              std::function<void(const HttpReply&)> done) {
    if (!Dispatch::isMainThread()) {
        Dispatch::dispatchMain([=] { postJsonBody(url, body, timeoutSeconds, validateTls, readBody, done); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    // onPool stays empty: the branch that serves readBody returns before it would be looked at.
    CallOptions options{timeoutSeconds, validateTls, {}, std::move(done), std::move(readBody)};
    send(request, &body, std::move(options));
}

void HttpClient::getJson(const QUrl& url, std::function<void(const HttpReply&)> done) {
    if (!Dispatch::isMainThread()) {
        Dispatch::dispatchMain([=] { getJson(url, done); });
        return;
    }
    send(QNetworkRequest(url), nullptr, CallOptions{DefaultTimeoutSeconds, true, {}, std::move(done), {}});
}
