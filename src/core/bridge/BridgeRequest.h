#pragma once

#include "core/bridge/MatrixRequest.h"
#include "core/bridge/SingleRequest.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class BridgeResponse;
class BridgeCallerProtocol;

using BridgeResponseHandler = std::function<void(const std::shared_ptr<BridgeResponse>&)>;

// One call as the caller described it, carried from the call to its reply handler.
class BridgeRequest {
public:
    enum RequestType : quint64 { Single = 0, Matrix = 1 };

    quint64 requestType = Single;
    QString bridgeType;
    QString bridgeMethod;
    QVariantList methodParameters;
    QVariantMap requestProperties; // table calls: applied by key onto the body
    SingleRequestPtr singleRequest;
    MatrixRequestPtr matrixRequest;
    QPointer<QObject> delegate; // not owned; must also be a BridgeCallerProtocol
    QVariant tag;
    BridgeResponseHandler bridgeResponseHandler;
    bool synchronous = false;

    // The delegate while it lives and follows the protocol, else null.
    BridgeCallerProtocol* callerDelegate() const;
};

using BridgeRequestPtr = std::shared_ptr<BridgeRequest>;
