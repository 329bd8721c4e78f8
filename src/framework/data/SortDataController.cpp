/*
 * Shows and edits the sorts that belong to the list behind this editor. The rows are taken from
 * that list, so saveRow and deleteRow change the list first and then take the rows again, while
 * itemsReorderd goes the other way and writes the row order into the list. Between opening the
 * form and saveRow, records_ remembers whether the form holds a new sort or a copy.
 */
#include "framework/data/SortDataController.h"

#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/QueryEditorSupport.h"

SortDataController::SortDataController(QObject* parent) : TableDataController(parent) {}

QList<SortPtr>* SortDataController::listSorts() const {
    BaseDataController* list = QueryEditorSupport::listController(this);
    return list ? &list->sorts : nullptr;
}

void SortDataController::takeRowsFromList() {
    // Without an opening list the rows become empty. The search runs again afterwards so that an
    // active filter is applied to the new rows.
    rows = QueryEditorRecords<Sort>::rowsOf(listSorts());
    searchAgain();
}

void SortDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    takeRowsFromList();
}

GMGridDataPtr SortDataController::getGMGridData(qint64 index) {
    const SortPtr sort = getRowData(index).value<SortPtr>();
    if (!sort)
        return nullptr;
    auto item = std::make_shared<GMGridData>(QVariant::fromValue(sort));
    item->Menu = QStringLiteral("%1 %2").arg(sort->Header, sort->Ascending ? LocalizedStrings::Ascending()
                                                                           : LocalizedStrings::Descending());
    item->Image = QStringLiteral("sortmetro");
    return item;
}

void SortDataController::addRow() {
    auto sort = std::make_shared<Sort>();
    Util::initObjectWithEmptyString(*sort);
    sort->Ascending = true;
    records_.startNew(sort);
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(sort));
}

void SortDataController::openCopy(const SortPtr& shown) {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!shown || !grid)
        return;
    grid->ShowDetail(QVariant::fromValue(records_.startCopy(shown)));
}

void SortDataController::editRow() {
    openCopy(QueryEditorSupport::selectedShownRow(this).value<SortPtr>());
}

void SortDataController::editRow(qint64 index) {
    openCopy(getRowData(index).value<SortPtr>());
}

bool SortDataController::saveRow(const QVariant& row) {
    // A header that still reads the localized None means no column was chosen, so the save is
    // refused. With lastClickedButton at 1, a record that is not the open copy counts as new.
    const bool kept =
        records_.save(row.value<SortPtr>(), listSorts(), this, lastClickedButton == 1,
                      [](const Sort& candidate) { return candidate.Header != LocalizedStrings::None(); });
    if (kept)
        takeRowsFromList();
    return kept;
}

bool SortDataController::deleteRow() {
    // Removal goes by object identity, so of two sorts with equal fields the selected one goes.
    const SortPtr shown = QueryEditorSupport::selectedShownRow(this).value<SortPtr>();
    if (!QueryEditorRecords<Sort>::remove(listSorts(), shown))
        return false;
    takeRowsFromList();
    return true;
}

void SortDataController::itemsReorderd() {
    // The new order is taken when it holds as many of the list's own records as the list does; a
    // partial set changes nothing.
    QueryEditorRecords<Sort>::reorder(listSorts(), rows);
}

void SortDataController::searchTouched(QObject* button) {
    Q_UNUSED(button);
    QueryEditorSupport::apply(this);
}

void SortDataController::searchData(const QString& text) {
    filterRows(text, [text](const QVariant& row) {
        const SortPtr sort = row.value<SortPtr>();
        return sort && containsFolded(sort->Header, text);
    });
}
