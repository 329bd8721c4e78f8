/*
 * Gathers what a script request needs from a list: its bridge screen and the values of that
 * screen's key columns, then hands the finished text to the query studio. A key column without a
 * value shows a message and makes the whole result nullopt, so callers never get a partial key
 * list. A missing screen or selection gives nullopt without a message from here.
 */
#include "forms/modules/ScriptSource.h"

#include "core/messages/MessageHelper.h"
#include "forms/modules/ModuleAction.h"
#include "forms/modules/ScriptHandOff.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/TableDataController.h"

namespace {

QString verbOf(ScriptSource::Use use) {
    switch (use) {
    case ScriptSource::Use::Delete:
        return QStringLiteral("delete");
    case ScriptSource::Use::Size:
        return QStringLiteral("size");
    case ScriptSource::Use::Help:
        return QStringLiteral("describe");
    case ScriptSource::Use::Start:
        return QStringLiteral("start");
    case ScriptSource::Use::Stop:
        return QStringLiteral("stop");
    case ScriptSource::Use::Script:
        break;
    }
    // Script leaves the switch by break and gets its verb here, as would a value outside the enum.
    return QStringLiteral("script");
}

} // namespace

// The cast gives null for a screen that is not a BridgeScreenData, so callers treat it like no
// screen at all.
BridgeScreenDataPtr ScriptSource::screenOf(const TableDataController& list) {
    const GridViewControllerProtocol* grid = list.mainGridViewController();
    return grid ? std::dynamic_pointer_cast<BridgeScreenData>(grid->screen()) : nullptr;
}

// A number 0 passes, since its text is "0". For a column "name" and Use::Delete, a missing value
// shows: No value of "name" to delete.
std::optional<QVariant> ScriptSource::value(const TableDataController& list, const QString& screenId,
                                            const QString& column, Use use) {
    const GridViewControllerProtocol* grid = list.mainGridViewController();
    const QVariant found = list.getColumnValueInScreen(screenId, column, grid ? grid->parentLink() : nullptr);
    // An empty name would make the server script something else, or nothing.
    if (!found.isValid() || found.isNull() || found.toString().isEmpty()) {
        const QString verb = verbOf(use);
        MessageHelper::ShowMessage(QStringLiteral("No value of \"%1\" to %2.").arg(column, verb), true);
        return std::nullopt;
    }
    return found;
}

std::optional<QVariant> ScriptSource::keyValue(const TableDataController& list, const QString& column) {
    const BridgeScreenDataPtr screen = screenOf(list);
    if (!screen)
        return std::nullopt;
    // The parameters can name another screen for a column. If "db" maps to "DATABASES", the value
    // is looked up in the screen DATABASES; without an entry the current screen's id is used.
    const QVariant ancestor = screen->bridgeParameters.objectForKey(column);
    return value(list, ancestor.isValid() ? ancestor.toString() : screen->id, column);
}

std::optional<QVariantList> ScriptSource::keyValues(const TableDataController& list) {
    const BridgeScreenDataPtr screen = screenOf(list);
    if (!screen)
        return std::nullopt;
    QVariantList values;
    // Values keep the order of keyFields, so position i belongs to key column i. The first missing
    // one stops the loop, so the user sees one message and not one per column.
    for (const QString& column : screen->keyFields) {
        const std::optional<QVariant> found = keyValue(list, column);
        if (!found)
            return std::nullopt;
        values.append(*found);
    }
    return values;
}

// Both modes need a selected row. Parameters lets each key come from the screen its parameter
// names, while the other mode reads all keys from the current screen.
std::optional<ScriptSource::Selection> ScriptSource::selection(TableDataController& list, KeysFrom from) {
    const BridgeScreenDataPtr screen = screenOf(list);
    if (!screen || !list.isRowSelected())
        return std::nullopt;
    if (from == KeysFrom::Parameters) {
        std::optional<QVariantList> keys = keyValues(list);
        if (!keys)
            return std::nullopt;
        return Selection{screen, *keys};
    }
    Selection selected{screen, {}};
    for (const QString& column : screen->keyFields) {
        const std::optional<QVariant> found = value(list, screen->id, column);
        if (!found)
            return std::nullopt;
        selected.keys.append(*found);
    }
    return selected;
}

void ScriptSource::open(TableDataController& list, const QString& text) {
    // An empty text is reported instead of opening a studio with nothing in it.
    if (text.isEmpty()) {
        ModuleAction::reportMissingResult();
        return;
    }
    ScriptHandOff::open(&list, text);
}
