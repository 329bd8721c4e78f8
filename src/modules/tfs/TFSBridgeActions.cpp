// Toolbar actions of the TFS lists: queue and stop builds, delete workspaces and mappings, undo and unlock
// pending changes, and the history and note jumps.
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "forms/modules/ChildScreenSwap.h"
#include "forms/modules/ModuleAction.h"
#include "forms/modules/ModuleScreen.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "modules/tfs/TFSBridgeDataController.h"
#include "modules/tfs/TFSNames.h"
#include "platform/AlertView.h"

#include <QPointer>

using namespace TFSNames;

namespace {

// Runs the toolbar buttons of the TFS lists, from the touch to the server call. A start, stop,
// undo or unlock touch needs a selected row and only asks for confirmation, passing a tag;
// clickedButtonAtIndex later reads the tag from the alert and starts the matching action. The
// action gathers its key values with valueIn, lets complete stop the call when one is missing, and
// hands the rest to ModuleAction. History and note touches need no confirmation and swap the child
// screen through jump.
const char* const Builds = "SCREEN_TFS_BUILD_ID";
const char* const BuildDetails = "SCREEN_TFS_BUILD_DETAIL_ID";
const char* const Workspaces = "SCREEN_TFS_WORKSPACE_ID";
const char* const Mappings = "SCREEN_TFS_WORKSPACE_MAPPING_ID";
const char* const PendingSets = "SCREEN_TFS_PENDINGSET_ID";
const char* const PendingChanges = "SCREEN_TFS_PENDINGSET_CHANGES_ID";

// The queue, stop, unlock and undo tags travel with their alert: the value given to
// ModuleAction::confirm is the one clickedButtonAtIndex switches on, so both ends must use the
// same constant.
constexpr int kDeleteTag = 3;
constexpr int kQueueTag = 14;
constexpr int kStopTag = 15;
constexpr int kUnlockTag = 18;
constexpr int kUndoTag = 19;

// Where History (17) and Note (16) lead from a screen; null where the screen has no such button.
struct Jump {
    const char* from;
    const char* history;
    const char* note;
};

// Changesets and work items lead to each other: a note touch on SCREEN_TFS_BUILD_CHANGESET_ID
// opens SCREEN_TFS_CHANGESET_WORKITEM_ID, where a history touch opens
// SCREEN_TFS_WORKITEM_CHANGESET_ID. Keep each from id unique, because jump does not stop at the
// first match and a later entry would win.
const Jump kJumps[] = {
    {BuildDetails, "SCREEN_TFS_BUILD_CHANGESET_ID", "SCREEN_TFS_BUILD_WORKITEM_ID"},
    {"SCREEN_TFS_BUILD_CHANGESET_ID", nullptr, "SCREEN_TFS_CHANGESET_WORKITEM_ID"},
    {"SCREEN_TFS_WORKITEM_CHANGESET_ID", nullptr, "SCREEN_TFS_CHANGESET_WORKITEM_ID"},
    {"SCREEN_TFS_SOURCECONTROL_HISTORY_ID", nullptr, "SCREEN_TFS_CHANGESET_WORKITEM_ID"},
    {"SCREEN_TFS_BUILD_WORKITEM_ID", "SCREEN_TFS_WORKITEM_CHANGESET_ID", nullptr},
    {"SCREEN_TFS_CHANGESET_WORKITEM_ID", "SCREEN_TFS_WORKITEM_CHANGESET_ID", nullptr},
    {"SCREEN_TFS_SOURCE_CONTROL_ID", "SCREEN_TFS_SOURCECONTROL_HISTORY_ID", nullptr},
};

// The reply's first row, or the plain success text when the server sent none.
QString firstRowOrSuccess(const SingleResponse& reply) {
    return reply.Rows.isEmpty() ? LocalizedStrings::OperationSuccessful() : reply.Rows.first().toString();
}

} // namespace

