/*
 * Turns the selected row into a Script call on the bridge. The screen's first key field names the
 * object, the users screen names the owner, and the screen's entity gives the kind. A lookup that
 * finds nothing ends the action before the call is made.
 */
#include "modules/oracle/OracleBridgeDataController.h"

#include "forms/modules/ModuleAction.h"
#include "forms/modules/ScriptSource.h"
#include "framework/data/GridViewControllerProtocol.h"

OracleBridgeDataController::OracleBridgeDataController(QObject* parent) : TableDataController(parent) {}

void OracleBridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

void OracleBridgeDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    const BridgeScreenDataPtr screen = ScriptSource::screenOf(*this);
    // The order matters: the screen must exist before its key fields are read, and first() needs a
    // list that is not empty.
    if (!screen || screen->keyFields.isEmpty() || !isRowSelected())
        return;
    const std::optional<QVariant> name = ScriptSource::value(*this, screen->id, screen->keyFields.first());
    if (!name)
        return;
    const std::optional<QVariant> owner =
        ScriptSource::value(*this, QStringLiteral("SCREEN_ORACLE_USERS"), QStringLiteral("USERNAME"));
    if (!owner)
        return;
    QString entity = screen->bridgeEntity;
    // A foreign key is scripted as its own kind.
    if (screen->id == QLatin1String("SCREEN_ORACLE_TABLE_CONSTRAINT")) {
        const GridViewControllerProtocol* grid = mainGridViewController();
        const QVariant type = getColumnValueInScreen(screen->id, QStringLiteral("CONSTRAINT_TYPE"),
                                                     grid ? grid->parentLink() : nullptr);
        // R is Oracle's code for a referential constraint; a primary key, type P, keeps the
        // screen's own entity.
        if (type.toString() == QLatin1String("R"))
            entity = QStringLiteral("REF_CONSTRAINT");
    }
    ModuleAction::callForCell(QStringLiteral("Quorral.Bridge.Oracle.Database, Quorral.Bridge.Oracle"),
                              QStringLiteral("Script"), {*name, *owner, entity}, QStringLiteral("QUERY"),
                              viewController(), this,
                              [this](const QString& text) { ScriptSource::open(*this, text); });
}
