/*
 * Gives the shared saved-connection list its SQL Server settings in one table: the columns to
 * list, the fields to check with the message for each, the text for a duplicate, and the bridge
 * call that logs on. The controller has no logic of its own; its constructor hands the table to
 * SavedConnectionList.
 */
#include "modules/sqlserver/SqlServerDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"

namespace {

// Built on the first call and kept until the program ends, so the reference passed to the base
// class stays valid for each controller created.
const SavedConnectionTable& sqlServerSources() {
    // Windows Authentication does not relax the user and password checks: the bridge takes both.
    static const SavedConnectionTable table{.serverType = 2,
                                            .image = "sqlserver",
                                            .columns = {{LocalizedStrings::Name, "name"},
                                                        {LocalizedStrings::DataSource, "server"},
                                                        {LocalizedStrings::User, "user"}},
                                            .checks = {{"name", LocalizedStrings::NameInvalid},
                                                       {"server", LocalizedStrings::DataSourceInvalid},
                                                       {"user", LocalizedStrings::UserInvalid},
                                                       {"password", LocalizedStrings::PasswordInvalid}},
                                            .duplicateText = LocalizedStrings::DuplicateServer,
                                            .logon = {&BridgeCaller::GetSqlServerToken}};
    return table;
}

} // namespace

SqlServerDataController::SqlServerDataController(QObject* parent)
    : SavedConnectionList(sqlServerSources(), parent) {}
