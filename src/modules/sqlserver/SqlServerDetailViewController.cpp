/*
 * Describes the SQL Server connection form in one static table, which the constructor passes to
 * SavedConnectionForm and createForm passes to formFor, so both work from the same fields.
 */
#include "modules/sqlserver/SqlServerDetailViewController.h"

#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionFormTable& sqlServerForm() {
    using Kind = SavedConnectionFormTable::Kind;
    // The keys name, server, user and password also appear in the checks of
    // SqlServerDataController, so renaming one has to cover both tables.
    static const SavedConnectionFormTable table{
        .controller = "SqlServerDetailViewController",
        .title = [] { return QStringLiteral("Sql Server"); },
        .identity = {{LocalizedStrings::Name, "name"}, {LocalizedStrings::DataSource, "server"}},
        .login = {{LocalizedStrings::WindowsAuthentication, "winauth", Kind::Switch},
                  {LocalizedStrings::User, "user"},
                  {LocalizedStrings::Password, "password", Kind::Secret}}};
    return table;
}

} // namespace

SqlServerDetailViewController::SqlServerDetailViewController(QObject* parent)
    : SavedConnectionForm(sqlServerForm(), parent) {}

FmRootElementPtr SqlServerDetailViewController::createForm() {
    return formFor(sqlServerForm());
}
