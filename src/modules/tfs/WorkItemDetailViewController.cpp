/*
 * Builds the form of a work item and takes its values back on saving. The rows are bound to
 * WorkItem's properties by name, and the opening list's data controller supplies the pick lists.
 * On Save the values are written into the same item, which is then handed to that list to be
 * checked and sent. Without an item or a list the form still builds, but Save does nothing.
 */
#include "modules/tfs/WorkItemDetailViewController.h"

#include "core/mapping/DictionaryRunTime.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/bridges/FormRows.h"
#include "forms/elements/FmLabelElement.h"
#include "forms/elements/FmMultilineElement.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "framework/data/BaseDataController.h"
#include "framework/registry/Invocation.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/WorkItem.h"
#include "shell/controllers/BaseViewController.h"

namespace {

FmElementPtr multiline(const QString& title, const QString& bind) {
    auto row = std::make_shared<FmMultilineElement>(title, QString());
    row->setBind(bind);
    return row;
}

// The key must be a property name of WorkItem: "AreaPath" gives the binding
// "selectedItem:AreaPath", while the title is only what the user reads.
FmElementPtr pickList(const char* title, const char* key, const QStringList& entries) {
    return FormRows::choice(QString::fromLatin1(title), QStringLiteral("selectedItem:") + QLatin1String(key),
                            entries);
}

} // namespace

WorkItemDetailViewController::WorkItemDetailViewController(QObject* parent)
    : QuickDetailViewController(parent) {}

FmRootElementPtr WorkItemDetailViewController::createForm() {
    return createFormForRow(QVariant(), nullptr);
}

FmRootElementPtr WorkItemDetailViewController::createFormForRow(const QVariant& row, QObject* opener) {
    const WorkItemPtr item = row.value<WorkItemPtr>();
    auto* list = qobject_cast<TFSBridgeDataController*>(opener);
    // An empty item to point at when none was given, so the fetchers can take a reference without
    // a null test. It must outlive the lambda below, which captures that reference.
    const WorkItem none;
    const WorkItem& shown = item ? *item : none;
    // Takes the fetcher as a member pointer so that the test for a missing list is made in one
    // place. Each call fetches anew.
    const auto entries = [list, &shown](QStringList (TFSBridgeDataController::*fetch)(const WorkItem&)) {
        return list ? (list->*fetch)(shown) : QStringList();
    };

    auto root = std::make_shared<FmRootElement>();
    root->setGrouped(true);
    root->setControllerName(QStringLiteral("WorkItemDetailViewController"));
    root->setTitle(!item ? QStringLiteral("WorkItem")
                         : (item->adding ? QStringLiteral("Add WorkItem") : QStringLiteral("Edit WorkItem")));

    auto fields = std::make_shared<FmSection>();
    // An existing item keeps its type: shown, not offered.
    if (!item || item->adding) {
        fields->addElement(pickList("Type", "Type", entries(&TFSBridgeDataController::getWorkItemTypes)));
    } else {
        auto type = std::make_shared<FmLabelElement>(QStringLiteral("Type"), QVariant());
        type->setBind(QStringLiteral("value:Type"));
        fields->addElement(type);
    }
    fields->addElement(multiline(QStringLiteral("Title"), QStringLiteral("textValue:Title")));
    fields->addElement(multiline(QStringLiteral("Detail"), QStringLiteral("textValue:Description")));
    fields->addElement(pickList("Area", "AreaPath", entries(&TFSBridgeDataController::getAreas)));
    fields->addElement(
        pickList("Iteration", "IterationPath", entries(&TFSBridgeDataController::getIterations)));
    fields->addElement(pickList("State", "State", entries(&TFSBridgeDataController::getStates)));
    fields->addElement(pickList("Reason", "Reason", entries(&TFSBridgeDataController::getReasons)));
    // Kept in a variable because it is inspected before the kind of row is chosen; asking twice
    // would fetch twice. An empty list still gives a pick list.
    const QStringList users = entries(&TFSBridgeDataController::getValidUsers);
    // "None" alone: the server knows no users, so any name may be typed.
    if (users == QStringList{LocalizedStrings::None()})
        fields->addElement(
            FormRows::entry(QStringLiteral("Assigned to"), QStringLiteral("textValue:AssignedTo")));
    else
        fields->addElement(pickList("Assigned to", "AssignedTo", users));
    root->addSection(fields);

    auto save = std::make_shared<FmSection>();
    save->addElement(FormRows::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
    root->addSection(save);
    return root;
}

void WorkItemDetailViewController::Save(QVariantMap values, QObject* sender) {
    const WorkItemPtr item = currentRow().value<WorkItemPtr>();
    BaseViewController* screen = caller();
    BaseDataController* list = screen ? screen->dataController.get() : nullptr;
    if (!item || !list)
        return;
    // Writes through the meta-object, so just the declared properties can change. The plain
    // members adding, collectionId and projectName keep what they were given at the opening.
    DictionaryRunTime::classFromDictionary(values, &WorkItem::staticMetaObject, PropertyTarget(item.get()));
    // Called by name because the list is known here only as a BaseDataController. The arguments
    // must stay in this order: item, then sender.
    Invocation::invoke(list, QStringLiteral("saveRow"),
                       {QVariant::fromValue(item), QVariant::fromValue(sender)});
}
