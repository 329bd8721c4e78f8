/*
 * Turns the choices of a pick-list screen into tiles and hands the chosen one back to that screen.
 * loadData fills rows, searchData narrows what is shown, and tapOnDisclosure maps the shown tile
 * back to its place in rows before it calls the screen's handler.
 */
#include "framework/data/ListSelectDataController.h"

#include "framework/data/GridViewControllerProtocol.h"

ListSelectDataController::ListSelectDataController(QObject* parent) : TableDataController(parent) {}

ListSelectSource* ListSelectDataController::listSelectViewController() const {
    return dynamic_cast<ListSelectSource*>(viewController());
}

QStringList ListSelectDataController::texts(const QVariantList& rows) {
    QStringList out;
    out.reserve(rows.size());
    for (const QVariant& row : rows)
        out.append(row.toString());
    return out;
}

void ListSelectDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    const ListSelectSource* list = listSelectViewController();
    if (list && !list->listRows().isEmpty())
        rows = buildContentMenu(texts(list->listRows()), list->listImage());
}

void ListSelectDataController::tapOnDisclosure(qint64 index) {
    ListSelectSource* list = listSelectViewController();
    if (!list || !list->hasListSelectHandler())
        return;
    const QVariant chosen = getRowData(index);
    const GMGridDataPtr tile = chosen.value<GMGridDataPtr>();
    if (!tile)
        return;
    // The position in the whole list, found by identity: a search may have narrowed what is shown.
    qint64 position = -1;
    // With rows A, B, C, D narrowed to B and D, a tap on index 1 gives D, which is found here at
    // position 3. Comparing texts instead would confuse two choices that read the same.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).value<GMGridDataPtr>() == tile) {
            position = i;
            break;
        }
    }
    if (position >= 0)
        list->callListSelectHandler(chosen, position);
}

void ListSelectDataController::searchData(const QString& text) {
    filterRows(text, getMenuSearchBlock(text));
}
