/*
 * Gives the shared query controller one class per database module, each passing its own name to
 * the base constructor. The static executeQuery runs an SQL Server command without a controller
 * object: it builds the parameters, skips a command already running for the same delegate, and
 * hands the rest to BridgeCaller.
 */
#include "query/ModuleQueryDataControllers.h"

#include "core/bridge/BridgeCaller.h"

MySqlQueryDataController::MySqlQueryDataController(QObject* parent)
    : QueryDataController("MySqlQueryDataController", parent) {}

PostgreSqlQueryDataController::PostgreSqlQueryDataController(QObject* parent)
    : QueryDataController("PostgreSqlQueryDataController", parent) {}

OracleQueryDataController::OracleQueryDataController(QObject* parent)
    : QueryDataController("OracleQueryDataController", parent) {}

DB2QueryDataController::DB2QueryDataController(QObject* parent)
    : QueryDataController("DB2QueryDataController", parent) {}

SqlServerQueryDataController::SqlServerQueryDataController(QObject* parent)
    : QueryDataController("SqlServerQueryDataController", parent) {}

AccessQueryDataController::AccessQueryDataController(QObject* parent)
    : QueryDataController("AccessQueryDataController", parent) {}

void SqlServerQueryDataController::executeQuery(const QString& database, const QString& query,
                                                QObject* delegate, BridgeResponseHandler responseHandler) {
    // The table needs a row under this exact name, since its type is read straight away.
    const QueryModule* module = QueryModuleTable::forClass(QStringLiteral("SqlServerQueryDataController"));
    QVariantList parameters{query, QStringLiteral("N"), database.isNull() ? QStringLiteral("") : database};
    // Pressed again while the same command is under way: it is not run twice.
    if (BridgeCaller::isRunning(delegate, QString::fromLatin1(module->type), QStringLiteral("Execute"),
                                parameters))
        return;
    // Type, method and parameters must match those given to isRunning, or a repeat goes unnoticed.
    // A skipped repeat never calls its own responseHandler.
    BridgeCaller::InvokeAppMatrix(QString::fromLatin1(module->type), QStringLiteral("Execute"),
                                  {{QStringLiteral("PageSize"), -1}}, parameters, delegate,
                                  std::move(responseHandler), QVariant());
}
