/*
 * Describes the saved TFS connections as data: the columns to show, the fields to check with their
 * error texts, and the bridge call that fetches a token at logon. The constructor hands this table
 * to SavedConnectionList, whose code does the listing, checking and logging on.
 */
#include "modules/tfs/TFSDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"

namespace {

// Built on the first call and kept until the program ends, so all controllers share one table and
// the returned reference stays valid.
const SavedConnectionTable& connections() {
    // Two connections may share a name: no duplicate check.
    static const SavedConnectionTable table{.serverType = 7,
                                            .image = "tfs",
                                            .columns = {{LocalizedStrings::Name, "name", 100},
                                                        {LocalizedStrings::TFSUrl, "server", 200},
                                                        {LocalizedStrings::User, "user", 100}},
                                            .checks = {{"name", LocalizedStrings::NameInvalid},
                                                       {"server", LocalizedStrings::TFSUrlIsInvalid},
                                                       {"user", LocalizedStrings::UserInvalid},
                                                       {"password", LocalizedStrings::PasswordInvalid}},
                                            .logon = {&BridgeCaller::GetTFSToken}};
    return table;
}

} // namespace

TFSDataController::TFSDataController(QObject* parent) : SavedConnectionList(connections(), parent) {}
