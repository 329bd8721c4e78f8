/*
 * Describes saved Oracle connections to the shared SavedConnectionList, which does the work from
 * this table alone. The class adds no behaviour of its own; its constructor only passes the table
 * on.
 */
#include "modules/oracle/OracleDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"

namespace {

// The keys tie the parts together: "server" is the column titled Data Source and also the field
// whose check reports DataSourceInvalid, so a renamed key must change in both. The static table
// outlives each controller built on it.
const SavedConnectionTable& oracleSources() {
    // Windows Authentication does not relax the user and password checks: the bridge takes both.
    static const SavedConnectionTable table{.serverType = 3,
                                            .image = "oracle",
                                            .columns = {{LocalizedStrings::Name, "name"},
                                                        {LocalizedStrings::DataSource, "server"},
                                                        {LocalizedStrings::User, "user"}},
                                            .defaults = {{"port", 0}},
                                            .checks = {{"name", LocalizedStrings::NameInvalid},
                                                       {"server", LocalizedStrings::DataSourceInvalid},
                                                       {"user", LocalizedStrings::UserInvalid},
                                                       {"password", LocalizedStrings::PasswordInvalid}},
                                            .duplicateText = LocalizedStrings::DuplicateServer,
                                            .logon = {&BridgeCaller::GetOracleToken}};
    return table;
}

} // namespace

OracleDataController::OracleDataController(QObject* parent) : SavedConnectionList(oracleSources(), parent) {}
