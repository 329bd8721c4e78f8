/*
 * Describes the PostgreSQL connection form as one table of rows and defaults, from which both the
 * constructor and createForm work.
 */
#include "modules/postgresql/PostgreSqlDetailViewController.h"

#include "core/strings/LocalizedStrings.h"

namespace {

// The standard connection form's rows.
const SavedConnectionFormTable& postgreSqlForm() {
    using Kind = SavedConnectionFormTable::Kind;
    // The title is a function, so its localized word is looked up when the title is asked for and
    // not when this table is first built.
    static const SavedConnectionFormTable table{
        .controller = "PostgreSqlDetailViewController",
        .title = [] { return QStringLiteral("PostgreSql %1").arg(LocalizedStrings::Server()); },
        .identity = {{LocalizedStrings::Name, "name"},
                     {LocalizedStrings::Server, "server"},
                     {LocalizedStrings::Port, "port", Kind::Number}},
        .login = {{LocalizedStrings::User, "user"}, {LocalizedStrings::Password, "password", Kind::Secret}},
        .defaults = {{"port", 5432}}};
    return table;
}

} // namespace

PostgreSqlDetailViewController::PostgreSqlDetailViewController(QObject* parent)
    : SavedConnectionForm(postgreSqlForm(), parent) {}

// Static, so the form can be built without a controller instance.
FmRootElementPtr PostgreSqlDetailViewController::createForm() {
    return formFor(postgreSqlForm());
}
