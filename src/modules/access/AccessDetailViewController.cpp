/*
 * Describes the Access connection form in one table, which both the constructor and createForm
 * use, and decides where a save leads. On a tablet the base class finishes the save. On a phone
 * the navigation stack is searched for the Access list, which is reloaded and returned to.
 */
#include "modules/access/AccessDetailViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/NavigationController.h"
#include "shell/controllers/BaseViewController.h"

namespace {

const SavedConnectionFormTable& accessForm() {
    using Kind = SavedConnectionFormTable::Kind;
    // The field "database" holds the database's own password, not its name or path, so it is
    // Secret and also listed under secrets.
    static const SavedConnectionFormTable table{
        .controller = "AccessDetailViewController",
        .title = [] { return QStringLiteral("Access %1").arg(LocalizedStrings::Database()); },
        .identity = {{LocalizedStrings::Name, "name"}, {LocalizedStrings::Database, "server"}},
        .login = {{LocalizedStrings::User, "user"},
                  {LocalizedStrings::Password, "password", Kind::Secret},
                  {[] {
                       return QStringLiteral("%1 %2").arg(LocalizedStrings::Database(),
                                                          LocalizedStrings::Password());
                   },
                   "database", Kind::Secret}},
        .popupSize = {600, 430},
        .secrets = {"password", "database"}};
    return table;
}

} // namespace

AccessDetailViewController::AccessDetailViewController(QObject* parent)
    : SavedConnectionForm(accessForm(), parent) {}

FmRootElementPtr AccessDetailViewController::createForm() {
    return formFor(accessForm());
}

void AccessDetailViewController::afterSave(bool refresh) {
    if (!DeviceHelper::isIPHONE()) {
        SavedConnectionForm::afterSave(refresh);
        return;
    }
    NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // The search goes by screen id, so it does not matter how many levels lie between; if no entry
    // matches, nothing is popped.
    for (ViewController* controller : navigation->viewControllers()) {
        auto* screen = qobject_cast<BaseViewController*>(controller);
        if (screen && screen->screen && screen->screen->id == QLatin1String("SCREEN_ACCESS_SERVER")) {
            // The list is told to reload before the pop, whatever the refresh argument says.
            screen->refreshView();
            navigation->popToViewController(screen, true);
            return;
        }
    }
}
