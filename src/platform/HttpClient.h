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
};

// JSON over HTTP(S) for the bridge and the product site. Requests run on the main thread's network
// managers; reply bodies are parsed on the background pool so large replies never stall the UI.
class HttpClient {
public:
    // Domain of failures found in an otherwise delivered reply (status, content type, body).
    static constexpr const char* ErrorDomain = "HttpClient";
    // Domain of transport failures; the code is the QNetworkReply::NetworkError.
    static constexpr const char* NetworkErrorDomain = "QNetworkReply";
    enum ErrorCode { BadStatus = 1, BadContentType = 2, BadJson = 3 };

    static constexpr double DefaultTimeoutSeconds = 60.0;

    // POSTs body (compact JSON) as "application/json; charset=utf-8". The time-out is an idle time-out
    // (no bytes moving); timeoutSeconds <= 0 means DefaultTimeoutSeconds. validateTls=false accepts any
    // server certificate. onPool (may be empty) runs on the background pool with the parsed document of
    // a successful reply; done always runs exactly once, on the main thread, afterwards.
    static void postJson(const QUrl& url, const QByteArray& body, double timeoutSeconds, bool validateTls,
                         std::function<void(const QJsonDocument&)> onPool,
                         std::function<void(const HttpReply&)> done);

    // Reads a raw JSON body on the pool; returns why it could not, or nothing when it could.
    using BodyReader = std::function<std::optional<QString>(const QByteArray& body)>;
    // Spare bytes allocated after the body a BodyReader gets, so a reader that reads ahead in blocks needs
    // no copy of it.
    static constexpr qsizetype BodyRoom = 64;

    // As postJson, but the body is not parsed into a document: readBody reads the raw bytes on the pool,
    // for callers with a faster reader of their own. A body it refuses fails the call (BadJson).
    static void postJsonBody(const QUrl& url, const QByteArray& body, double timeoutSeconds, bool validateTls,
                             BodyReader readBody, std::function<void(const HttpReply&)> done);

    // GETs a JSON document with the default time-out and standard certificate validation.
    static void getJson(const QUrl& url, std::function<void(const HttpReply&)> done);

    // True when the Content-Type header's media type is one that may carry JSON.
    static bool isJsonContentType(const QByteArray& contentType);
};
