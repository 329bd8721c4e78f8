/*
 * Supplies the table that SavedConnectionList works from for Windows machines: the columns of the
 * list, the field checks with their messages, and the bridge call that logs on. The constructor
 * only passes this table to the base class, so a change to the list's columns or checks is made in
 * the table.
 */
#include "modules/windows/WindowsDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"

namespace {

// Built on the first call and kept until the program ends, so the reference given to the base
// class stays valid.
const SavedConnectionTable& machines() {
    // The texts are stored as functions and not called here. The password has a check but no
    // column.
    static const SavedConnectionTable table{.serverType = 6,
                                            .image = "windows",
                                            .columns = {{LocalizedStrings::Name, "name"},
                                                        {LocalizedStrings::Machine, "server"},
                                                        {LocalizedStrings::User, "user"},
                                                        {LocalizedStrings::Domain, "domain"}},
                                            .checks = {{"name", LocalizedStrings::NameInvalid},
                                                       {"server", LocalizedStrings::MachineInvalid},
                                                       {"user", LocalizedStrings::UserInvalid},
                                                       {"password", LocalizedStrings::PasswordInvalid},
                                                       {"domain", LocalizedStrings::DomainInvalid}},
                                            .duplicateText = LocalizedStrings::DuplicateEntry,
                                            .logon = {&BridgeCaller::GetWindowsToken}};
    return table;
}

} // namespace

WindowsDataController::WindowsDataController(QObject* parent) : SavedConnectionList(machines(), parent) {}
