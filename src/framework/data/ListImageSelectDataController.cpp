/*
 * Builds the tiles from the choices' texts and the screen's list of images; without a pick list or
 * choices, rows stay unchanged.
 */
#include "framework/data/ListImageSelectDataController.h"

ListImageSelectDataController::ListImageSelectDataController(QObject* parent)
    : ListSelectDataController(parent) {}

void ListImageSelectDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    const ListSelectSource* list = listSelectViewController();
    if (list && !list->listRows().isEmpty())
        rows = buildContentMenuWithImage(texts(list->listRows()), list->listImages());
}
