#pragma once

#include "framework/screens/BridgeScreenData.h"

// A screen of the SQL Server module: besides its list call, what its Script action sends and the system
// procedure its Help action runs.
class SqlServerBridgeScreenData : public BridgeScreenData {
public:
    SqlServerBridgeScreenData() { application = QStringLiteral("APP_SQLSERVER"); }

    // Column name -> screen id, in the order sent to "GetScript"; resolved like bridgeParameters.
    OrderedDictionary scriptParameters;
    // "sp_help" and its kin; empty where the screen has no Help.
    QString helpCommand;
};

using SqlServerBridgeScreenDataPtr = std::shared_ptr<SqlServerBridgeScreenData>;
