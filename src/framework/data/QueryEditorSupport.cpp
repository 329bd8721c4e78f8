/*
 * Links an editor to the list behind it: the editor's grid gives the parent link, and the link
 * gives the list's data controller. apply follows that path to mark the list, reload it and then
 * close the editor.
 */
#include "framework/data/QueryEditorSupport.h"

#include "core/helpers/DeviceHelper.h"
#include "framework/data/GridViewControllerProtocol.h"

BaseDataController* QueryEditorSupport::listController(const TableDataController* editor) {
    const GridViewControllerProtocol* grid = editor ? editor->mainGridViewController() : nullptr;
    const ParentPtr link = grid ? grid->parentLink() : nullptr;
    return link ? link->dataController.data() : nullptr;
}

QVariant QueryEditorSupport::selectedShownRow(const TableDataController* editor) {
    const GridViewControllerProtocol* grid = editor ? editor->mainGridViewController() : nullptr;
    if (!grid)
        return {};
    return editor->getRowData(grid->selectedIndex());
}

void QueryEditorSupport::apply(TableDataController* editor) {
    BaseDataController* list = listController(editor);
    GridViewControllerProtocol* listGrid = list ? list->gridViewController() : nullptr;
    if (!list || !listGrid)
        return;
    // Set before the page is asked for, because TableDataController::navigatePage skips a request
    // for the page already shown unless the query has changed or the grid is refreshing.
    list->queryChanged = true;
    // Closes the list's popup (the editor on a tablet), clears its selection and asks for page 1 again.
    listGrid->navigatePage(QStringLiteral("First"));
    if (DeviceHelper::isIPAD()) {
        listGrid->dismissPopup();
    } else if (GridViewControllerProtocol* own = editor->mainGridViewController()) {
        own->popFromNavigation();
    }
}
