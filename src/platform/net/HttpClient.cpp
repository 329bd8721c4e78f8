#include "platform/net/HttpClient.h"

#include "platform/Dispatch.h"
#include "platform/net/ContentDecoding.h"
#include "platform/net/JsonReading.h"
#include "platform/net/SendOnceBody.h"
#include "platform/net/SendQueueProbe.h"
#include "platform/net/TransferWatch.h"

#include <QCoreApplication>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QSslError>
#include <QStringList>
#include <cstring>
#include <memory>
#include <utility>

namespace {

struct CallOptions {
    TransferLimits limits;
    bool validateTls = true;
    std::function<void(const QJsonDocument&)> onPool;
    std::function<void(const HttpReply&)> done;
    HttpClient::BodyReader readBody; // set: the raw body goes to it instead of the JSON parser
    // Bridge calls go only where they were sent; a plain document fetch from the product's site follows
    // the redirects the platform follows by default (never from https to http).
    bool followsSafeRedirects = false;
    bool requestStarted = false; // some of the request went out
};

struct CallState {
    std::optional<TransferWatch::Limit> limit; // the limit that ended the call
    bool receivedAny = false;                  // some of the answer came
    bool requestSent = false;
    QList<QSslError> sslErrors;
};

// Each call has a manager of its own, so a connection is never kept from one call for the next: a
// kept connection the server closed while idle, as every server does after a while, would take the
// next call without a word back, and a call that went out is never sent again by the client. This also
// keeps connections that skipped certificate validation away from validating calls.
QSet<QNetworkAccessManager*>& liveManagers() {
    static QSet<QNetworkAccessManager*> managers;
    return managers;
}

bool& deletionPlanned() {
    static bool planned = false;
    return planned;
}

// Those of calls still under way go while the application object still exists: their network threads
// tidy up TLS state on exit and need it.
void deleteLiveManagers() {
    deletionPlanned() = false;
    const QSet<QNetworkAccessManager*> managers = std::exchange(liveManagers(), {});
    qDeleteAll(managers);
}

QNetworkAccessManager* callManager() {
    if (!std::exchange(deletionPlanned(), true))
        qAddPostRoutine(deleteLiveManagers);
    auto* manager = new QNetworkAccessManager;
    // Calls go only where they were sent; each request says so again.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    liveManagers().insert(manager);
    QObject::connect(manager, &QObject::destroyed, [manager] { liveManagers().remove(manager); });
    return manager;
}

ErrorInfo clientError(HttpClient::ErrorCode code, const QString& description) {
    return ErrorInfo{QString::fromLatin1(HttpClient::ErrorDomain), code, description};
}

QString hostAndPort(const QUrl& url) {
    return QStringLiteral("%1 port %2").arg(url.host()).arg(HttpClient::portOf(url));
}

QString sentence(QString text) {
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString seconds(double count) {
    return count == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(count);
}

// Which time limit ended a call. Only a server that sent nothing at all "did not answer".
QString limitReached(TransferWatch::Limit limit, bool receivedAny, const TransferLimits& limits) {
    if (limit == TransferWatch::Limit::Pace)
        return QStringLiteral("The transfer with the server ran slower than %1 bytes a second for %2, so it "
                              "was ended.")
            .arg(limits.minimumBytesPerSecond)
            .arg(seconds(limits.windowSeconds));
    if (receivedAny)
        return QStringLiteral("The server's reply stopped coming: nothing came for %1.")
            .arg(seconds(limits.timeoutSeconds));
    return QStringLiteral("The server did not answer within %1.").arg(seconds(limits.timeoutSeconds));
}

// The connection went while the answer was awaited or coming.
bool connectionLost(QNetworkReply::NetworkError code) {
    return code == QNetworkReply::RemoteHostClosedError || code == QNetworkReply::ContentReSendError;
}

ErrorInfo networkError(const QNetworkReply* reply, const CallState& state, const TransferLimits& limits) {
    const QUrl url = reply->url();
    QNetworkReply::NetworkError code = reply->error();
    QString description;
    if (state.limit) {
        code = QNetworkReply::TimeoutError;
        description = limitReached(*state.limit, state.receivedAny, limits);
    } else if (!state.sslErrors.isEmpty()) {
        QStringList reasons;
        for (const QSslError& error : state.sslErrors)
            reasons << error.errorString();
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
        case QNetworkReply::ContentReSendError:
            // The network layer would have sent the request again on a new connection; it goes out once.
            description =
                QStringLiteral("The server closed the connection before the whole request was sent.");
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

QByteArray mediaType(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

ErrorInfo tooLargeError(const TransferLimits& limits) {
    return clientError(HttpClient::ReplyTooLarge,
                       QStringLiteral("The server's reply is larger than %1 MB; it was not read.")
                           .arg(limits.maxReplyBytes / (1024 * 1024)));
}

// The server told its own failure in its status: it answered.
// A redirect or a refusal (4xx) is the server's word that it did not carry the call out; a server error
// (5xx) is not: the server, or one behind a gateway, may have failed part way through or after acting.
bool answeredWithStatus(const HttpReply& reply) {
    const ErrorInfo& error = *reply.error;
    return error.domain == QLatin1String(HttpClient::ErrorDomain) &&
           (error.code == HttpClient::Redirected ||
            (error.code == HttpClient::BadStatus && reply.httpStatus < 500));
}

// The caller's handlers hold its screens and what they own, which only the main thread may destroy: they go
// back with the answer, so the main thread is the last to hold them, whichever thread read the answer.
void finishOnMain(CallOptions& options, HttpReply reply) {
    reply.mayHaveRun = reply.error && options.requestStarted && !answeredWithStatus(reply);
    CallOptions handed;
    handed.onPool = std::exchange(options.onPool, nullptr);
    handed.readBody = std::exchange(options.readBody, nullptr);
    handed.done = std::exchange(options.done, nullptr);
    Dispatch::dispatchMain([handed = std::move(handed), reply = std::move(reply)] {
        if (handed.done)
            handed.done(reply);
    });
}

// HttpClient::BodyRoom spare bytes of zeros after the body.
void makeRoomAfter(QByteArray& body) {
    if (body.data_ptr().freeSpaceAtEnd() < HttpClient::BodyRoom)
        body.reserve(body.size() + HttpClient::BodyRoom);
    // A reader that reads ahead in blocks looks at these bytes: they must have been written.
    std::memset(body.data() + body.size(), 0, size_t(HttpClient::BodyRoom));
}

// Unpacks and parses on the pool; onPool sees the document before done is queued back to the main thread.
void parseInBackground(QByteArray body, QByteArray contentEncoding, int status, CallOptions options) {
    Dispatch::dispatchBackground([body = std::move(body), contentEncoding = std::move(contentEncoding),
                                  status, options = std::move(options)]() mutable {
        HttpReply result;
        result.httpStatus = status;
        if (!contentEncoding.isEmpty()) {
            if (const std::optional<ContentDecoding::Failure> failure =
                    ContentDecoding::decode(contentEncoding, body, options.limits.maxReplyBytes)) {
                result.error =
                    failure->tooLarge
                        ? tooLargeError(options.limits)
                        : clientError(HttpClient::BadEncoding,
                                      QStringLiteral("The server's reply could not be decompressed: %1")
                                          .arg(sentence(failure->reason)));
                finishOnMain(options, std::move(result));
                return;
            }
            makeRoomAfter(body);
        }
        if (options.readBody) {
            if (const std::optional<QString> refusal = options.readBody(body))
                result.error =
                    clientError(HttpClient::BadJson,
                                QStringLiteral("The server's reply could not be read: %1").arg(*refusal));
            finishOnMain(options, std::move(result));
            return;
        }
        QJsonParseError parseError;
        result.document = JsonReading::document(body, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            result.document = QJsonDocument();
            // Qt refuses a lone string or number, which is JSON all the same.
            result.error = clientError(
                HttpClient::BadJson,
                JsonReading::isScalar(body)
                    ? QStringLiteral("The server's reply is JSON but neither an object nor a list.")
                    : QStringLiteral("The server's reply is not valid JSON: %1 at offset %2.")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
        } else if (options.onPool) {
            options.onPool(result.document);
        }
        finishOnMain(options, std::move(result));
    });
}

// The whole body, with HttpClient::BodyRoom spare bytes of zeros after it.
QByteArray readBody(QNetworkReply* reply) {
    QByteArray body;
    const qint64 available = reply->bytesAvailable();
    body.reserve(available + HttpClient::BodyRoom);
    body.resize(available);
    body.resize(qMax<qint64>(0, reply->read(body.data(), available)));
    body += reply->readAll(); // anything that arrived meanwhile
    makeRoomAfter(body);
    return body;
}

void finish(QNetworkReply* reply, const CallState& state, CallOptions options) {
    reply->deleteLater();
    HttpReply result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const int status = result.httpStatus;

    if (state.limit == TransferWatch::Limit::Size) {
        result.error = tooLargeError(options.limits);
    } else if (state.limit) {
        result.error = networkError(reply, state, options.limits);
    } else if (status >= 300 && status <= 399) {
        QUrl location = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (location.isEmpty())
            location = QUrl(QString::fromUtf8(reply->rawHeader("Location")));
        if (!location.isEmpty())
            result.redirectTarget = reply->url().resolved(location);
        result.error = clientError(
            HttpClient::Redirected,
            result.redirectTarget.isEmpty()
                ? QStringLiteral("The server answered with a redirect (HTTP status %1) to no address; it "
                                 "was not followed.")
                      .arg(status)
                : QStringLiteral("The server answered with a redirect to %1; it was not followed.")
                      .arg(HttpClient::shownAddress(result.redirectTarget)));
    } else if (status != 0 && (status < 200 || status > 299)) {
        result.error = clientError(HttpClient::BadStatus,
                                   QStringLiteral("The server answered with HTTP status %1.").arg(status));
    } else if (connectionLost(reply->error()) && state.requestSent) {
        result.error = clientError(HttpClient::AnswerLost,
                                   QStringLiteral("The connection closed after the request was sent, before "
                                                  "its whole answer came: the server may have carried it "
                                                  "out."));
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = networkError(reply, state, options.limits);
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
        finishOnMain(options, std::move(result));
        return;
    }
    parseInBackground(readBody(reply), reply->rawHeader("Content-Encoding"), status, std::move(options));
}

// postBody null: a GET.
void send(QNetworkRequest request, const QByteArray* postBody, CallOptions options) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         options.followsSafeRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                                      : QNetworkRequest::ManualRedirectPolicy);
    // Asking for the encodings ourselves leaves the body packed: it is unpacked on the pool, where a
    // failure can say why.
    request.setRawHeader("Accept-Encoding", ContentDecoding::acceptedEncodings());

    QNetworkAccessManager* nam = callManager();
    QNetworkReply* reply = nullptr;
    SendQueueProbe* probe = nullptr;
    if (postBody) {
        // Before the call connects, so that it knows the call's connection when it comes.
        probe = new SendQueueProbe(request.url().host(), quint16(HttpClient::portOf(request.url())));
        auto* body = new SendOnceBody(*postBody);
        request.setHeader(QNetworkRequest::ContentLengthHeader, postBody->size());
        reply = nam->post(request, body);
        body->setParent(reply);
    } else {
        reply = nam->get(request);
    }
    auto state = std::make_shared<CallState>();

    auto* watch = new TransferWatch(reply, options.limits, probe, [reply, state](TransferWatch::Limit limit) {
        state->limit = limit;
        reply->abort();
    });

    const bool validateTls = options.validateTls;
    QObject::connect(reply, &QNetworkReply::sslErrors, reply,
                     [reply, state, validateTls](const QList<QSslError>& errors) {
                         if (validateTls)
                             state->sslErrors = errors;
                         else
                             reply->ignoreSslErrors(errors);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply,
                     [nam, reply, watch, state, options = std::move(options)]() mutable {
                         watch->stop();
                         state->receivedAny = watch->answerStarted();
                         state->requestSent = watch->requestSent();
                         options.requestStarted = watch->requestStarted();
                         finish(reply, *state, std::move(options));
                         // Takes the reply with it; its connection is not kept for another call.
                         nam->deleteLater();
                     });
}

} // namespace

QString HttpClient::shownAddress(const QUrl& url) {
    constexpr qsizetype kLongest = 200;
    const QString text = QString::fromLatin1(url.toEncoded(QUrl::RemovePassword));
    return text.size() > kLongest ? text.left(kLongest) + QStringLiteral("...") : text;
}

bool HttpClient::isJsonContentType(const QByteArray& contentType) {
    const QByteArray type = mediaType(contentType);
    return type == "application/json" || type == "text/json" || type == "text/javascript";
}

int HttpClient::portOf(const QUrl& url) {
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

TransferLimits::TransferLimits(double timeout)
    : timeoutSeconds(timeout > 0 ? timeout : DefaultTimeoutSeconds),
      windowSeconds(qMin(timeoutSeconds, LongestWindowSeconds)),
      minimumBytesPerSecond(DefaultMinimumBytesPerSecond) {}

void HttpClient::postJson(const QUrl& url, const QByteArray& body, const TransferLimits& limits,
                          bool validateTls, std::function<void(const QJsonDocument&)> onPool,
                          std::function<void(const HttpReply&)> done) {
    // The managers belong to the main thread; a call from elsewhere is moved there rather than hang.
    if (!Dispatch::isMainThread()) {
        Dispatch::dispatchMain([=] { postJson(url, body, limits, validateTls, onPool, done); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    send(request, &body, CallOptions{limits, validateTls, std::move(onPool), std::move(done), {}});
}

void HttpClient::postJsonBody(const QUrl& url, const QByteArray& body, const TransferLimits& limits,
                              bool validateTls, BodyReader readBody,
                              std::function<void(const HttpReply&)> done) {
    if (!Dispatch::isMainThread()) {
        Dispatch::dispatchMain([=] { postJsonBody(url, body, limits, validateTls, readBody, done); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    CallOptions options{limits, validateTls, {}, std::move(done), std::move(readBody)};
    send(request, &body, std::move(options));
}

void HttpClient::getJson(const QUrl& url, std::function<void(const HttpReply&)> done) {
    if (!Dispatch::isMainThread()) {
        Dispatch::dispatchMain([=] { getJson(url, done); });
        return;
    }
    send(QNetworkRequest(url), nullptr, CallOptions{TransferLimits(), true, {}, std::move(done), {}, true});
}
