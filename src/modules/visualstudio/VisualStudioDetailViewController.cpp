/*
 * Describes the edit form of a saved Visual Studio PC as a table of fields and hands it to the
 * shared connection form, which both the constructor and the static createForm() build on.
 */
#include "modules/visualstudio/VisualStudioDetailViewController.h"

#include "core/strings/LocalizedStrings.h"

namespace {

const SavedConnectionFormTable& machineForm() {
    using Kind = SavedConnectionFormTable::Kind;
    // The keys match those of the saved list's table, and the default port 12300 is repeated
    // there; change both together.
    static const SavedConnectionFormTable table{
        .controller = "VisualStudioDetailViewController",
        .title = [] { return QStringLiteral("Visual Studio %1").arg(LocalizedStrings::Server()); },
        .identity = {{LocalizedStrings::Name, "name"},
                     {LocalizedStrings::Server, "server"},
                     {LocalizedStrings::Port, "port", Kind::Number},
                     {LocalizedStrings::SSL, "ssl", Kind::Switch}},
        .login = {{LocalizedStrings::User, "user"}, {LocalizedStrings::Password, "password", Kind::Secret}},
        .popupSize = {600, 500},
        .defaults = {{"port", 12300}}};
    return table;
}

} // namespace

VisualStudioDetailViewController::VisualStudioDetailViewController(QObject* parent)
    : SavedConnectionForm(machineForm(), parent) {}

FmRootElementPtr VisualStudioDetailViewController::createForm() {
    return formFor(machineForm());
}
