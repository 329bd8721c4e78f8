/*
 * Holds one fixed row per database module and finds it by application or by controller class. The
 * controllers use a row to send a run, the screen definitions to name the controller and choose
 * the screens.
 */
#include "query/QueryModuleTable.h"

const QList<QueryModule>& QueryModuleTable::modules() {
    // Built on the first call and constant from then on, so the row pointers handed out below stay
    // valid while the program runs. ancestorScreen and column belong together: set both or leave
    // both null.
    static const QList<QueryModule> table{
        {"APP_MYSQL", "MySqlQueryDataController", "Quorral.Bridge.MySql.Script, Quorral.Bridge.MySql",
         "SCREEN_MYSQL_DATABASES", "SCHEMA_NAME"},
        {"APP_POSTGRESQL", "PostgreSqlQueryDataController",
         "Quorral.Bridge.PostgreSql.Script, Quorral.Bridge.PostgreSql", "SCREEN_POSTGRESQL_DATABASES",
         "datname"},
        {"APP_ORACLE", "OracleQueryDataController", "Quorral.Bridge.Oracle.Script, Quorral.Bridge.Oracle",
         "SCREEN_ORACLE_USERS", "USERNAME"},
        {"APP_DB2", "DB2QueryDataController", "Quorral.Bridge.DB2.Script, Quorral.Bridge.DB2",
         "SCREEN_DB2_SCREEN_DB2_SCHEMA", "SCHEMANAME"},
        {"APP_SQLSERVER", "SqlServerQueryDataController", "Quorral.Bridge.Sql.Script, Quorral.Bridge.Sql",
         "SCREEN_SQLSERVER_DATABASES", "Database"},
        {"APP_ACCESS", "AccessQueryDataController", "Quorral.Bridge.Access.Script, Quorral.Bridge.Access",
         nullptr, nullptr},
    };
    return table;
}

// The comparison is exact and case-sensitive: "APP_DB2" finds its row, "app_db2" gives null.
const QueryModule* QueryModuleTable::forApplication(const QString& application) {
    for (const QueryModule& module : modules()) {
        if (application == QLatin1String(module.application))
            return &module;
    }
    return nullptr;
}

const QueryModule* QueryModuleTable::forClass(const QString& className) {
    for (const QueryModule& module : modules()) {
        if (className == QLatin1String(module.className))
            return &module;
    }
    return nullptr;
}
