/*
 * Fills a menu screen's rows from its definition's child screens, leaving them untouched when the
 * grid, the definition or the children are absent, and narrows those tiles by search text through
 * the base class's filterRows.
 */
#include "framework/data/BaseMetroDataController.h"

#include "framework/data/GridViewControllerProtocol.h"

BaseMetroDataController::BaseMetroDataController(QObject* parent) : TableDataController(parent) {}

void BaseMetroDataController::loadData(const ParentPtr& parent) {
    const GridViewControllerProtocol* grid = mainGridViewController();
    const ScreenDataPtr screen = grid ? grid->screen() : nullptr;
    if (screen && !screen->childScreens.isEmpty())
        rows = buildContentMenu(screen->childScreens, parent);
}

void BaseMetroDataController::searchData(const QString& text) {
    filterRows(text, getMenuSearchBlock(text));
}
