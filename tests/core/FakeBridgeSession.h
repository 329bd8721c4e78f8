#pragma once

#include "core/bridge/BridgeCaller.h"
#include "support/FakeBridge.h"

// Starts the fake bridge on loopback and points the bridge calls at it, with the session and connection
// tokens a logged-on machine has. False when the bridge cannot listen.
inline bool startFakeBridgeSession(FakeBridge& bridge, const QString& session = QStringLiteral("SESSION"),
                                   const QString& connection = QStringLiteral("CONN")) {
    if (!bridge.start())
        return false;
    BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("127.0.0.1"), bridge.port(), 10});
    BridgeCaller::setToken(session);
    BridgeCaller::setAppToken(connection);
    return true;
}
