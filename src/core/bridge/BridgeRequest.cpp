/*
 * Cross-casts the delegate to the protocol at run time; a destroyed one gives null.
 */
#include "core/bridge/BridgeRequest.h"

#include "core/bridge/BridgeCallerProtocol.h"

BridgeCallerProtocol* BridgeRequest::callerDelegate() const {
    return dynamic_cast<BridgeCallerProtocol*>(delegate.data());
}
