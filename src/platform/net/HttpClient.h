#pragma once

#include "platform/ErrorInfo.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QUrl>
#include <functional>
#include <optional>

// The outcome of one JSON exchange: an error, or the HTTP status and the parsed document.
struct HttpReply {
    std::optional<ErrorInfo> error;
    int httpStatus = 0;
    QJsonDocument document;
    // Where a redirect that was not followed pointed, resolved against the request's address; empty when
    // the server named no place.
    QUrl redirectTarget;
    // The call failed after some of its request went out, before its whole answer was read and
    // understood: the server may have carried the request out. A status the server answered with (an
    // error, a redirect) is an answer, and does not set it.
    bool mayHaveRun = false;
};

// How long a call may take. A server that keeps sending a byte now and then must not hold a call open
// for ever, while a large reply or request at an ordinary speed is never cut off, however long it lasts.
struct TransferLimits {
    static constexpr double DefaultTimeoutSeconds = 60.0;
    // Below this, averaged over the last window, a transfer counts as stalled once the time-out has passed.
    static constexpr double DefaultMinimumBytesPerSecond = 2048.0;
    static constexpr double LongestWindowSeconds = 10.0;
    // A reply is read only up to this size, counted both as it comes and as it unpacks: one that never
    // ends, or a small packed one that unpacks without end, would otherwise take all the memory.
    static constexpr qint64 DefaultMaxReplyBytes = qint64(1) << 30;

    // All limits follow from one time-out; timeoutSeconds <= 0 means DefaultTimeoutSeconds.
    // Implicit: a time-out alone makes a whole set of limits.
    TransferLimits(double timeoutSeconds = DefaultTimeoutSeconds);

    double timeoutSeconds; // nothing moving either way for this long ends the call
    double windowSeconds;  // the span the rate is averaged over
    double minimumBytesPerSecond;
    qint64 maxReplyBytes = DefaultMaxReplyBytes; // a longer reply ends the call (ReplyTooLarge)
};

// JSON over HTTP(S) for the bridge and the product site. Requests run on the main thread's network
// managers; reply bodies are parsed on the background pool so large replies never stall the UI.
class HttpClient {
public:
    // Domain of failures found in an otherwise delivered reply (status, content type, body).
    static constexpr const char* ErrorDomain = "HttpClient";
    // Domain of transport failures; the code is the QNetworkReply::NetworkError.
    static constexpr const char* NetworkErrorDomain = "QNetworkReply";
    enum ErrorCode {
        BadStatus = 1,
        BadContentType = 2,
        BadJson = 3,
        Redirected = 4,
        BadEncoding = 5,
        ReplyTooLarge = 6,
        // The connection closed after the whole request went out and before the whole answer came: the
        // server may have carried the request out. It is never sent again on the client's own.
        AnswerLost = 7
    };

    // The port a call to the address goes to: its own, else its scheme's.
    static int portOf(const QUrl& url);

    static constexpr double DefaultTimeoutSeconds = TransferLimits::DefaultTimeoutSeconds;

    // POSTs body (compact JSON) as "application/json; charset=utf-8", within limits (see TransferLimits).
    // The body goes out at most once. A redirect is never followed: it fails the call (Redirected).
    // validateTls=false accepts any server certificate. onPool (may be empty) runs on the background pool
    // with the parsed document of a successful reply; done always runs exactly once, on the main thread,
    // afterwards.
    static void postJson(const QUrl& url, const QByteArray& body, const TransferLimits& limits,
                         bool validateTls, std::function<void(const QJsonDocument&)> onPool,
                         std::function<void(const HttpReply&)> done);

    // Reads a raw JSON body on the pool; returns why it could not, or nothing when it could.
    using BodyReader = std::function<std::optional<QString>(const QByteArray& body)>;
    // Spare bytes allocated after the body a BodyReader gets, so a reader that reads ahead in blocks needs
    // no copy of it.
    static constexpr qsizetype BodyRoom = 64;

    // As postJson, but the body is not parsed into a document: readBody reads the raw bytes on the pool,
    // for callers with a faster reader of their own. A body it refuses fails the call (BadJson).
    static void postJsonBody(const QUrl& url, const QByteArray& body, const TransferLimits& limits,
                             bool validateTls, BodyReader readBody,
                             std::function<void(const HttpReply&)> done);

    // GETs a JSON document with the default time-out and standard certificate validation.
    static void getJson(const QUrl& url, std::function<void(const HttpReply&)> done);

    // An address that came from the network, fit for a message: encoded, no password, not overlong.
    static QString shownAddress(const QUrl& url);

    // True when the Content-Type header's media type is one that may carry JSON.
    static bool isJsonContentType(const QByteArray& contentType);
};
