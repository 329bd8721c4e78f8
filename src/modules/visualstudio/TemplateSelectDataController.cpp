/*
 * Serves a pick list through its own view controller: a tap goes to the hand-over shared with
 * AddReferenceDataController, and the rows are read back from the list, or come back empty when
 * another kind of controller is attached.
 */
#include "modules/visualstudio/TemplateSelectDataController.h"

#include "modules/visualstudio/AddReferenceDataController.h"
#include "shell/controllers/ListSelectViewController.h"

TemplateSelectDataController::TemplateSelectDataController(QObject* parent) : TableDataController(parent) {}

ListSelectViewController* TemplateSelectDataController::listSelectViewController() const {
    return qobject_cast<ListSelectViewController*>(viewController());
}

void TemplateSelectDataController::tapOnDisclosure(qint64 index) {
    AddReferenceDataController::handOver(*this, listSelectViewController(), index);
}

QVariantList TemplateSelectDataController::projectTemplateParameters() {
    const ListSelectViewController* list = listSelectViewController();
    return list ? list->rows : QVariantList();
}
