#pragma once

#include "core/bridge/BridgeRequest.h"
#include "core/bridge/BridgeResponse.h"

#include <QVariant>
#include <functional>

class Bridge;
class Server;

// Where a bridge listens and how long a call may take, as a saved bridge gives them.
struct BridgeAddress {
    bool ssl = false;
    QString server;
    qint64 port = 0;
    double timeout = 0; // seconds
};

// The one gateway to the bridge: process-wide session state, token insertion, posting, reply handling.
// State is written on the main thread and may be read from the background pool; it is guarded.
class BridgeCaller {
public:
    // Session state.
    static QString Token();
    static QString AppToken();
    static QString UrlBridge();
    static QString UrlBridgeMatrix();
    static double TimeOut();
    static void setToken(const QString& token);
    static void setAppToken(const QString& token);
    static void setBridgeUrl(const BridgeAddress& bridge);
    static void setBridgeUrl(const Bridge& bridge);
    static void resetBridgeUrl();

    // Single calls. The token named in the table of operations is inserted at index 0 of parameters.
    static BridgeResponsePtr InvokeAppSingle(const QString& type, const QString& method,
                                             QVariantList& parameters, QObject* delegate,
                                             BridgeResponseHandler responseHandler, const QVariant& tag);
    static BridgeResponsePtr InvokeAppSingle(const QString& type, const QString& method,
                                             QVariantList& parameters, QObject* delegate,
                                             BridgeResponseHandler responseHandler, const QVariant& tag,
                                             bool synchronous);
    static BridgeResponsePtr InvokeSingle(const QString& token, const QString& type, const QString& method,
                                          QVariantList& parameters, QObject* delegate,
                                          BridgeResponseHandler responseHandler, const QVariant& tag,
                                          bool synchronous);
    // No token inserted: the log-on calls put theirs in by hand.
    static BridgeResponsePtr InvokeSingle(const QString& type, const QString& method,
                                          QVariantList& parameters, QObject* delegate,
                                          BridgeResponseHandler responseHnadler, const QVariant& tag,
                                          bool synchronous);

    // Table calls: Parameters is the request-properties dictionary, ExtraParam the positional array.
    static BridgeResponsePtr InvokeAppMatrix(const QString& type, const QString& Method,
                                             const QVariantMap& Parameters, QVariantList& ExtraParam,
                                             QObject* delegate, BridgeResponseHandler responseHandler,
                                             const QVariant& tag);
    static BridgeResponsePtr InvokeAppMatrix(const QString& type, const QString& Method,
                                             const QVariantMap& Parameters, QVariantList& ExtraParam,
                                             QObject* delegate, BridgeResponseHandler responseHandler,
                                             const QVariant& tag, bool synchronous);
    static BridgeResponsePtr InvokeMatrix(const QString& token, const QString& type, const QString& Method,
                                          const QVariantMap& Parameters, QVariantList& ExtraParam,
                                          QObject* delegate, BridgeResponseHandler responseHandler,
                                          const QVariant& tag, bool synchronous);

    // A call sent for that delegate by InvokeAppSingle or InvokeAppMatrix with that type, method and
    // parameters (as given, before the token) has not completed yet. leadingOnly: its parameters begin
    // with those (a call whose later ones differ at each send, as a freshly sealed password). Main thread.
    static bool isRunning(const QObject* delegate, const QString& type, const QString& method,
                          const QVariantList& parameters, bool leadingOnly = false);

    // Lower operations.
    static BridgeResponsePtr Invoke(const BridgeRequestPtr& request);
    static BridgeResponsePtr invokeSingle(const BridgeRequestPtr& request);
    static BridgeResponsePtr invokeMatrix(const BridgeRequestPtr& request);
    static BridgeResponsePtr JSONPost(const QString& address, const BridgeRequestPtr& request);

    // GET of a JSON document; the callback gets the parsed value, or an empty array on any failure.
    // The callback runs on the main thread.
    static void SimpleJSONGet(const QString& address, std::function<void(const QVariant&)> datareceived);

    // Log-on to a saved bridge: version check, then authentication. The handler runs only when the
    // authentication succeeds, after Token is set.
    static void GetToken(const Bridge& bridge, QObject* delegate, BridgeResponseHandler responseHandler);
    // A back-end session for a saved server: [server, port, user, wire password, Token].
    static void GetAppToken(const QString& type, const QString& method, const Server& server,
                            QObject* delegate, BridgeResponseHandler responseHandler);
    // Module log-ons: the module's fields with the wire password in its place and Token last. The
    // handler gets the reply, success or not.
    static void GetWindowsToken(const Server& server, QObject* delegate,
                                BridgeResponseHandler responseHnadler);
    static void GetTFSToken(const Server& server, QObject* delegate, BridgeResponseHandler responseHnadler);
    static void GetVisualStudioToken(const Server& server, QObject* delegate,
                                     BridgeResponseHandler responseHnadler);
    static void GetMySqlToken(const Server& server, QObject* delegate, BridgeResponseHandler responseHnadler);
    static void GetPostgreSqlToken(const Server& server, QObject* delegate,
                                   BridgeResponseHandler responseHnadler);
    static void GetOracleToken(const Server& server, QObject* delegate,
                               BridgeResponseHandler responseHnadler);
    static void GetDB2Token(const Server& server, QObject* delegate, BridgeResponseHandler responseHnadler);
    static void GetSqlServerToken(const Server& server, QObject* delegate,
                                  BridgeResponseHandler responseHnadler);
    static void GetAccessToken(const Server& server, QObject* delegate,
                               BridgeResponseHandler responseHnadler);

    // Clears the session state; tests start from it.
    static void resetForTesting();
};
