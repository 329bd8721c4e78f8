#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the Windows module: its definitions all belong to the application "APP_WINDOWS".
class WindowsBridgeScreenData : public BridgeScreenData {
public:
    WindowsBridgeScreenData() { application = QStringLiteral("APP_WINDOWS"); }
};
