/*
 * Serves pick lists whose screen controller is a ListSelectViewController. That controller
 * supplies the parameters, the image and the handler for a tap; if the screen is of another kind,
 * parameters are empty, images stay as they were and taps do nothing.
 */
#include "modules/visualstudio/AddReferenceDataController.h"

#include "shell/controllers/ListSelectViewController.h"

AddReferenceDataController::AddReferenceDataController(QObject* parent) : TableDataController(parent) {}

ListSelectViewController* AddReferenceDataController::listSelectViewController() const {
    return qobject_cast<ListSelectViewController*>(viewController());
}

// Static and given its source, so other data controllers can use it too. With three rows, indexes
// 0 to 2 pass.
void AddReferenceDataController::handOver(const BaseDataController& source, ListSelectViewController* list,
                                          qint64 index) {
    if (!list || !list->listSelectHandler || index < 0 || index >= source.count())
        return;
    list->callListSelectHandler(source.getRowData(index), index);
}

void AddReferenceDataController::tapOnDisclosure(qint64 index) {
    handOver(*this, listSelectViewController(), index);
}

QVariantList AddReferenceDataController::getReferenceParameters() {
    const ListSelectViewController* list = listSelectViewController();
    return list ? list->bridgeParameters : QVariantList();
}

GMGridDataPtr AddReferenceDataController::getGMGridData(qint64 index) {
    GMGridDataPtr item = TableDataController::getGMGridData(index);
    const ListSelectViewController* list = listSelectViewController();
    // Replaces the image set by the base class; a null item is returned as it is.
    if (item && list)
        item->Image = list->image;
    return item;
}
