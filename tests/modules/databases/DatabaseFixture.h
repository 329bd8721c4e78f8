/*
 * Registers the six database modules through the hook a module fixture overrides, so a test class
 * deriving from this fixture can look up screens and controllers from each of them without
 * registering anything itself.
 */
#pragma once

#include "modules/access/AccessModule.h"
#include "modules/db2/DB2Module.h"
#include "modules/mysql/MySqlModule.h"
#include "modules/oracle/OracleModule.h"
#include "modules/postgresql/PostgreSqlModule.h"
#include "modules/sqlserver/SqlServerModule.h"
#include "support/ModuleFixture.h"

// The six database modules as composed at start-up.
inline void registerDatabaseModules() {
    registerSqlServerModule();
    registerMySqlModule();
    registerOracleModule();
    registerPostgreSqlModule();
    registerDB2Module();
    registerAccessModule();
}

class DatabaseFixture : public ModuleFixture {
protected:
    void registerModule() override { registerDatabaseModules(); }
};
