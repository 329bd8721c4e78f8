/*
 * Describes the add and edit form of a saved Windows machine as one table, which the constructor
 * and createForm both pass to shared code, so a field is added or moved in a single place.
 */
#include "modules/windows/WindowsDetailViewController.h"

#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionFormTable& machineForm() {
    using Kind = SavedConnectionFormTable::Kind;
    static const SavedConnectionFormTable table{
        .controller = "WindowsDetailViewController",
        .title = LocalizedStrings::Machine,
        .identity = {{LocalizedStrings::Name, "name"}, {LocalizedStrings::Machine, "server"}},
        .login = {{LocalizedStrings::User, "user"},
                  {LocalizedStrings::Password, "password", Kind::Secret},
                  {LocalizedStrings::Domain, "domain"}},
        // The machine as it stood before this save: a new machine has none yet.
        .prepare = [](Server& record) {
            // A record with server PC1 and no domain gets the domain PC1; one whose domain is CORP
            // keeps it.
            if (record.domain().isEmpty())
                record.setDomain(record.server());
        }};
    return table;
}

} // namespace

WindowsDetailViewController::WindowsDetailViewController(QObject* parent)
    : SavedConnectionForm(machineForm(), parent) {}

FmRootElementPtr WindowsDetailViewController::createForm() {
    return formFor(machineForm());
}
