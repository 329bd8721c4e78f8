/*
 * Sends calls to the bridge as JSON posts and turns the answers into response objects. The Invoke
 * operations describe a call as a BridgeRequest, add a token where one applies, and pass it to
 * send, which starts the transfer on the main thread. The reply is read on the pool into a
 * CallState shared by the threads, then completed on the main thread by completeWithReply or
 * completeWithFailure. Asynchronous callers get null back and hear through the delegate or
 * handler; synchronous ones must be off the main thread and wait for the result. Addresses must be
 * set before calls are made.
 */
#include "core/bridge/BridgeCaller.h"

#include "core/bridge/BridgeCallerProtocol.h"
#include "core/bridge/BridgeEndpoints.h"
#include "core/bridge/BridgeSession.h"
#include "core/bridge/RunningCalls.h"
#include "core/messages/MessageHelper.h"
#include "platform/Dispatch.h"
#include "platform/UserDefaults.h"
#include "platform/net/HttpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMutex>
#include <QUrl>
#include <QWaitCondition>

namespace {

const QString kDomain = QStringLiteral("BridgeCaller");

// What one call shares between the calling thread, the pool that reads the reply and the main thread.
struct CallState {
    // Guards done and result, which a synchronous caller reads from its own thread.
    QMutex mutex;
    QWaitCondition doneCondition;
    // Set once the callbacks have run; the waiting loop in send tests this flag, not the wake-up
    // itself.
    bool done = false;
    BridgeResponsePtr result;
    // Read on the pool, consumed on the main thread.
    SingleResponsePtr single;
    MatrixResponsePtr matrix;
    // Filled for single replies that parse as JSON but have the wrong shape. The matrix reader
    // returns its error to HttpClient instead.
    QString formatError;
};

// The app token wins when there is one: with both set, the app token is sent; with it empty, the
// session token. An empty result means not logged on. Both come from one copy of the session
// values.
QString appOrSessionToken() {
    const BridgeSession::Values v = BridgeSession::shared().values();
    return v.appToken.isEmpty() ? v.token : v.appToken;
}

bool tlsValidationOn() {
    // A missing setting means the safe default: validate.
    const QVariant stored = UserDefaults::standard().objectForKey(QStringLiteral("sslvalidation"));
    // Validation is off only when the setting is stored and reads as false.
    return !stored.isValid() || UserDefaults::standard().boolForKey(QStringLiteral("sslvalidation"));
}

// Leaves the JSON bodies unset on purpose: they are made later from methodParameters, after the
// token has been added.
BridgeRequestPtr makeRequest(quint64 requestType, const QString& type, const QString& method,
                             const QVariantList& parameters, QObject* delegate, BridgeResponseHandler handler,
                             const QVariant& tag, bool synchronous) {
    auto request = std::make_shared<BridgeRequest>();
    request->requestType = requestType;
    request->bridgeType = type;
    request->bridgeMethod = method;
    request->methodParameters = parameters;
    request->delegate = delegate;
    request->bridgeResponseHandler = std::move(handler);
    request->tag = tag;
    request->synchronous = synchronous;
    return request;
}

// Has to be the last step of a completion, because a synchronous caller goes on as soon as it sees
// the flag.
void markDone(const std::shared_ptr<CallState>& state) {
    QMutexLocker lock(&state->mutex);
    state->done = true;
    state->doneCondition.wakeAll();
}

// Stores the shared pointer, not a copy, so fields filled in afterwards are seen by the waiting
// caller too.
void storeResult(const std::shared_ptr<CallState>& state, const BridgeResponsePtr& response) {
    QMutexLocker lock(&state->mutex);
    state->result = response;
}

// Transport failure: only the delegate hears of it; the handler is not called.
void completeWithFailure(const std::shared_ptr<CallState>& state, const BridgeRequestPtr& request,
                         const ErrorInfo& error) {
    // Removed before the delegate is told, so isRunning no longer finds this call when asked from
    // inside requestCompleted.
    RunningCalls::remove(request.get());
    auto response = std::make_shared<BridgeResponse>();
    response->error = error;
    response->bridgeRequest = request;
    storeResult(state, response);
    if (BridgeCallerProtocol* delegate = request->callerDelegate())
        delegate->requestCompleted(response);
    markDone(state);
}

// The delegate hears first, then the handler, and a synchronous caller wakes last. An answer with
// Success false also comes this way: it is a reply from the bridge, so response->error stays unset
// and receivers must look at the record.
void completeWithReply(const std::shared_ptr<CallState>& state, const BridgeRequestPtr& request) {
    RunningCalls::remove(request.get());
    auto response = std::make_shared<BridgeResponse>();
    // The response is still empty here. That is harmless to a waiting caller, which does not read
    // it until markDone, after the fields below are filled.
    storeResult(state, response);
    // Both kinds of record are seen through this one type, so the message check below serves
    // either.
    SingleResponse* reply = nullptr;
    if (request->requestType == BridgeRequest::Single) {
        response->singleResponse = state->single;
        reply = state->single.get();
    } else {
        response->matrixResponse = state->matrix;
        reply = state->matrix.get();
    }
    // A failure without a message shows nothing here; it is left to the delegate or handler to
    // notice.
    if (reply && !reply->Success && !reply->Message.isEmpty())
        MessageHelper::ShowMessage(reply->Message, true);
    response->bridgeRequest = request;
    if (BridgeCallerProtocol* delegate = request->callerDelegate())
        delegate->requestCompleted(response);
    if (request->bridgeResponseHandler)
        request->bridgeResponseHandler(response);
    markDone(state);
}

// Runs on the pool: turns the parsed document into the reply records, so large tables never load the UI
// thread.
void readSingleReply(const std::shared_ptr<CallState>& state, const QJsonDocument& document) {
    if (!document.isObject()) {
        state->formatError = QStringLiteral("The bridge's reply is not a JSON object.");
        return;
    }
    // Read as a list, a lone value would pass for the rows (a log-on would take it for its token).
    const QJsonValue rows = document.object().value(QLatin1String("Rows"));
    // A missing or null "Rows" is accepted, as some replies have no rows. For example {"Rows":
    // null} passes, while {"Rows": "abc"} is refused.
    if (!rows.isUndefined() && !rows.isNull() && !rows.isArray()) {
        state->formatError = QStringLiteral("The \"Rows\" of the reply is not a list.");
        return;
    }
    // Reached only when both checks pass, so exactly one of single and formatError is set for
    // completion to act on.
    state->single = SingleResponse().FromDictionary(document.object());
}

// Declared early because invokeWithToken, above the definition, uses it to complete a refused
// call.
BridgeResponsePtr send(const QString& address, const BridgeRequestPtr& request,
                       std::optional<ErrorInfo> refusal);

// A call that may have reached the bridge is never sent again by the client, and the user is told so, so
// that an insert or a save is not made twice unasked.
const QString kMayHaveRun =
    QStringLiteral("the bridge may have carried the call out. Check before trying it again.");

// A failure's reason, then that the call had gone out.
QString afterTheCallWentOut(QString reason) {
    // Makes the reason a full sentence before adding to it: "Timed out" and "Timed out." both give
    // "Timed out. The call had gone out, so ...".
    reason = reason.trimmed();
    if (!reason.isEmpty() && !reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return reason + QStringLiteral(" The call had gone out, so ") + kMayHaveRun;
}

// A redirect is never followed: the log-on's password digest and the tokens must not go anywhere but the
// bridge; the user learns where it pointed.
ErrorInfo inBridgeTerms(ErrorInfo error, const HttpReply& reply) {
    // Tested first because its text replaces the description, whereas the next case adds to it.
    if (error.domain == QLatin1String(HttpClient::ErrorDomain) && error.code == HttpClient::AnswerLost) {
        error.description = QStringLiteral("The connection to the bridge closed after the call was sent, "
                                           "before its whole answer came: ") +
                            kMayHaveRun;
        return error;
    }
    // Keeps the original reason and adds the warning. It comes before the redirect check, so a
    // reply marked this way keeps the warning whatever its code.
    if (reply.mayHaveRun) {
        error.description = afterTheCallWentOut(error.description);
        return error;
    }
    // Errors that are neither marked as possibly run nor redirects pass through unchanged.
    if (error.domain != QLatin1String(HttpClient::ErrorDomain) || error.code != HttpClient::Redirected)
        return error;
    // An empty target means there is no address to show, so the message gives the HTTP status
    // instead.
    const QString target = HttpClient::shownAddress(reply.redirectTarget);
    error.description =
        target.isEmpty()
            ? QStringLiteral("The bridge answered with a redirect (HTTP status %1) to no address; calls go "
                             "only to the bridge's own address.")
                  .arg(reply.httpStatus)
            : QStringLiteral("The bridge answered with a redirect to %1; calls go only to the bridge's own "
                             "address.")
                  .arg(target);
    return error;
}

// The JSON body of the request as the caller described it, made when the request has none.
void makeBody(BridgeRequest& request) {
    // Copies the parameters as they are now, so the token must already be in methodParameters. A
    // later change to the list does not reach the body.
    if (request.requestType == BridgeRequest::Single) {
        auto body = std::make_shared<SingleRequest>();
        body->Type = request.bridgeType;
        body->Method = request.bridgeMethod;
        body->Parameters = request.methodParameters;
        request.singleRequest = body;
    } else {
        auto body = std::make_shared<MatrixRequest>();
        body->Type = request.bridgeType;
        body->Method = request.bridgeMethod;
        body->Parameters = request.methodParameters;
        // A matrix call has two sets of arguments: the positional list set above, which carries
        // the token, and this map of named properties.
        body->applyProperties(request.requestProperties);
        request.matrixRequest = body;
    }
}

// Takes the parameters by reference and changes them: after a call that goes out, the caller's own
// list starts with the token. Using the same list for a second call would put a second token in
// front of the first.
BridgeResponsePtr invokeWithToken(const BridgeRequestPtr& request, const QString& token,
                                  QVariantList& parameters) {
    if (token.isEmpty()) {
        // Nothing goes out without a session; the call still completes, as a failure.
        const QString address = request->requestType == BridgeRequest::Single ? BridgeEndpoints::single()
                                                                              : BridgeEndpoints::matrix();
        // Goes straight to send with a refusal, so the delegate still gets its started and
        // completed pair although nothing is posted.
        return send(address, request,
                    ErrorInfo{kDomain, 2,
                              QStringLiteral("Not logged on to a bridge: the call has no session token.")});
    }
    // The token goes at index 0, so ["a", "b"] is sent as [token, "a", "b"]. It must be in the
    // request before Invoke, which makes the body from it.
    parameters.insert(0, token);
    request->methodParameters = parameters;
    return BridgeCaller::Invoke(request);
}

// The one path for posted calls. A refusal, given by the caller or found while making the body,
// takes the same route as a real call but ends in completeWithFailure without touching the
// network.
BridgeResponsePtr send(const QString& address, const BridgeRequestPtr& request,
                       std::optional<ErrorInfo> refusal) {
    // Comes before requestStarted, so returning here leaves no unfinished pair. Neither the
    // delegate nor the handler is called; the returned response alone carries the error.
    if (request->synchronous && Dispatch::isMainThread()) {
        // The reply is handled on the main thread, so waiting here would never end.
        auto response = std::make_shared<BridgeResponse>();
        response->error = ErrorInfo{
            kDomain, 3, QStringLiteral("A synchronous bridge call cannot be made on the main thread.")};
        response->bridgeRequest = request;
        return response;
    }
    // Calls through invokeSingle or invokeMatrix already have their body. A call refused for want
    // of a token skips those, so its body is made here.
    if (!request->singleRequest && !request->matrixRequest)
        makeBody(*request);

    QByteArray bytes;
    if (!refusal) {
        QString bodyError;
        const QJsonObject body = request->singleRequest ? request->singleRequest->toDictionary(&bodyError)
                                                        : request->matrixRequest->toDictionary(&bodyError);
        // A body that cannot be written as JSON becomes a refusal, so the error is reported
        // through the normal completion and not by an early return.
        if (!bodyError.isEmpty())
            refusal = ErrorInfo{kDomain, 1, QStringLiteral("The call could not be sent: %1").arg(bodyError)};
        else
            bytes = QJsonDocument(body).toJson(QJsonDocument::Compact);
    }

    // Started and completed always come in pairs, so the delegate's count of running calls stays right.
    if (BridgeCallerProtocol* delegate = request->callerDelegate())
        delegate->requestStarted(request);
    // Synchronous calls, and calls started off the main thread, are not recorded, so isRunning
    // does not find them.
    if (!request->synchronous && Dispatch::isMainThread())
        RunningCalls::add(request);

    // Shared ownership keeps the state alive until the last callback is done, since an
    // asynchronous send returns long before that.
    auto state = std::make_shared<CallState>();
    // The time-out of the saved bridge sets every limit of the call, so a shorter one shortens them all.
    const TransferLimits limits(BridgeSession::shared().values().timeOut);
    // Read now and captured, so a change of the setting while the start is queued does not affect
    // this call.
    const bool validateTls = tlsValidationOn();
    const quint64 requestType = request->requestType;

    // Captures copies, not references: when queued for the main thread it may run after send has
    // returned.
    auto start = [state, request, refusal, address, bytes, limits, validateTls, requestType] {
        // Completed from inside start so that a refused call, like a sent one, is reported on the
        // main thread.
        if (refusal) {
            completeWithFailure(state, request, *refusal);
            return;
        }
        // The order of the tests matters. A transport error comes first, since no record was read;
        // then a reply of the wrong shape; what is left has a record to deliver.
        auto done = [state, request](const HttpReply& reply) {
            if (reply.error)
                completeWithFailure(state, request, inBridgeTerms(*reply.error, reply));
            else if (!state->formatError.isEmpty())
                // The bridge answered, in words that say nothing certain of what it did.
                completeWithFailure(
                    state, request,
                    ErrorInfo{kDomain, 4,
                              afterTheCallWentOut(QStringLiteral("The bridge's reply could not be read: %1")
                                                      .arg(state->formatError))});
            else
                completeWithReply(state, request);
        };
        if (requestType == BridgeRequest::Matrix) {
            // Table replies can be tens of megabytes: read the raw text straight into the records.
            HttpClient::postJsonBody(
                QUrl(address), bytes, limits, validateTls,
                [state](const QByteArray& body) -> std::optional<QString> {
                    // Parsed into a local record and stored only on success, so a half-read table
                    // never reaches state->matrix.
                    auto matrix = std::make_shared<MatrixResponse>();
                    QString error;
                    if (!matrix->FromJSON(body, &error))
                        return error;
                    state->matrix = std::move(matrix);
                    return std::nullopt;
                },
                done);
            return;
        }
        // Single replies come as a parsed document. The reader has no error to return here, so it
        // leaves its complaint in formatError for done to find.
        HttpClient::postJson(
            QUrl(address), bytes, limits, validateTls,
            [state](const QJsonDocument& document) { readSingleReply(state, document); }, done);
    };
    // Already on the main thread, the transfer starts before send returns; from another thread it
    // is queued there.
    if (Dispatch::isMainThread())
        start();
    else
        Dispatch::dispatchMain(start);

    // Null means the call was handed over, not that it failed; the outcome comes through the
    // delegate or handler.
    if (!request->synchronous)
        return nullptr;
    QMutexLocker lock(&state->mutex);
    // The flag is tested before waiting, so a reply that came first is not missed, and again after
    // each wake-up, because a wait condition can wake without cause.
    while (!state->done)
        state->doneCondition.wait(&state->mutex);
    return state->result;
}

} // namespace

// ---- session state ----

QString BridgeCaller::Token() {
    return BridgeSession::shared().values().token;
}
QString BridgeCaller::AppToken() {
    return BridgeSession::shared().values().appToken;
}
// The address kept in the session. Calls are posted to the one in BridgeEndpoints, which can
// differ if that was set on its own.
QString BridgeCaller::UrlBridge() {
    return BridgeSession::shared().values().urlBridge;
}
QString BridgeCaller::UrlBridgeMatrix() {
    return BridgeSession::shared().values().urlBridgeMatrix;
}
double BridgeCaller::TimeOut() {
    return BridgeSession::shared().values().timeOut;
}
void BridgeCaller::setToken(const QString& token) {
    BridgeSession::shared().setToken(token);
}
void BridgeCaller::setAppToken(const QString& token) {
    BridgeSession::shared().setAppToken(token);
}

// Builds both addresses from one scheme, server and port, so they differ only in their last part:
// with ssl and port 8443, both start with https and carry :8443. The session is stored first
// because resetBridgeUrl copies from it.
void BridgeCaller::setBridgeUrl(const BridgeAddress& bridge) {
    const QString scheme = bridge.ssl ? QStringLiteral("https") : QStringLiteral("http");
    const QString host =
        QStringLiteral("%1://%2:%3").arg(scheme, bridge.server, QString::number(bridge.port));
    BridgeSession::shared().setAddresses(host + QStringLiteral("/api/Bridge"),
                                         host + QStringLiteral("/api/BridgeMatrix"), bridge.timeout);
    resetBridgeUrl();
}

// Copies the session's addresses over the endpoints, dropping any endpoint set separately since.
void BridgeCaller::resetBridgeUrl() {
    const BridgeSession::Values v = BridgeSession::shared().values();
    BridgeEndpoints::set(v.urlBridge, v.urlBridgeMatrix);
}

// Clears both places that hold addresses; clearing the session alone would leave the endpoints
// pointing at the old bridge.
void BridgeCaller::resetForTesting() {
    BridgeSession::shared().clear();
    BridgeEndpoints::set(QString(), QString());
}

// ---- calls ----

bool BridgeCaller::isRunning(const QObject* delegate, const QString& type, const QString& method,
                             const QVariantList& parameters, bool leadingOnly) {
    // Calls are recorded with their token in front, so the same token is added here before
    // comparing. It goes into a copy, and the caller's list stays as it was. A call sent with a
    // different token, or before the token changed, does not match.
    QVariantList sent = parameters;
    if (const QString token = appOrSessionToken(); !token.isEmpty())
        sent.insert(0, token);
    return RunningCalls::contains(delegate, type, method, sent, leadingOnly);
}

// The asynchronous form: it returns null once the call is on its way.
BridgeResponsePtr BridgeCaller::InvokeAppSingle(const QString& type, const QString& method,
                                                QVariantList& parameters, QObject* delegate,
                                                BridgeResponseHandler responseHandler, const QVariant& tag) {
    return InvokeAppSingle(type, method, parameters, delegate, std::move(responseHandler), tag, false);
}

// Takes the token from the session at the time of the call, the app token before the session
// token.
BridgeResponsePtr BridgeCaller::InvokeAppSingle(const QString& type, const QString& method,
                                                QVariantList& parameters, QObject* delegate,
                                                BridgeResponseHandler responseHandler, const QVariant& tag,
                                                bool synchronous) {
    auto request = makeRequest(BridgeRequest::Single, type, method, parameters, delegate,
                               std::move(responseHandler), tag, synchronous);
    return invokeWithToken(request, appOrSessionToken(), parameters);
}

BridgeResponsePtr BridgeCaller::InvokeSingle(const QString& token, const QString& type, const QString& method,
                                             QVariantList& parameters, QObject* delegate,
                                             BridgeResponseHandler responseHandler, const QVariant& tag,
                                             bool synchronous) {
    auto request = makeRequest(BridgeRequest::Single, type, method, parameters, delegate,
                               std::move(responseHandler), tag, synchronous);
    // Null and empty differ here: a null token means use the session's, while an empty one that is
    // not null is taken as given and refused as not logged on.
    return invokeWithToken(request, token.isNull() ? Token() : token, parameters);
}

// Adds no token and sends the parameters exactly as given, so it works without a session and
// leaves the caller's list unchanged.
BridgeResponsePtr BridgeCaller::InvokeSingle(const QString& type, const QString& method,
                                             QVariantList& parameters, QObject* delegate,
                                             BridgeResponseHandler responseHnadler, const QVariant& tag,
                                             bool synchronous) {
    auto request = makeRequest(BridgeRequest::Single, type, method, parameters, delegate,
                               std::move(responseHnadler), tag, synchronous);
    return Invoke(request);
}

BridgeResponsePtr BridgeCaller::InvokeAppMatrix(const QString& type, const QString& Method,
                                                const QVariantMap& Parameters, QVariantList& ExtraParam,
                                                QObject* delegate, BridgeResponseHandler responseHandler,
                                                const QVariant& tag) {
    return InvokeAppMatrix(type, Method, Parameters, ExtraParam, delegate, std::move(responseHandler), tag,
                           false);
}

BridgeResponsePtr BridgeCaller::InvokeAppMatrix(const QString& type, const QString& Method,
                                                const QVariantMap& Parameters, QVariantList& ExtraParam,
                                                QObject* delegate, BridgeResponseHandler responseHandler,
                                                const QVariant& tag, bool synchronous) {
    auto request = makeRequest(BridgeRequest::Matrix, type, Method, ExtraParam, delegate,
                               std::move(responseHandler), tag, synchronous);
    // Set before invokeWithToken, because the body is made during that call and would otherwise
    // miss the named properties.
    request->requestProperties = Parameters;
    return invokeWithToken(request, appOrSessionToken(), ExtraParam);
}

// Follows the same token rule as InvokeSingle: null falls back to the session token, never to the
// app token.
BridgeResponsePtr BridgeCaller::InvokeMatrix(const QString& token, const QString& type, const QString& Method,
                                             const QVariantMap& Parameters, QVariantList& ExtraParam,
                                             QObject* delegate, BridgeResponseHandler responseHandler,
                                             const QVariant& tag, bool synchronous) {
    auto request = makeRequest(BridgeRequest::Matrix, type, Method, ExtraParam, delegate,
                               std::move(responseHandler), tag, synchronous);
    request->requestProperties = Parameters;
    return invokeWithToken(request, token.isNull() ? Token() : token, ExtraParam);
}

// ---- lower operations ----

BridgeResponsePtr BridgeCaller::Invoke(const BridgeRequestPtr& request) {
    // A null request or an unknown type returns null at once, the same value as an asynchronous
    // call that was sent, and no delegate is told.
    if (!request)
        return nullptr;
    switch (request->requestType) {
    case BridgeRequest::Single:
        return invokeSingle(request);
    case BridgeRequest::Matrix:
        return invokeMatrix(request);
    default:
        return nullptr;
    }
}

BridgeResponsePtr BridgeCaller::invokeSingle(const BridgeRequestPtr& request) {
    // A body supplied by the caller is kept and sent as it is; later changes to the request's
    // type, method or parameters then have no effect.
    if (!request->singleRequest)
        makeBody(*request);
    return JSONPost(BridgeEndpoints::single(), request);
}

// Same steps as invokeSingle, but posted to the matrix endpoint. The endpoint is read for each
// call, so a change applies from the next one.
BridgeResponsePtr BridgeCaller::invokeMatrix(const BridgeRequestPtr& request) {
    if (!request->matrixRequest)
        makeBody(*request);
    return JSONPost(BridgeEndpoints::matrix(), request);
}

// Posts to the address given, not to the configured endpoints.
BridgeResponsePtr BridgeCaller::JSONPost(const QString& address, const BridgeRequestPtr& request) {
    return send(address, request, std::nullopt);
}

// A plain fetch outside the bridge protocol: no token, delegate or running-call record. Failure
// reaches the callback as an empty list, so a receiver cannot tell it from a list that really is
// empty.
void BridgeCaller::SimpleJSONGet(const QString& address, std::function<void(const QVariant&)> datareceived) {
    auto fetch = [address, cb = std::move(datareceived)] {
        HttpClient::getJson(QUrl(address), [cb](const HttpReply& reply) {
            cb(reply.error ? QVariant(QVariantList()) : reply.document.toVariant());
        });
    };
    // As in send, the request is started on the main thread whichever thread asks for it.
    if (Dispatch::isMainThread())
        fetch();
    else
        Dispatch::dispatchMain(fetch);
}
