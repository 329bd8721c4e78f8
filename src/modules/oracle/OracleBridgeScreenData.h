#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the Oracle module: its definitions all belong to the application "APP_ORACLE".
class OracleBridgeScreenData : public BridgeScreenData {
public:
    OracleBridgeScreenData() { application = QStringLiteral("APP_ORACLE"); }
};

using OracleBridgeScreenDataPtr = std::shared_ptr<OracleBridgeScreenData>;
