/*
 * Holds the steps that grid row forms have in common: making an empty root, listing the column
 * choices and saving. Both the choices and the save start from the editor screen that opened the
 * form, but the choices come from the screen one link further up, while the save goes to the
 * editor's own data controller.
 */
#include "forms/detail/GridRowEditor.h"

#include "core/mapping/DictionaryRunTime.h"
#include "core/mapping/KeyValueCoding.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/detail/QuickDetailViewController.h"
#include "forms/model/FmRootElement.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"

#include <QDebug>

FmRootElementPtr GridRowEditor::emptyForm(const QString& title, const QString& controllerName) {
    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setTitle(title);
    root->setControllerName(controllerName);
    return root;
}

QVariantList GridRowEditor::columnItems(const BaseViewController* editor) {
    QVariantList items{LocalizedStrings::None()};
    const ParentPtr link = editor ? editor->parentLink : nullptr;
    const BaseDataController* grid = link ? link->dataController.data() : nullptr;
    if (!grid || !grid->table)
        return items;
    // A table with the headers Id and Name gives None, Id, Name.
    for (const ResponseColumn& column : std::as_const(grid->table->Columns))
        items.append(column.Header);
    return items;
}

bool GridRowEditor::saveThroughCaller(QuickDetailViewController& form, const QVariantMap& values) {
    const QVariant row = form.currentRow();
    // The values are copied before the controller is asked, so that it judges the row with its new
    // content.
    const PropertyTarget record = KeyValueCoding::targetOf(row);
    if (record.isValid())
        DictionaryRunTime::classFromDictionary(values, record.metaObject(), record);
    else
        qWarning().noquote() << form.metaObject()->className() << "has no row to copy the values into";
    BaseViewController* editor = form.caller();
    BaseDataController* data = editor ? editor->dataController.get() : nullptr;
    if (!data) {
        qWarning().noquote() << form.metaObject()->className() << "has no data controller to save through";
        return false;
    }
    // An empty result converts to false, so an operation that returns nothing counts as a refusal.
    return Invocation::invoke(data, QStringLiteral("saveRow"), {row}).toBool();
}
