/*
 * Gives the MySQL lists their behaviour on a tap and on the Script button. Script collects the
 * selected object's key and schema, asks the server for its statement and, once the reply arrives,
 * opens the query studio with the text. The reply comes through a callback, so the controller may
 * be gone by then.
 */
#include "modules/mysql/MySqlBridgeDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "forms/modules/ModuleAction.h"
#include "forms/modules/ScriptHandOff.h"
#include "forms/modules/ScriptSource.h"

#include <QPointer>

namespace {

const QString MyDatabasesScreen = QStringLiteral("SCREEN_MYSQL_DATABASES");

} // namespace

MySqlBridgeDataController::MySqlBridgeDataController(QObject* parent) : TableDataController(parent) {}

// The empty body replaces the base class's handling of a tap.
void MySqlBridgeDataController::tapOnItem(qint64 index) {
    Q_UNUSED(index);
}

void MySqlBridgeDataController::scriptTouched(QObject* button) {
    Q_UNUSED(button);
    const BridgeScreenDataPtr screen = ScriptSource::screenOf(*this);
    // Without a screen, a selected row or a key field there is no object to name, so the button
    // does nothing.
    if (!screen || !isRowSelected() || screen->keyFields.isEmpty())
        return;
    const std::optional<QVariant> key = ScriptSource::value(*this, screen->id, screen->keyFields.first());
    if (!key)
        return;
    // The schema comes from the databases list further up, since an object's name is unique only
    // within its schema.
    const std::optional<QVariant> schema =
        ScriptSource::value(*this, MyDatabasesScreen, QStringLiteral("SCHEMA_NAME"));
    if (!schema)
        return;
    const QString column = QStringLiteral("CREATE %1").arg(screen->bridgeEntity);
    QVariantList parameters{*key, *schema, screen->bridgeEntity};
    // Becomes null when the controller is destroyed, which the callback tests before it goes on.
    const QPointer<MySqlBridgeDataController> self(this);
    BridgeCaller::InvokeAppMatrix(
        QStringLiteral("Quorral.Bridge.MySql.Database, Quorral.Bridge.MySql"), QStringLiteral("Script"),
        {{QStringLiteral("PageSize"), -1}}, parameters, viewController(),
        [self, column](const BridgeResponsePtr& response) {
            // A failed reply ends here without a message of its own; a successful one without a
            // first row is reported below.
            const MatrixResponsePtr& reply = response->matrixResponse;
            if (!reply || !reply->Success || !self)
                return;
            const ResponseTablePtr table = reply->Tables.isEmpty() ? nullptr : reply->Tables.first();
            if (!table || table->Rows.isEmpty() || !table->Rows.first()) {
                ModuleAction::reportMissingResult();
                return;
            }
            // A reply without the statement's column still opens the studio, on an empty tab.
            const QVariant text = table->Rows.first()->GetColumnValue(column, table->Columns);
            ScriptHandOff::open(self, text.isValid() && !text.isNull() ? text.toString() : QString(""));
        },
        QVariant(0));
}
