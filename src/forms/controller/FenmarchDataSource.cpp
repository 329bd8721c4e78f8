/*
 * Turns the table's visible section and row numbers into the form's sections and elements, and
 * answers from those. Nothing is cached: each call looks the section up afresh from the table's
 * current root, so answers follow the hidden flags at once. Deleting and moving also need an
 * element's raw place, counting hidden rows, which is found by going from visible index to element
 * to indexOfElement. A deletion changes the form first and the table after it.
 */
#include "forms/controller/FenmarchDataSource.h"

#include "forms/controller/FenmarchController.h"
#include "forms/controller/FenmarchTableView.h"
#include "forms/model/FmRootElement.h"
#include "forms/model/FmSection.h"
#include "forms/model/FmSortingSection.h"
#include "platform/ui/TableViewCell.h"

// The result is a plain pointer that owns nothing; callers use it at once and must expect null,
// which is what a table without a root gives.
FmSection* FenmarchDataSource::section(qint64 visibleIndex) const {
    const FmRootElementPtr root = tableView_->root();
    return root ? root->getVisibleSectionForIndex(visibleIndex).get() : nullptr;
}

qint64 FenmarchDataSource::numberOfSectionsInTableView(TableView* tableView) {
    Q_UNUSED(tableView);
    const FmRootElementPtr root = tableView_->root();
    return root ? root->visibleNumberOfSections() : 0;
}

qint64 FenmarchDataSource::numberOfRowsInSection(TableView* tableView, qint64 index) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(index);
    return shown ? shown->visibleNumberOfElements() : 0;
}

TableViewCell* FenmarchDataSource::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(indexPath.section);
    const FmElementPtr element = shown ? shown->getVisibleElementForIndex(indexPath.row) : nullptr;
    if (!element)
        return nullptr;
    // The touch attribute is set both ways on every request, so a reused cell that last stood for
    // a disabled row takes touches again for an enabled one.
    TableViewCell* cell = element->getCellForTableView(tableView_, tableView_->controller());
    // A disabled row takes no touches.
    if (cell)
        cell->setAttribute(Qt::WA_TransparentForMouseEvents, !element->isEnabled());
    return cell;
}

QString FenmarchDataSource::titleForHeaderInSection(TableView* tableView, qint64 index) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(index);
    return shown ? shown->title() : QString();
}

QString FenmarchDataSource::titleForFooterInSection(TableView* tableView, qint64 index) {
    Q_UNUSED(tableView);
    const FmSection* shown = section(index);
    return shown ? shown->footer() : QString();
}

// A missing section is covered too, since dynamic_cast of null gives null and so false.
bool FenmarchDataSource::canMoveRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    return dynamic_cast<FmSortingSection*>(section(indexPath.section)) != nullptr;
}

bool FenmarchDataSource::canEditRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    // A sorting section decides row by row, and is asked with the raw place; rows of other
    // sections can be edited whenever the table is in editing mode.
    if (auto* sorting = dynamic_cast<FmSortingSection*>(section(indexPath.section))) {
        const FmElementPtr element = sorting->getVisibleElementForIndex(indexPath.row);
        return element && sorting->canRemoveElementForRow(sorting->indexOfElement(element.get()));
    }
    return tableView_->isEditing();
}

void FenmarchDataSource::commitEditingStyle(TableView* tableView, TableViewCellEditingStyle style,
                                            const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    if (style != TableViewCellEditingStyle::Delete)
        return;
    FmSection* shown = section(indexPath.section);
    const FmElementPtr element = shown ? shown->getVisibleElementForIndex(indexPath.row) : nullptr;
    if (!element)
        return;
    // Rows are removed by their place among all rows, hidden ones included.
    const qint64 row = shown->indexOfElement(element.get());
    bool removed = false;
    // With one hidden row ahead of it, visible row 1 is raw row 2: the form is given 2, while the
    // table below is given the visible path. A sorting section removes through its own method,
    // which can report that nothing was removed.
    if (auto* sorting = dynamic_cast<FmSortingSection*>(shown))
        removed = sorting->removeElementForRow(row);
    else
        removed = shown->removeElementAt(row) != nullptr;
    // The table drops its row only when the form has dropped the element; otherwise their row
    // counts would no longer agree.
    if (removed)
        tableView_->deleteRowsAtIndexPaths({indexPath}, TableView::RowAnimation::Fade);
}

// Changes only the form's order and makes no row calls on the table. The source must be a sorting
// section, and both ends are turned into raw places before anything moves.
void FenmarchDataSource::moveRowAtIndexPath(TableView* tableView, const IndexPath& from,
                                            const IndexPath& to) {
    Q_UNUSED(tableView);
    auto* source = dynamic_cast<FmSortingSection*>(section(from.section));
    FmSection* target = section(to.section);
    const FmElementPtr moved = source ? source->getVisibleElementForIndex(from.row) : nullptr;
    if (!moved || !target)
        return;
    const qint64 rawFrom = source->indexOfElement(moved.get());
    if (target == source) {
        const FmElementPtr there = source->getVisibleElementForIndex(to.row);
        // With raw rows A, B (hidden), C, D, moving visible row 0 to visible row 2 passes raw 0
        // and raw 3, the places of A and D.
        source->moveElementFromRow(rawFrom, there ? source->indexOfElement(there.get()) : source->count());
        return;
    }
    // Between two sorting sections the row leaves one and joins the other.
    const FmElementPtr there = target->getVisibleElementForIndex(to.row);
    // A drop past the last visible row has no element there and gives count(), the end of the
    // section. Taking the place before the removal is sound because the two sections differ, so
    // the source's loss shifts nothing in the target.
    const qint64 rawTo = there ? target->indexOfElement(there.get()) : target->count();
    source->removeElementAt(rawFrom);
    target->insertElement(moved, rawTo);
}
