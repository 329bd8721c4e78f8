/*
 * Supplies the saved PostgreSQL servers list with its table of settings, from the shown columns to
 * the logon call; the behaviour itself is inherited from SavedConnectionList.
 */
#include "modules/postgresql/PostegreSqlDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionTable& postgreSqlServers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for every controller. Field names such as "port" recur in the columns, defaults and
    // checks and must be spelled alike. The connection form in PostgreSqlDetailViewController.cpp
    // repeats these names and the default 5432, so change both together.
    static const SavedConnectionTable table{.serverType = 4,
                                            .image = "postgresql",
                                            .columns = {{LocalizedStrings::Name, "name"},
                                                        {LocalizedStrings::Server, "server"},
                                                        {LocalizedStrings::Port, "port", 60},
                                                        {LocalizedStrings::User, "user"}},
                                            .defaults = {{"port", 5432}},
                                            .checks = {{"name", LocalizedStrings::NameInvalid},
                                                       {"server", LocalizedStrings::ServerInvalid},
                                                       {"user", LocalizedStrings::UserInvalid},
                                                       {"password", LocalizedStrings::PasswordInvalid},
                                                       {"port", LocalizedStrings::PortInvalid, true}},
                                            .duplicateText = LocalizedStrings::DuplicateServer,
                                            .logon = {&BridgeCaller::GetPostgreSqlToken}};
    return table;
}

} // namespace

PostegreSqlDataController::PostegreSqlDataController(QObject* parent)
    : SavedConnectionList(postgreSqlServers(), parent) {}
