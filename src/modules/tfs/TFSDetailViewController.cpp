/*
 * Supplies the table behind the form for a saved TFS connection. The constructor and the static
 * createForm pass the same table, so the controller and the form it shows agree on fields and
 * bindings.
 */
#include "modules/tfs/TFSDetailViewController.h"

#include "core/strings/LocalizedStrings.h"

namespace {

// Goes into the table as a function pointer, so the title is composed when asked for.
QString formTitle() {
    return LocalizedStrings::getMessageWithFormat(QStringLiteral("TFS %@"), LocalizedStrings::Server());
}

const SavedConnectionFormTable& connectionForm() {
    using Kind = SavedConnectionFormTable::Kind;
    static const SavedConnectionFormTable table{
        .controller = "TFSDetailViewController",
        .title = &formTitle,
        .identity = {{LocalizedStrings::Name, "name"}, {LocalizedStrings::TFSUrl, "server"}},
        .login = {{LocalizedStrings::User, "user"}, {LocalizedStrings::Password, "password", Kind::Secret}},
        .popupSize = QSizeF(600, 400)};
    return table;
}

} // namespace

TFSDetailViewController::TFSDetailViewController(QObject* parent)
    : SavedConnectionForm(connectionForm(), parent) {}

FmRootElementPtr TFSDetailViewController::createForm() {
    return formFor(connectionForm());
}
