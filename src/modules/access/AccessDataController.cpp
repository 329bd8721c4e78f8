/*
 * Describes the saved Access connections in one table for the shared list class and adds a way to
 * create them from a file. addRow clears the token and opens the browser with this object as
 * receiver; fileBrowseCompleted then turns the chosen file into a prefilled record and shows it.
 * The file's path is kept in the field "server", which the table labels Database.
 */
#include "modules/access/AccessDataController.h"

#include "core/bridge/BridgeCaller.h"
#include "core/strings/LocalizedStrings.h"
#include "shell/controllers/BaseViewController.h"

namespace {

const SavedConnectionTable& accessDatabases() {
    // No password check: a database file may have none.
    static const SavedConnectionTable table{.serverType = 9,
                                            .image = "access",
                                            .columns = {{LocalizedStrings::Name, "name"},
                                                        {LocalizedStrings::Database, "server"},
                                                        {LocalizedStrings::User, "user"}},
                                            .checks = {{"name", LocalizedStrings::NameInvalid},
                                                       {"server", LocalizedStrings::DatabaseInvalid},
                                                       {"user", LocalizedStrings::UserInvalid}},
                                            .duplicateText = LocalizedStrings::DuplicateEntry,
                                            .logon = {&BridgeCaller::GetAccessToken},
                                            .clearsAppToken = true};
    return table;
}

} // namespace

AccessDataController::AccessDataController(QObject* parent)
    : SavedConnectionList(accessDatabases(), parent) {}

void AccessDataController::addRow() {
    BridgeCaller::setAppToken(QString());
    // Without a BaseViewController no browser opens, though the token has already been cleared.
    if (auto* screen = qobject_cast<BaseViewController*>(viewController()))
        screen->showFileBrowser(false, QStringLiteral("*.*"), QStringLiteral("Access"), QStringLiteral(""),
                                LocalizedStrings::Open(), this);
}

void AccessDataController::fileBrowseCompleted(const FileInfoPtr& file, QObject* sender) {
    Q_UNUSED(sender);
    // No file means no record: nothing is created or shown.
    if (!file)
        return;
    const ServerPtr record = newRecord();
    // The table checks the user, so a new record starts with one filled in.
    record->setUser(QStringLiteral("Admin"));
    record->setServer(file->fullName);
    record->setName(file->name);
    showRecord(record);
}
