#include "framework/data/FilterDataController.h"

#include "core/messages/MessageHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "core/utilities/Util.h"
#include "framework/data/GridViewControllerProtocol.h"
#include "framework/data/QueryEditorSupport.h"

FilterDataController::FilterDataController(QObject* parent) : TableDataController(parent) {}

QList<FilterPtr>* FilterDataController::listFilters() const {
    BaseDataController* list = QueryEditorSupport::listController(this);
    return list ? &list->filters : nullptr;
}

void FilterDataController::takeRowsFromList() {
    rows.clear();
    if (const QList<FilterPtr>* filters = listFilters()) {
        for (const FilterPtr& filter : *filters)
            rows.append(QVariant::fromValue(filter));
    }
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
    added_ = filter;
    edited_.reset();
    editCopy_.reset();
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(filter));
}

void FilterDataController::editRow() {
    const FilterPtr shown = QueryEditorSupport::selectedShownRow(this).value<FilterPtr>();
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!shown || !grid)
        return;
    added_.reset();
    edited_ = shown;
    editCopy_ = std::make_shared<Filter>(*shown);
    grid->ShowDetail(QVariant::fromValue(editCopy_));
}

bool FilterDataController::saveRow(const QVariant& row) {
    const FilterPtr filter = row.value<FilterPtr>();
    QList<FilterPtr>* filters = listFilters();
    if (!filter || !filters)
        return false;
    // Checked on a copy: a refused row changes nothing the list sends.
    Filter candidate = *filter;
    BaseDataController* list = QueryEditorSupport::listController(this);
    candidate.Column = list && list->table ? list->table->columnForHeader(candidate.Header) : QString();
    candidate.SQL = QStringLiteral("%1 %2 %3 %4")
                        .arg(candidate.AndOr, candidate.Header, candidate.Operator, candidate.Value);
    const QString none = LocalizedStrings::None();
    const bool chosen = candidate.AndOr != none && candidate.Header != none && candidate.Operator != none;
    if (!chosen || !MessageHelper::ValidateTextStringInObject(candidate, &Filter::staticMetaObject)) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidData(), false);
        return false;
    }
    *filter = candidate;
    const bool isNew = filter == added_ || (lastClickedButton == 1 && filter != editCopy_);
    if (isNew) {
        if (QueryEditorSupport::indexOfSame(*filters, filter) < 0)
            filters->append(filter);
        added_.reset();
    } else if (filter == editCopy_ && edited_) {
        *edited_ = candidate;
    }
    takeRowsFromList();
    return true;
}

bool FilterDataController::deleteRow() {
    QList<FilterPtr>* filters = listFilters();
    const FilterPtr shown = QueryEditorSupport::selectedShownRow(this).value<FilterPtr>();
    const qsizetype at = filters ? QueryEditorSupport::indexOfSame(*filters, shown) : -1;
    if (at < 0)
        return false;
    filters->removeAt(at);
    takeRowsFromList();
    return true;
}

void FilterDataController::itemsReorderd() {
    QList<FilterPtr>* list = listFilters();
    if (!list)
        return;
    QList<FilterPtr> ordered;
    for (const QVariant& row : std::as_const(rows)) {
        if (const FilterPtr record = row.value<FilterPtr>();
            QueryEditorSupport::indexOfSame(*list, record) >= 0)
            ordered.append(record);
    }
    // Only a reorder of the same records is taken over; anything else leaves the list alone.
    if (ordered.size() == list->size())
        *list = ordered;
}

void FilterDataController::searchTouched(QObject* button) {
    Q_UNUSED(button);
    QueryEditorSupport::apply(this);
}

void FilterDataController::searchData(const QString& text) {
    filterRows(text, [text](const QVariant& row) {
        const FilterPtr filter = row.value<FilterPtr>();
        return filter && containsFolded(filter->Header, text);
    });
}
