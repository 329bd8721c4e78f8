#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the Visual Studio module: its definitions all belong to the application "APP_VISUALSTUDIO".
class VisualStudioBridgeScreenData : public BridgeScreenData {
public:
    VisualStudioBridgeScreenData() { application = QStringLiteral("APP_VISUALSTUDIO"); }
};
