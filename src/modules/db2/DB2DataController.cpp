/*
 * Supplies SavedConnectionList with a table describing saved DB2 connections: the columns shown,
 * the defaults, the checks and the log-on call.
 */
#include "modules/db2/DB2DataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionTable& db2Databases() {
    // The table is built on first use and stays valid until the program ends, so all controllers
    // share it. Labels and messages are given as functions, not texts, so their wording is not
    // fixed when the table is built. Field names such as "port" are plain text and must match the
    // ones in the DB2 form; the port default 50000 stands there too, so change both together.
    static const SavedConnectionTable table{.serverType = 5,
                                            .image = "db2",
                                            .columns = {{LocalizedStrings::Name, "name"},
                                                        {LocalizedStrings::Server, "server"},
                                                        {LocalizedStrings::Port, "port", 60},
                                                        {LocalizedStrings::Database, "database"},
                                                        {LocalizedStrings::User, "user"}},
                                            .defaults = {{"port", 50000}},
                                            .checks = {{"name", LocalizedStrings::NameInvalid},
                                                       {"server", LocalizedStrings::ServerInvalid},
                                                       {"user", LocalizedStrings::UserInvalid},
                                                       {"password", LocalizedStrings::PasswordInvalid},
                                                       {"database", LocalizedStrings::DatabaseInvalid},
                                                       {"port", LocalizedStrings::PortInvalid, true}},
                                            .duplicateText = LocalizedStrings::DuplicateEntry,
                                            .logon = {&BridgeCaller::GetDB2Token}};
    return table;
}

} // namespace

DB2DataController::DB2DataController(QObject* parent) : SavedConnectionList(db2Databases(), parent) {}
