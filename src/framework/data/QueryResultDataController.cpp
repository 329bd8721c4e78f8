/*
 * Takes over a reply the opening screen already holds: loadData picks its source by that screen's
 * id or by the type in extraData, then sets response, table and rows from it.
 */
#include "framework/data/QueryResultDataController.h"

QueryResultDataController::QueryResultDataController(QObject* parent) : TableDataController(parent) {}

void QueryResultDataController::loadData(const ParentPtr& parent) {
    const BaseDataController* source = parent ? parent->dataController.data() : nullptr;
    if (!source)
        return;
    const ScreenDataPtr from = parent->screen.lock();
    MatrixResponsePtr result;
    if (from && from->id == QLatin1String("SCREEN_QUERY_STUDIO")) {
        result = source->matrixResponse();
    } else if (source->extraData.canConvert<MatrixResponsePtr>()) {
        result = source->extraData.value<MatrixResponsePtr>();
    } else if (source->extraData.canConvert<SingleResponsePtr>()) {
        // A single reply that is not a MatrixResponse casts to null, which ends the load below.
        result = std::dynamic_pointer_cast<MatrixResponse>(source->extraData.value<SingleResponsePtr>());
    }
    response = result;
    if (!result || result->Tables.isEmpty())
        return;
    table = result->Tables.first();
    rows.clear();
    if (table) {
        rows.reserve(table->Rows.size());
        for (const ResponseRowPtr& row : table->Rows)
            rows.append(QVariant::fromValue(row));
    }
    // Adds picker entries when the result has two or more tables; with one it changes nothing.
    initTablePickerData();
}
