/*
 * Describes the form for a saved MySQL server once and uses that table both for the constructor
 * and for createForm(), so the two cannot drift apart.
 */
#include "modules/mysql/MySqlDetailViewController.h"

#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionFormTable& mySqlForm() {
    using Kind = SavedConnectionFormTable::Kind;
    // The "Charset" field edits the key "database". Port 3306 and "latin1" are also the defaults
    // in mySqlServers(), so a change to either belongs in both tables.
    static const SavedConnectionFormTable table{
        .controller = "MySqlDetailViewController",
        .title = [] { return QStringLiteral("MySql %1").arg(LocalizedStrings::Server()); },
        .identity = {{LocalizedStrings::Name, "name"},
                     {LocalizedStrings::Server, "server"},
                     {LocalizedStrings::Port, "port", Kind::Number},
                     {[] { return QStringLiteral("Charset"); }, "database"}},
        .login = {{LocalizedStrings::User, "user"}, {LocalizedStrings::Password, "password", Kind::Secret}},
        .popupSize = {600, 480},
        .defaults = {{"port", 3306}, {"database", QStringLiteral("latin1")}}};
    return table;
}

} // namespace

MySqlDetailViewController::MySqlDetailViewController(QObject* parent)
    : SavedConnectionForm(mySqlForm(), parent) {}

FmRootElementPtr MySqlDetailViewController::createForm() {
    return formFor(mySqlForm());
}
