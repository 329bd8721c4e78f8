/*
 * Describes the DB2 connection form in a table for SavedConnectionForm: which fields it has, how
 * they are edited and the port a new connection starts with.
 */
#include "modules/db2/DB2DetailViewController.h"

#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionFormTable& db2Form() {
    using Kind = SavedConnectionFormTable::Kind;
    static const SavedConnectionFormTable table{
        .controller = "DB2DetailViewController",
        .title = [] { return QStringLiteral("DB2 %1").arg(LocalizedStrings::Server()); },
        .identity = {{LocalizedStrings::Name, "name"},
                     {LocalizedStrings::Server, "server"},
                     {LocalizedStrings::Port, "port", Kind::Number},
                     {LocalizedStrings::Database, "database"}},
        .login = {{LocalizedStrings::User, "user"}, {LocalizedStrings::Password, "password", Kind::Secret}},
        .popupSize = {600, 500},
        .defaults = {{"port", 50000}}};
    return table;
}

} // namespace

DB2DetailViewController::DB2DetailViewController(QObject* parent) : SavedConnectionForm(db2Form(), parent) {}

// Uses the same table as the constructor, so a field changed there changes for both; being static,
// it needs no form instance.
FmRootElementPtr DB2DetailViewController::createForm() {
    return formFor(db2Form());
}
