/*
 * Passes a text between screens through the opening list's extraData, written before the
 * transition starts so that the opened screen can read it through its parent link.
 */
#include "forms/modules/ScriptHandOff.h"

#include "framework/data/BaseDataController.h"
#include "framework/data/GridViewControllerProtocol.h"

void ScriptHandOff::open(BaseDataController* list, const QString& text) {
    GridViewControllerProtocol* grid = list ? list->gridViewController() : nullptr;
    if (!grid)
        return;
    list->extraData = text;
    grid->performSegueWithIdentifier(QString::fromLatin1(Segue), list->viewController());
}

QString ScriptHandOff::textFrom(const ParentPtr& link) {
    const BaseDataController* opener = link ? link->dataController.data() : nullptr;
    // The type is tested because toString would also turn a number left in extraData into text.
    if (!opener || opener->extraData.typeId() != QMetaType::QString)
        return QString();
    return opener->extraData.toString();
}
