// Work items: the form's opening, its pick lists and the save.
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "forms/detail/QuickDetailViewController.h"
#include "forms/modules/ModuleAction.h"
#include "forms/modules/ModuleScreen.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSNames.h"
#include "modules/tfs/WorkItem.h"

#include <QMetaProperty>
#include <QPointer>

using namespace TFSNames;

namespace {

// Takes a work item from the list to its form and from the form to the server. showWorkItemScreen
// builds a WorkItem for a new entry or from the selected row and gives it to the grid to show; the
// pick-list getters supply the form's choices, and saveRow checks the item and sends it. The
// adding flag set at the opening steers the later steps: it decides what getStates and getReasons
// send and whether saveRow creates or updates. Lists that do not depend on the item's type or
// state go through keptPickList, the other two straight through pickList.
constexpr quint64 kAdd = 1;

bool isWorkItemList(const QString& id) {
    return id == QLatin1String("SCREEN_TFS_WORKITEM_ID") ||
           id == QLatin1String("SCREEN_TFS_EXECUTE_QUERY_ID") ||
           id == QLatin1String("SCREEN_TFS_BUILD_WORKITEM_ID") ||
           id == QLatin1String("SCREEN_TFS_CHANGESET_WORKITEM_ID");
}

// A field that is missing, empty or the "None" of a pick list.
bool unchosen(const QString& value) {
    // The comparison uses the same localized text that pickList puts first in its entries, so the
    // two must stay the same for an untouched choice to be recognised.
    return value.isEmpty() || value == LocalizedStrings::None();
}

} // namespace

void TFSBridgeDataController::addRow() {
    showWorkItemScreen();
}

void TFSBridgeDataController::editRow() {
    showWorkItemScreen();
}

void TFSBridgeDataController::showWorkItemScreen() {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid || !isWorkItemList(ModuleScreen::currentId(this)))
        return;
    auto item = std::make_shared<WorkItem>();
    item->collectionId = valueIn(Collection, "Id").toString();
    item->projectName = valueIn(Project, "Name").toString();
    // Add and edit share this method, so lastClickedButton alone tells them apart; it must be set
    // before addRow or editRow runs.
    item->adding = lastClickedButton == kAdd;
    if (item->adding) {
        Util::initObjectWithEmptyString(item.get());
        // These three are written after the blank fill so that it cannot overwrite them. For a
        // project named "Demo" a new item starts with Project, AreaPath and IterationPath all
        // "Demo".
        item->Project = item->projectName;
        item->AreaPath = item->projectName;
        item->IterationPath = item->projectName;
    } else {
        // The ten fields from the selected row's columns of the same names; a missing column stays unset.
        const QMetaObject* meta = item->metaObject();
        // Starting at propertyOffset skips the properties inherited from base classes, such as
        // objectName. The names must match the list's column names, since each one is used as the
        // column to read.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            const QVariant value = selectedValue(property.name());
            if (value.isValid() && !value.isNull())
                property.write(item.get(), value.toString());
        }
    }
    grid->ShowDetail(QVariant::fromValue(item));
}

// ---- pick lists ----

QStringList TFSBridgeDataController::pickList(const char* type, const char* method,
                                              const QVariantList& parameters) {
    // A value the edited row or the screens above lack goes as an empty text, never as null.
    QVariantList sent;
    for (const QVariant& parameter : parameters)
        sent.append(parameter.toString().isNull() ? QVariant(QString(QLatin1String(""))) : parameter);
    const std::optional<QVariantList> rows =
        ModuleAction::rowsNow(QString::fromLatin1(type), QString::fromLatin1(method), sent, viewController());
    // An empty list means the call failed. A call that succeeds with no rows still returns one
    // entry, "None", so callers can tell the two apart.
    if (!rows)
        return {};
    QStringList entries{LocalizedStrings::None()};
    for (const QVariant& row : *rows)
        entries.append(row.toString());
    return entries;
}

QStringList TFSBridgeDataController::keptPickList(const char* type, const char* method,
                                                  const QVariantList& parameters) {
    // The method name is the whole key; the parameters are not part of it. A list kept here must
    // therefore not vary with the item, or the first item's entries would be served to the next
    // one.
    const std::optional<QVariantList> kept =
        pickLists_.value(QString::fromLatin1(method), [&]() -> std::optional<QVariantList> {
            const QStringList entries = pickList(type, method, parameters);
            // A failed fetch is passed on as no value rather than as an empty list, so that the
            // failure is not kept as an answer.
            if (entries.isEmpty())
                return std::nullopt;
            return QVariantList(entries.cbegin(), entries.cend());
        });
    QStringList entries;
    // Without a kept value the result is an empty list, the same sign of failure that pickList
    // gives.
    if (kept)
        for (const QVariant& entry : *kept)
            entries.append(entry.toString());
    return entries;
}

