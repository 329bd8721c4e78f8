#include "framework/data/BaseMetroDataController.h"

#include "core/utilities/SearchFold.h"
#include "framework/data/GridViewControllerProtocol.h"

BaseMetroDataController::BaseMetroDataController(QObject* parent) : TableDataController(parent) {}

void BaseMetroDataController::loadData(const ParentPtr& parent) {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (screen && !screen->childScreens.isEmpty())
        rows = buildContentMenu(screen->childScreens, parent);
}

void BaseMetroDataController::searchData(const QString& text) {
    searchRows.clear();
    for (const QVariant& row : std::as_const(rows)) {
        const GMGridDataPtr tile = row.value<GMGridDataPtr>();
        if (tile && SearchFold::contains(tile->Menu, text))
            searchRows.append(row);
    }
    isSearchActive = true;
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->refreshGrid();
}
