#include "modules/db2/DB2BridgeDataController.h"

#include "forms/modules/ModuleAction.h"
#include "forms/modules/ScriptSource.h"

DB2BridgeDataController::DB2BridgeDataController(QObject* parent) : TableDataController(parent) {}

void DB2BridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

void DB2BridgeDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    const BridgeScreenDataPtr screen = ScriptSource::screenOf(*this);
    if (!screen || screen->keyFields.isEmpty() || !isRowSelected())
        return;
    const std::optional<QVariant> name = ScriptSource::value(*this, screen->id, screen->keyFields.first());
    if (!name)
        return;
    const std::optional<QVariant> schema = ScriptSource::value(
        *this, QStringLiteral("SCREEN_DB2_SCREEN_DB2_SCHEMA"), QStringLiteral("SCHEMANAME"));
    if (!schema)
        return;
    ModuleAction::callForCell(QStringLiteral("Quorral.Bridge.DB2.Database, Quorral.Bridge.DB2"),
                              QStringLiteral("Script"), {*name, *schema, screen->bridgeEntity},
                              QStringLiteral("TEXT"), viewController(), this,
                              [this](const QString& text) { ScriptSource::open(*this, text); });
}
