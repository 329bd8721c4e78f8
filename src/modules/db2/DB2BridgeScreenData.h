#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the DB2 module: its definitions all belong to the application "APP_DB2".
class DB2BridgeScreenData : public BridgeScreenData {
public:
    DB2BridgeScreenData() { application = QStringLiteral("APP_DB2"); }
};
