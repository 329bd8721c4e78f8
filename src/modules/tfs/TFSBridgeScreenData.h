#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the TFS module: its definitions all belong to the application "APP_TFS".
class TFSBridgeScreenData : public BridgeScreenData {
public:
    TFSBridgeScreenData() { application = QStringLiteral("APP_TFS"); }
};
