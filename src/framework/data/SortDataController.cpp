#include "framework/data/SortDataController.h"

#include "core/messages/MessageHelper.h"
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
    rows.clear();
    if (const QList<SortPtr>* sorts = listSorts()) {
        for (const SortPtr& sort : *sorts)
            rows.append(QVariant::fromValue(sort));
    }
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
    added_ = sort;
    edited_.reset();
    editCopy_.reset();
    if (GridViewControllerProtocol* grid = mainGridViewController())
        grid->ShowDetail(QVariant::fromValue(sort));
}

void SortDataController::openCopy(const SortPtr& shown) {
    GridViewControllerProtocol* grid = mainGridViewController();
    if (!shown || !grid)
        return;
    added_.reset();
    edited_ = shown;
    editCopy_ = std::make_shared<Sort>(*shown);
    grid->ShowDetail(QVariant::fromValue(editCopy_));
}

void SortDataController::editRow() {
    openCopy(QueryEditorSupport::selectedShownRow(this).value<SortPtr>());
}

void SortDataController::editRow(qint64 index) {
    openCopy(getRowData(index).value<SortPtr>());
}

bool SortDataController::saveRow(const QVariant& row) {
    const SortPtr sort = row.value<SortPtr>();
    QList<SortPtr>* sorts = listSorts();
    if (!sort || !sorts)
        return false;
    // Checked on a copy: a refused row changes nothing the list sends.
    Sort candidate = *sort;
    BaseDataController* list = QueryEditorSupport::listController(this);
    candidate.Column = list && list->table ? list->table->columnForHeader(candidate.Header) : QString();
    if (candidate.Header == LocalizedStrings::None() ||
        !MessageHelper::ValidateTextStringInObject(candidate, &Sort::staticMetaObject)) {
        MessageHelper::ShowMessage(LocalizedStrings::InvalidData(), false);
        return false;
    }
    *sort = candidate;
    const bool isNew = sort == added_ || (lastClickedButton == 1 && sort != editCopy_);
    if (isNew) {
        if (QueryEditorSupport::indexOfSame(*sorts, sort) < 0)
            sorts->append(sort);
        added_.reset();
    } else if (sort == editCopy_ && edited_) {
        *edited_ = candidate;
    }
    takeRowsFromList();
    return true;
}

bool SortDataController::deleteRow() {
    QList<SortPtr>* sorts = listSorts();
    const SortPtr shown = QueryEditorSupport::selectedShownRow(this).value<SortPtr>();
    const qsizetype at = sorts ? QueryEditorSupport::indexOfSame(*sorts, shown) : -1;
    if (at < 0)
        return false;
    sorts->removeAt(at);
    takeRowsFromList();
    return true;
}

void SortDataController::itemsReorderd() {
    QList<SortPtr>* list = listSorts();
    if (!list)
        return;
    QList<SortPtr> ordered;
    for (const QVariant& row : std::as_const(rows)) {
        if (const SortPtr record = row.value<SortPtr>(); QueryEditorSupport::indexOfSame(*list, record) >= 0)
            ordered.append(record);
    }
    // Only a reorder of the same records is taken over; anything else leaves the list alone.
    if (ordered.size() == list->size())
        *list = ordered;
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
