#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the Access module: its definitions all belong to the application "APP_ACCESS".
class AccessBridgeScreenData : public BridgeScreenData {
public:
    AccessBridgeScreenData() { application = QStringLiteral("APP_ACCESS"); }
};