// Booleans and the three listed number types are judged by value, so the number -1 counts as
// locked. Other types go through their text, where only the first character after trimming counts:
// " yes" and "1" are locked, "0" and "No" are not, and an invalid value has an empty text and is
// not locked.
bool TFSBridgeDataController::isLockedValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::Double)
        return value.toDouble() != 0;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'T' || first == u't' || first == u'Y' || first == u'y' ||
           (first >= u'1' && first <= u'9');
}

// ---- builds ----

void TFSBridgeDataController::startTouched(QObject* button) {
    Q_UNUSED(button);
    if (!isRowSelected())
        return;
    // On a screen other than the builds list the touch does nothing, even with a row selected.
    if (ModuleScreen::currentId(this) == QLatin1String(Builds))
        ModuleAction::confirm(QStringLiteral("Queue the build?"), this, kQueueTag);
}

void TFSBridgeDataController::stopTouched(QObject* button) {
    Q_UNUSED(button);
    if (!isRowSelected())
        return;
    if (ModuleScreen::currentId(this) == QLatin1String(BuildDetails))
        ModuleAction::confirm(QStringLiteral("Stop the build?"), this, kStopTag);
}

void TFSBridgeDataController::queueBuild() {
    const std::optional<QVariantList> parameters =
        complete({valueIn(Collection, "Id"), valueIn(Project, "Name"), valueIn(Builds, "Name")});
    if (!parameters)
        return;
    // The reply handler captures nothing, so it can show its message without touching this
    // controller.
    ModuleAction::callForReply(
        QString::fromLatin1(BuildType), QStringLiteral("QueueBuild"), *parameters, viewController(), this,
        [](const SingleResponse& reply) { MessageHelper::ShowMessage(firstRowOrSuccess(reply), false); });
}

void TFSBridgeDataController::stopBuild() {
    // Two levels of selection are needed: Name comes from the row chosen in the builds list,
    // Number from the row chosen in the details list. The values are sent in the order written
    // here.
    const std::optional<QVariantList> parameters =
        complete({valueIn(Collection, "Id"), valueIn(Project, "Name"), valueIn(Builds, "Name"),
                  valueIn(BuildDetails, "Number")});
    if (!parameters)
        return;
    // The guarded pointer becomes null if this controller is destroyed before the reply; the
    // message is then still shown and only the refresh is dropped.
    const QPointer<TFSBridgeDataController> self(this);
    ModuleAction::callForReply(QString::fromLatin1(BuildType), QStringLiteral("StopBuild"), *parameters,
                               viewController(), this, [self](const SingleResponse& reply) {
                                   MessageHelper::ShowMessage(firstRowOrSuccess(reply), false);
                                   if (self)
                                       self->refreshView();
                               });
}

// ---- workspaces ----

void TFSBridgeDataController::deleteWorkspace() {
    // One method serves two screens. The workspaces list sends four values; the mappings list
    // sends the same four, which identify the workspace, and adds the mapping's ServerItem as the
    // fifth.
    const QString screen = ModuleScreen::currentId(this);
    QVariantList values{valueIn(Collection, "Id"), valueIn(Workspaces, "Name"),
                        valueIn(Workspaces, "OwnerName"), valueIn(Workspaces, "Computer")};
    QString method;
    QString message;
    if (screen == QLatin1String(Workspaces)) {
        method = QStringLiteral("DeleteWorkSpace");
        message = LocalizedStrings::WorkspaceDeleted();
    } else if (screen == QLatin1String(Mappings)) {
        method = QStringLiteral("DeleteWorkSpaceMapping");
        message = LocalizedStrings::WorkspaceMappingDeleted();
        values.append(valueIn(Mappings, "ServerItem"));
    }
    // On another screen method stays empty and no call is made. With a method but a missing value,
    // complete reports the failure and again nothing is sent.
    if (!method.isEmpty())
        if (const std::optional<QVariantList> parameters = complete(values)) {
            const QPointer<TFSBridgeDataController> self(this);
            ModuleAction::call(QString::fromLatin1(ServerType), method, *parameters, viewController(),
                               message, this, [self] {
                                   if (self)
                                       self->refreshView();
                               });
        }
    // The list is read again at once, and once more after a successful reply.
    refreshView();
}

