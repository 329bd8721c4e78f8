// The toolbar hooks every list shares: add, edit, delete with confirmation, detail, the state buttons,
// expand and collapse, tiles per line, ordering, share, refresh and query.
#include "core/app/VantelAppDelegate.h"
#include "core/messages/AlertViewHelper.h"
#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/TableDataController.h"
#include "framework/registry/Invocation.h"
#include "platform/AlertView.h"

#include <QPointer>

namespace {

constexpr quint32 kColumnsButton = 37;
constexpr int kDeleteAlertTag = 3;

// Does nothing when there is no application delegate, so callers need no check of their own.
void rollbackContext() {
    if (VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate())
        delegate->rollbackContext();
}

} // namespace

// Rolls back the context before the add starts. addRow is an optional hook looked up by name:
// implements() takes the full signature, invoke() the bare name. A controller without addRow gets
// only the rollback.
void TableDataController::addTouched(QObject* button) {
    Q_UNUSED(button);
    rollbackContext();
    if (Invocation::implements(this, "addRow()"))
        Invocation::invoke(this, QStringLiteral("addRow"));
}

// Needs no else branch, because isRowSelected has already told the user when nothing is selected.
void TableDataController::editTouched(QObject* button) {
    Q_UNUSED(button);
    if (isRowSelected())
        editRow();
}

void TableDataController::removeTouched(QObject* button) {
    Q_UNUSED(button);
    confirmDelete();
}

// One hook serves two places: a button in the top bar toggles the search bar, one anywhere else
// opens the pager popup.
void TableDataController::searchTouched(QObject* button) {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid)
        return;
    if (grid->isButtonInTopBar(button))
        grid->showHideSearchBar();
    else
        grid->showPagerPopup();
}

// The five state buttons, start to suspend, hand their button to toolbarAction, so the
// definition's operation decides what happens unless a subclass overrides the hook.
void TableDataController::startTouched(QObject* button) {
    toolbarAction(button);
}
void TableDataController::stopTouched(QObject* button) {
    toolbarAction(button);
}
void TableDataController::pauseTouched(QObject* button) {
    toolbarAction(button);
}
void TableDataController::restartTouched(QObject* button) {
    toolbarAction(button);
}
void TableDataController::suspendTouched(QObject* button) {
    toolbarAction(button);
}

void TableDataController::detailTouched(QObject* button) {
    Q_UNUSED(button);
    if (!isRowSelected())
        return;
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowRowDetail(getRowData(grid->selectedIndex()));
}

void TableDataController::addeditdeleteTouched(QObject* button) {
    Q_UNUSED(button);
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->showAddEditDeletePopup();
}

void TableDataController::shareTouched(QObject* button) {
    Q_UNUSED(button);
    if (VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate())
        delegate->showShareMenu(this);
}

// Toggles between the definition's two row views. While the grid's row view inherits rowView it
// switches to alternateRowView, otherwise back to rowView. Without an alternate there is nothing
// to toggle, and a missing grid ends at the same check through the null screen.
void TableDataController::expandcollapseTouched(QObject* button) {
    Q_UNUSED(button);
    GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (!screen || screen->alternateRowView.isEmpty())
        return;
    grid->changeRowViewController(grid->rowViewInherits(screen->rowView) ? screen->alternateRowView
                                                                         : screen->rowView);
}

void TableDataController::columnsTouched(QObject* button) {
    Q_UNUSED(button);
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid || !grid->rowViewInherits(QStringLiteral("GenericRowViewController")))
        return;
    QList<GridMenuEntry> entries;
    // The menu entries may be tapped after the controller is destroyed; the guarded pointer then
    // turns the tap into a no-op. The count is captured by value, so the third entry still passes
    // 3 to columnsHandler once the loop has ended.
    const QPointer<TableDataController> weak(this);
    for (quint64 count = 1; count <= 4; ++count) {
        entries.append({QStringLiteral("%1 %2").arg(count).arg(LocalizedStrings::Column()),
                        QStringLiteral("columnselect"), [weak, count] {
                            if (weak)
                                weak->columnsHandler(count);
                        }});
    }
    grid->showButtonMenu(entries, kColumnsButton);
}

void TableDataController::orderTouched(QObject* button) {
    Q_UNUSED(button);
    GridViewControllerProtocol* grid = mainGridViewController();
    if (grid && !rows.isEmpty())
        grid->ShowDetail(QVariant(QVariantMap()), QStringLiteral("OrderingDetailViewController"), QString());
}

void TableDataController::refresh(QObject* button) {
    Q_UNUSED(button);
    refreshView();
}

void TableDataController::query(QObject* button) {
    Q_UNUSED(button);
    // Cleared before the segue starts, and also when there is no grid to perform it.
    extraData = QVariant();
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->performSegueWithIdentifier(QStringLiteral("QUERY_STUDIO"), viewController());
}

// Not a pure test: a false result has already shown the message, so callers just return. A missing
// grid counts as index -1. With 5 rows, 0 to 4 pass and 5 fails.
bool TableDataController::isRowSelected() {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const qint64 selected = grid ? grid->selectedIndex() : -1;
    // An index the shown rows no longer reach (they changed under it) selects nothing.
    if (selected >= 0 && selected < count())
        return true;
    MessageHelper::ShowMessage(LocalizedStrings::PleaseSelectRow(), false);
    return false;
}

// Does not check the selection itself; editTouched does so first, and other callers must do the
// same. The optional beforeEdit hook sees the row before the detail opens, but its result is
// ignored, so it cannot stop the edit.
void TableDataController::editRow() {
    rollbackContext();
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!grid)
        return;
    const QVariant row = getRowData(grid->selectedIndex());
    if (Invocation::implements(this, "beforeEdit(QVariant)"))
        Invocation::invoke(this, QStringLiteral("beforeEdit"), {row});
    grid->ShowDetail(row);
}

void TableDataController::confirmDelete() {
    if (!isRowSelected())
        return;
    // A controller without canDelete allows the deletion; one that returns false ends it here
    // without a message.
    if (Invocation::implements(this, "canDelete()") &&
        !Invocation::invoke(this, QStringLiteral("canDelete")).toBool())
        return;
    const QString message = Invocation::implements(this, "deleteMessage()")
                                ? Invocation::invoke(this, QStringLiteral("deleteMessage")).toString()
                                : LocalizedStrings::DeleteRecord();
    // Nothing is deleted yet: the alert gets this controller, and clickedButtonAtIndex acts on the
    // answer.
    AlertViewHelper::showAlertWithTitle(LocalizedStrings::Confirmation(), message, this, kDeleteAlertTag);
}

void TableDataController::clickedButtonAtIndex(AlertView* alertView, int buttonIndex) {
    Q_UNUSED(alertView);
    // Only button 1 confirms; with another index the context is not even rolled back.
    if (buttonIndex != 1)
        return;
    rollbackContext();
    // deleteRow has to return true to count as done. If it is missing or returns false, the search
    // result and the view stay as they are.
    const bool deleted = Invocation::implements(this, "deleteRow()") &&
                         Invocation::invoke(this, QStringLiteral("deleteRow")).toBool();
    if (!deleted)
        return;
    // The deleted row must leave the search result at once, not only after the reload.
    searchAgain();
    refreshView();
}

void TableDataController::columnsHandler(quint64 count) {
    // Set before the refresh, so that the grid is redrawn with the new count.
    ipadColumns = count;
    refreshGrid();
}

void TableDataController::refreshGrid() {
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->refreshGrid();
}

void TableDataController::refreshView() {
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->refreshView();
}
