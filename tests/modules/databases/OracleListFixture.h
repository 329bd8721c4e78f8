#pragma once

#include "ScreenTableFixture.h"
#include "modules/oracle/OracleBridgeDataController.h"
#include "modules/oracle/OracleScreenFactory.h"

// The server-side type of an Oracle kind, as the bridge names it.
inline QString oracleType(const char* kind) {
    return QStringLiteral("Quorral.Bridge.Oracle.%1, Quorral.Bridge.Oracle").arg(QLatin1String(kind));
}

// An Oracle screen id from its last part.
inline QString oracleId(const char* shortId) {
    return QStringLiteral("SCREEN_ORACLE_%1").arg(QLatin1String(shortId));
}

using OracleList = OpenList<OracleBridgeDataController>;

// A grid that notes which child its screen names while a transition runs.
class ChildNotingGrid : public GridDouble {
public:
    QStringList childDuringSegue;
    void performSegueWithIdentifier(const QString& identifier, QObject* sender) override {
        childDuringSegue.append(screenDefinition ? screenDefinition->childscreen : QString());
        GridDouble::performSegueWithIdentifier(identifier, sender);
    }
};

// Oracle lists opened from the module's screen factory.
class OracleListFixture : public ScreenTableFixture<OracleBridgeDataController> {
protected:
    QString typeOf(const char* kind) const override { return oracleType(kind); }
    Factory factory() const override { return &OracleScreenFactory::GetScreen; }
    QString application() const override { return QStringLiteral("APP_ORACLE"); }
};
