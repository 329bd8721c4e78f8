/*
 * Edits the filters held by another controller, the list that listFilters() looks up each time it
 * is needed. The rows here are a separate list, so adding, editing and deleting change the other
 * controller's filters first and takeRowsFromList() then reads them back. A drag goes the other
 * way, from these rows to the list. Adding or editing starts a record in records_ and opens the
 * form, and saveRow() completes it.
 */
#include "framework/data/FilterDataController.h"

#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/QueryEditorSupport.h"

FilterDataController::FilterDataController(QObject* parent) : TableDataController(parent) {}

QList<FilterPtr>* FilterDataController::listFilters() const {
    BaseDataController* list = QueryEditorSupport::listController(this);
    // Points into the other controller, so use it at once and do not store it.
    return list ? &list->filters : nullptr;
}

void FilterDataController::takeRowsFromList() {
    rows = QueryEditorRecords<Filter>::rowsOf(listFilters());
    searchAgain();
}

void FilterDataController::loadData(const ParentPtr& parent) {
    Q_UNUSED(parent);
    takeRowsFromList();
}

GMGridDataPtr FilterDataController::getGMGridData(qint64 index) {
    const FilterPtr filter = getRowData(index).value<FilterPtr>();
    if (!filter)
        return nullptr;
    auto item = std::make_shared<GMGridData>(QVariant::fromValue(filter));
    item->Menu = filter->SQL;
    item->Image = QStringLiteral("filtermetro");
    return item;
}

void FilterDataController::addRow() {
    auto filter = std::make_shared<Filter>();
    Util::initObjectWithEmptyString(*filter);
    records_.startNew(filter);
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(filter));
}

void FilterDataController::editRow() {
    const FilterPtr shown = QueryEditorSupport::selectedShownRow(this).value<FilterPtr>();
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!shown || !grid)
        return;
    grid->ShowDetail(QVariant::fromValue(records_.startCopy(shown)));
}

bool FilterDataController::saveRow(const QVariant& row) {
    // The toolbar's add() stores 1, which marks this save as a new filter. Any other number makes
    // it an edit, so the value must survive from the button press until the save.
    const bool kept = records_.save(
        row.value<FilterPtr>(), listFilters(), this, lastClickedButton == 1, [](Filter& candidate) {
            // The text is joined before the check: "And", "Name", "=" and "5" give "And Name = 5".
            // Passing all four to one arg() call keeps a "%1" inside a value from being replaced.
            candidate.SQL = QStringLiteral("%1 %2 %3 %4")
                                .arg(candidate.AndOr, candidate.Header, candidate.Operator, candidate.Value);
            // A choice still at the localized None refuses the save.
            const QString none = LocalizedStrings::None();
            return candidate.AndOr != none && candidate.Header != none && candidate.Operator != none;
        });
    if (kept)
        takeRowsFromList();
    return kept;
}

bool FilterDataController::deleteRow() {
    const FilterPtr shown = QueryEditorSupport::selectedShownRow(this).value<FilterPtr>();
    if (!QueryEditorRecords<Filter>::remove(listFilters(), shown))
        return false;
    takeRowsFromList();
    return true;
}

void FilterDataController::itemsReorderd() {
    QueryEditorRecords<Filter>::reorder(listFilters(), rows);
}

void FilterDataController::searchTouched(QObject* button) {
    Q_UNUSED(button);
    QueryEditorSupport::apply(this);
}

void FilterDataController::searchData(const QString& text) {
    // The text is captured by copy because a search predicate can be run again by searchAgain(),
    // when this call's reference is gone.
    filterRows(text, [text](const QVariant& row) {
        const FilterPtr filter = row.value<FilterPtr>();
        return filter && containsFolded(filter->Header, text);
    });
}
