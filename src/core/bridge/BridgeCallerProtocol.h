#pragma once

#include <QObject>
#include <memory>

class BridgeRequest;
class BridgeResponse;

// The delegate of a bridge call; both hooks are optional (empty by default).
class BridgeCallerProtocol {
public:
    virtual ~BridgeCallerProtocol() = default;
    // On the calling thread, before the call is sent.
    virtual void requestStarted(const std::shared_ptr<BridgeRequest>& request) { (void)request; }
    // On the main thread, with the reply or the transport failure.
    virtual void requestCompleted(const std::shared_ptr<BridgeResponse>& response) { (void)response; }
};