// ---- pending changes ----

void TFSBridgeDataController::undoTouched(QObject* button) {
    Q_UNUSED(button);
    if (isRowSelected())
        ShowActionAlertView(kUndoTag);
}

void TFSBridgeDataController::unlockTouched(QObject* button) {
    Q_UNUSED(button);
    if (isRowSelected())
        ShowActionAlertView(kUnlockTag);
}

void TFSBridgeDataController::ShowActionAlertView(int tag) {
    QString message;
    if (tag == kUnlockTag)
        message = LocalizedStrings::UnlockSelectedItem();
    else if (tag == kUndoTag)
        message = LocalizedStrings::UndoSelectedItem();
    // Only the two tags above have a text; another tag would ask with an empty message.
    ModuleAction::confirm(message, this, tag);
}

void TFSBridgeDataController::UndoUnlock(int tag) {
    // Only an unlock looks at the flag; an undo goes on whatever IsLocked says. A missing IsLocked
    // column reads as not locked and ends here with the message.
    if (tag == kUnlockTag && !isLockedValue(selectedValue("IsLocked"))) {
        MessageHelper::ShowMessage(LocalizedStrings::ItemNotLocked(), false);
        return;
    }
    const std::optional<QVariantList> parameters = complete(
        {valueIn(Collection, "Id"), valueIn(PendingSets, "Name"), valueIn(PendingChanges, "ServerItem")});
    if (!parameters)
        return;
    // The marker is added after complete has passed the three keys. An undo thus sends collection,
    // set name, server item and "S", an unlock the same with "N", both to the method "Unlock".
    QVariantList sent = *parameters;
    sent.append(tag == kUndoTag ? QStringLiteral("S") : QStringLiteral("N"));
    ModuleAction::call(QString::fromLatin1(ServerType), QStringLiteral("Unlock"), sent, viewController(),
                       LocalizedStrings::OperationSuccessful(), this, nullptr);
}

void TFSBridgeDataController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    // TFS lists answer every alert themselves: no rollback and no local removal.
    if (!alertView || buttonIndex != 1)
        return;
    switch (alertView->tag()) {
    case kDeleteTag:
        deleteWorkspace();
        break;
    case kQueueTag:
        queueBuild();
        break;
    case kStopTag:
        stopBuild();
        break;
    // Both tags share a branch because UndoUnlock tells them apart by the tag it is given.
    case kUnlockTag:
    case kUndoTag:
        UndoUnlock(alertView->tag());
        break;
    default:
        break;
    }
}

// ---- history and note ----

void TFSBridgeDataController::historyTouched(QObject* button) {
    Q_UNUSED(button);
    jump(true);
}

void TFSBridgeDataController::noteTouched(QObject* button) {
    Q_UNUSED(button);
    jump(false);
}

void TFSBridgeDataController::jump(bool history) {
    if (!isRowSelected())
        return;
    GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen)
        return;
    // The screen's own childscreen is the starting target and stays so when kJumps has no entry
    // for the screen or a null for this button. On SCREEN_TFS_BUILD_DETAIL_ID history replaces it
    // with SCREEN_TFS_BUILD_CHANGESET_ID and note with SCREEN_TFS_BUILD_WORKITEM_ID.
    QString target = screen->childscreen;
    for (const Jump& entry : kJumps)
        if (screen->id == QLatin1String(entry.from)) {
            const char* to = history ? entry.history : entry.note;
            if (to)
                target = QString::fromLatin1(to);
        }
    // An empty target means there is nowhere to go, so the current child screen is left alone.
    if (!target.isEmpty())
        ChildScreenSwap::perform(grid, target, screen->toSegue, viewController());
}