QStringList TFSBridgeDataController::getWorkItemTypes(const WorkItem& item) {
    return keptPickList(WorkItemType, "GetWorkItemTypes", {item.collectionId, item.projectName});
}

QStringList TFSBridgeDataController::getValidUsers(const WorkItem& item) {
    // Users are asked for by collection alone, unlike the other kept lists, which also send the
    // project.
    return keptPickList(WorkItemType, "GetAssignedTo", {item.collectionId});
}

QStringList TFSBridgeDataController::getAreas(const WorkItem& item) {
    return keptPickList(ServerType, "GetAreas", {item.collectionId, item.projectName});
}

QStringList TFSBridgeDataController::getIterations(const WorkItem& item) {
    return keptPickList(ServerType, "GetIterations", {item.collectionId, item.projectName});
}

QStringList TFSBridgeDataController::getStates(const WorkItem& item) {
    // A new item asks with empty texts; an edited one with its own type and state.
    const bool editing = !item.adding;
    // States depend on the item, so this goes to pickList directly and not through the cache,
    // which would hand one item's states to another.
    return pickList(WorkItemType, "GetStates",
                    {item.collectionId, item.projectName, editing ? item.Type : QString(QLatin1String("")),
                     editing ? item.State : QString(QLatin1String(""))});
}

QStringList TFSBridgeDataController::getReasons(const WorkItem& item) {
    const bool editing = !item.adding;
    // The five arguments keep their places for a new item too: only collection and project are
    // filled, and the last three go as empty texts.
    return pickList(WorkItemType, "GetReasons",
                    {item.collectionId, item.projectName, editing ? item.Type : QString(QLatin1String("")),
                     editing ? item.State : QString(QLatin1String("")),
                     editing ? item.Reason : QString(QLatin1String(""))});
}

// ---- save ----

void TFSBridgeDataController::saveRow(const QVariant& record, QObject* sender) {
    // A record that holds something other than a work item, or a null one, gives a null pointer
    // and is dropped without a message.
    const WorkItemPtr item = record.value<WorkItemPtr>();
    if (!item)
        return;
    // The checks do not stop at the first failure, so the user sees them together: a Type of
    // "None" with an empty Title gives two messages. Title and Description are tested for
    // emptiness only, because "None" is a legitimate text there.
    QStringList errors;
    if (unchosen(item->Type))
        errors.append(LocalizedStrings::WorkItemTypeInvalid());
    if (item->Title.isEmpty())
        errors.append(LocalizedStrings::TitleInvalid());
    if (item->Description.isEmpty())
        errors.append(LocalizedStrings::DescriptionInvalid());
    if (unchosen(item->AssignedTo))
        errors.append(LocalizedStrings::AssignedToInvalid());
    if (unchosen(item->State))
        errors.append(LocalizedStrings::StateIsInvalid());
    if (unchosen(item->Reason))
        errors.append(LocalizedStrings::ReasonIsInvalid());
    if (!errors.isEmpty()) {
        MessageHelper::ShowMultipleMessage(errors, false);
        return;
    }
    // Only the collection id is sent beside the item, so it is the one value put through complete,
    // which shows the failure itself.
    const std::optional<QVariantList> parameters = complete({item->collectionId});
    if (!parameters)
        return;
    // The form may be closed before the reply, and sender may be of another class; in both cases
    // the pointer is null, the message still appears and afterSave is skipped.
    const QPointer<QuickDetailViewController> form(qobject_cast<QuickDetailViewController*>(sender));
    ModuleAction::callForReply(
        QString::fromLatin1(WorkItemType),
        item->adding ? QStringLiteral("CreateWorkItem") : QStringLiteral("UpdateWorkItem"),
        {parameters->first(), item->toDictionary()}, sender, this, [form](const SingleResponse& reply) {
            MessageHelper::ShowMessage(reply.Rows.isEmpty() ? LocalizedStrings::OperationSuccessful()
                                                            : reply.Rows.first().toString(),
                                       false);
            if (form)
                form->afterSave();
        });
}
