/*
 * Describes the form for one saved Oracle connection and leaves building and handling it to
 * SavedConnectionForm. The constructor and createForm read the same table, so the rows shown and
 * the rows handled cannot differ.
 */
#include "modules/oracle/OracleDetailViewController.h"

#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionFormTable& oracleForm() {
    using Kind = SavedConnectionFormTable::Kind;
    // The title is a function, so its localized word is looked up when the title is asked for.
    static const SavedConnectionFormTable table{
        .controller = "OracleDetailViewController",
        .title = [] { return QStringLiteral("Oracle %1").arg(LocalizedStrings::Server()); },
        .identity = {{LocalizedStrings::Name, "name"}, {LocalizedStrings::DataSource, "server"}},
        .login = {{LocalizedStrings::WindowsAuthentication, "winauth", Kind::Switch},
                  {LocalizedStrings::User, "user"},
                  {LocalizedStrings::Password, "password", Kind::Secret}},
        // The form has no port row: a data source names its own.
        .defaults = {{"port", 0}}};
    return table;
}

} // namespace

OracleDetailViewController::OracleDetailViewController(QObject* parent)
    : SavedConnectionForm(oracleForm(), parent) {}

FmRootElementPtr OracleDetailViewController::createForm() {
    return formFor(oracleForm());
}
