#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the MySQL module: its definitions belong to the application "APP_MYSQL".
class MySqlBridgeScreenData : public BridgeScreenData {
public:
    MySqlBridgeScreenData() { application = QStringLiteral("APP_MYSQL"); }
};
