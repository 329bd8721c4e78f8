#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the PostgreSQL module: its definitions all belong to the application "APP_POSTGRESQL".
class PostgreSqlScreenData : public BridgeScreenData {
public:
    PostgreSqlScreenData() { application = QStringLiteral("APP_POSTGRESQL"); }
};
