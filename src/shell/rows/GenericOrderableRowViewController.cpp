/*
 * Gives the tiles a layout that can reorder them and carries each move into the data controller's
 * lists. The first move callback changes the lists; the second selects the tile at its new place
 * and redraws the grid.
 */
#include "shell/rows/GenericOrderableRowViewController.h"

#include "framework/registry/Invocation.h"
#include "platform/ui/FlowLayout.h"
#include "shell/controllers/CollectionViewController.h"

GenericOrderableRowViewController::GenericOrderableRowViewController(QObject* parent)
    : GenericRowViewController(parent) {}

std::shared_ptr<CollectionViewLayout> GenericOrderableRowViewController::makeLayout() {
    auto layout = std::make_shared<ReorderableFlowLayout>();
    applyIdiom(*layout);
    return layout;
}

void GenericOrderableRowViewController::WillMoveItemFromIndex(qint64 from, qint64 to) {
    BaseDataController* controller = dataController();
    if (!controller)
        return;
    const QVariantList shown = controller->activeRows();
    if (from < 0 || to < 0 || from >= shown.size() || to >= shown.size() || from == to)
        return;
    // The drag's indexes are those of the rows on screen; the moved and the displaced item are found in
    // the full list through them, so a search never moves the wrong item.
    const QVariant moved = shown.at(from);
    const QVariant target = shown.at(to);
    // The search matches are a separate list, so the move is made in them as well as in the full
    // list below.
    if (controller->isSearchActive)
        controller->searchRows.move(from, to);
    auto indexIn = [](const QVariantList& list, const QVariant& item) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (list.at(i) == item)
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype source = indexIn(controller->rows, moved);
    const qsizetype destination = indexIn(controller->rows, target);
    // With rows A B C D E and a search showing B and D, moving 0 to 1 finds B at 1 and D at 3, and
    // the full list becomes A C D B E.
    if (source >= 0 && destination >= 0)
        controller->rows.move(source, destination);
}

void GenericOrderableRowViewController::DidMoveItemFromIndex(qint64 from, qint64 to) {
    Q_UNUSED(from);
    CollectionViewController* grid = gridViewController();
    if (!grid)
        return;
    grid->selectedRow = to;
    BaseDataController* controller = dataController();
    // A controller with this method hears of the new order before the refresh, so the redraw
    // includes what it changes.
    if (controller && Invocation::implements(controller, "itemsReorderd()")) {
        Invocation::invoke(controller, QStringLiteral("itemsReorderd"));
        grid->refreshView();
    } else {
        grid->refreshGrid();
    }
}
