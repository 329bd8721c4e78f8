/*
 * Handles taps and the Script button for the PostgreSQL lists, collecting the script call's
 * arguments from the selection and from the schema and database lists above it.
 */
#include "modules/postgresql/PostgreSqlBridgeDataController.h"

#include "forms/modules/ModuleAction.h"
#include "forms/modules/ScriptSource.h"

PostgreSqlBridgeDataController::PostgreSqlBridgeDataController(QObject* parent)
    : TableDataController(parent) {}

// The empty override keeps the base class's tap handling from running.
void PostgreSqlBridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

void PostgreSqlBridgeDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    // Each lookup that yields nothing ends the method, so the server is never called with a
    // partial set of arguments.
    const std::optional<ScriptSource::Selection> selected = ScriptSource::selection(*this);
    if (!selected)
        return;
    const std::optional<QVariant> schema =
        ScriptSource::value(*this, QStringLiteral("SCREEN_POSTGRESQL_SCHEMA"), QStringLiteral("schema_name"));
    if (!schema)
        return;
    const std::optional<QVariant> database =
        ScriptSource::value(*this, QStringLiteral("SCREEN_POSTGRESQL_DATABASES"), QStringLiteral("datname"));
    if (!database)
        return;
    // The keys travel as one nested list: table orders in schema public of database shop gives
    // ["shop", ["orders"], "public", "TABLE"].
    ModuleAction::callForCell(QStringLiteral("Quorral.Bridge.PostgreSql.Database, Quorral.Bridge.PostgreSql"),
                              QStringLiteral("Script"),
                              {*database, QVariant(selected->keys), *schema, selected->screen->bridgeEntity},
                              QStringLiteral("text"), viewController(), this,
                              [this](const QString& text) { ScriptSource::open(*this, text); });
}
