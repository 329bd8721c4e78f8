/*
 * Replaces the list's tap handling with nothing and answers the Script button with one bridge
 * call, whose text reply is passed to ScriptSource::open.
 */
#include "modules/access/AccessBridgeDataController.h"

#include "forms/modules/ModuleAction.h"
#include "forms/modules/ScriptSource.h"

AccessBridgeDataController::AccessBridgeDataController(QObject* parent) : TableDataController(parent) {}

void AccessBridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

void AccessBridgeDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    const std::optional<ScriptSource::Selection> selected = ScriptSource::selection(*this);
    if (!selected)
        return;
    // Wrapping the keys in a QVariant keeps them together as one argument: keys K1 and K2 with
    // entity INDEX go out as [[K1, K2], INDEX], not as three values.
    ModuleAction::callForText(QStringLiteral("Quorral.Bridge.Access.Database, Quorral.Bridge.Access"),
                              QStringLiteral("Script"),
                              {QVariant(selected->keys), selected->screen->bridgeEntity}, viewController(),
                              this, [this](const QString& text) { ScriptSource::open(*this, text); });
}
