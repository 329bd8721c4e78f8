#pragma once

#include "core/bridge/BridgeRequest.h"
#include "core/bridge/MatrixResponse.h"
#include "core/bridge/SingleResponse.h"
#include "platform/ErrorInfo.h"

#include <optional>

// The reply envelope: exactly one of the single reply, the table reply or the transport error.
class BridgeResponse {
public:
    SingleResponsePtr singleResponse;
    MatrixResponsePtr matrixResponse;
    std::optional<ErrorInfo> error;
    BridgeRequestPtr bridgeRequest;
};

using BridgeResponsePtr = std::shared_ptr<BridgeResponse>;
