/*
 * Answers the Script button of a DB2 list: the name comes from the selected row, the schema from
 * another screen's SCHEMANAME column, and the returned text goes to ScriptSource::open; taps are
 * ignored.
 */
#include "modules/db2/DB2BridgeDataController.h"

#include "forms/modules/ModuleAction.h"
#include "forms/modules/ScriptSource.h"

DB2BridgeDataController::DB2BridgeDataController(QObject* parent) : TableDataController(parent) {}

void DB2BridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

void DB2BridgeDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    // The object's name is the first key of the list's own row.
    const std::optional<ScriptSource::Selection> selected =
        ScriptSource::selection(*this, ScriptSource::KeysFrom::OwnRow);
    // The empty check must come before keys.first() below, which needs at least one key.
    if (!selected || selected->keys.isEmpty())
        return;
    const std::optional<QVariant> schema = ScriptSource::value(
        *this, QStringLiteral("SCREEN_DB2_SCREEN_DB2_SCHEMA"), QStringLiteral("SCHEMANAME"));
    // Without a schema no call is sent.
    if (!schema)
        return;
    ModuleAction::callForCell(
        QStringLiteral("Quorral.Bridge.DB2.Database, Quorral.Bridge.DB2"), QStringLiteral("Script"),
        {selected->keys.first(), *schema, selected->screen->bridgeEntity}, QStringLiteral("TEXT"),
        viewController(), this, [this](const QString& text) { ScriptSource::open(*this, text); });
}
