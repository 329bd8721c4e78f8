/*
 * Describes the list of saved MySQL servers as one static table and hands it to the shared list
 * class, which does the work.
 */
#include "modules/mysql/MySqlDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionTable& mySqlServers() {
    // The character set is stored under the key "database", which is why that key defaults to
    // "latin1" and fails with the text CharSetInvalid. Being static, the table outlives the
    // controllers built on it. The texts are passed as functions, not as finished strings.
    static const SavedConnectionTable table{
        .serverType = 1,
        .image = "mysql",
        .columns = {{LocalizedStrings::Name, "name"},
                    {LocalizedStrings::Server, "server"},
                    {LocalizedStrings::Port, "port", 40},
                    {LocalizedStrings::User, "user"}},
        .defaults = {{"port", 3306}, {"database", QStringLiteral("latin1")}},
        .checks = {{"name", LocalizedStrings::NameInvalid},
                   {"server", LocalizedStrings::ServerInvalid},
                   {"user", LocalizedStrings::UserInvalid},
                   {"password", LocalizedStrings::PasswordInvalid},
                   {"database", LocalizedStrings::CharSetInvalid},
                   {"port", LocalizedStrings::PortInvalid, true}},
        .duplicateText = LocalizedStrings::DuplicateServer,
        .logon = {&BridgeCaller::GetMySqlToken}};
    return table;
}

} // namespace

MySqlDataController::MySqlDataController(QObject* parent) : SavedConnectionList(mySqlServers(), parent) {}
