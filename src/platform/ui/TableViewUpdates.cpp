// Batched row and section changes, editing mode, moves and deletes of the table view.
#include "platform/ui/TableView.h"

#include "platform/ui/TableViewCell.h"

#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kDeleteControlSize = 26;

// Where an index goes when the deleted indexes (old numbering) go and the inserted ones (new numbering)
// come; none when it was deleted.
std::optional<qint64> mapIndex(qint64 index, QList<qint64> deleted, QList<qint64> inserted) {
    // A deleted index has no new place, even when the same number is inserted again: the row that
    // then bears the number is another one.
    if (deleted.contains(index))
        return std::nullopt;
    std::sort(deleted.begin(), deleted.end());
    // The loop below stops at the first insert past the mapped index, which is right only in
    // ascending order. Both lists are taken by value, so the sorting leaves the caller's batch
    // alone.
    std::sort(inserted.begin(), inserted.end());
    // Deletes come off first, then each insert at or before the place reached so far pushes it on
    // by one. Index 5 with 1 and 3 deleted and 0 and 4 inserted: 5 - 2 = 3, the insert at 0 makes
    // it 4, the insert at 4 makes it 5.
    qint64 mapped =
        index - std::count_if(deleted.cbegin(), deleted.cend(), [index](qint64 d) { return d < index; });
    for (qint64 in : inserted) {
        if (in <= mapped)
            ++mapped;
        else
            break;
    }
    return mapped;
}

} // namespace

bool TableView::Batch::isEmpty() const {
    return deletedSections.isEmpty() && insertedSections.isEmpty() && deletedRows.isEmpty() &&
           insertedRows.isEmpty() && reloadedRows.isEmpty() && !moved;
}

void TableView::beginUpdates() {
    ++updateDepth_;
}

void TableView::endUpdates() {
    // An end without a begin is ignored, so the depth cannot fall below zero.
    if (updateDepth_ == 0)
        return;
    // Only the outermost end applies the batch; inner pairs just add to it.
    if (--updateDepth_ > 0)
        return;
    // The pending batch is emptied before it is applied, because applyBatch asks the data source
    // questions: a change requested from there starts a new batch and is not mixed into this one.
    const Batch batch = pending_;
    pending_ = Batch{};
    applyBatch(batch);
}

void TableView::scheduleFlush() {
    // Outside beginUpdates/endUpdates every call is a batch of its own.
    if (updateDepth_ > 0)
        return;
    const Batch batch = pending_;
    pending_ = Batch{};
    applyBatch(batch);
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    Q_UNUSED(animation);
    pending_.insertedRows += indexPaths;
    scheduleFlush();
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    Q_UNUSED(animation);
    pending_.deletedRows += indexPaths;
    scheduleFlush();
}

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    Q_UNUSED(animation);
    // A reloaded row maps to no place, so applyBatch hands its cell to enqueue, and a selection on
    // that row is dropped.
    pending_.reloadedRows += indexPaths;
    scheduleFlush();
}

void TableView::insertSections(const QList<qint64>& sections, RowAnimation animation) {
    Q_UNUSED(animation);
    pending_.insertedSections += sections;
    scheduleFlush();
}

void TableView::deleteSections(const QList<qint64>& sections, RowAnimation animation) {
    Q_UNUSED(animation);
    pending_.deletedSections += sections;
    scheduleFlush();
}

std::optional<IndexPath> TableView::mapIndexPath(const IndexPath& old, const Batch& batch,
                                                 const QList<qint64>& newRowCounts) const {
    if (batch.moved) {
        const auto& [from, to] = *batch.moved;
        if (old == from)
            return to;
        Batch asChange;
        asChange.deletedRows = {from};
        asChange.insertedRows = {to};
        return mapIndexPath(old, asChange, newRowCounts);
    }
    if (batch.deletedRows.contains(old) || batch.reloadedRows.contains(old))
        return std::nullopt;
    const std::optional<qint64> section =
        mapIndex(old.section, batch.deletedSections, batch.insertedSections);
    // The counts come from the data source's new state; a place they do not cover gives none, and
    // this check also keeps the at() below in range.
    if (!section || *section >= newRowCounts.size())
        return std::nullopt;
    QList<qint64> deleted, inserted;
    // Deleted rows are named in the old numbering and inserted ones in the new, so the first are
    // matched by the old section and the second by the mapped one.
    for (const IndexPath& path : batch.deletedRows)
        if (path.section == old.section)
            deleted.append(path.row);
    for (const IndexPath& path : batch.insertedRows)
        if (path.section == *section)
            inserted.append(path.row);
    const std::optional<qint64> row = mapIndex(old.row, deleted, inserted);
    if (!row || *row >= newRowCounts.at(*section))
        return std::nullopt;
    return IndexPath{*section, *row};
}

void TableView::applyBatch(const Batch& batch) {
    if (batch.isEmpty())
        return;
    releaseSectionViews();
    // The row counts are read after the rebuild, since mapIndexPath checks its results against the
    // state after the change.
    rebuildGeometry();
    QList<qint64> rowCounts;
    for (qint64 s = 0; s < sections_.size(); ++s)
        rowCounts.append(numberOfRowsInSection(s));
    // The cells are put back under new paths from a copy; renaming them in place could overwrite a
    // cell that has not been moved yet.
    const auto shown = visible_;
    visible_.clear();
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const std::optional<IndexPath> moved = mapIndexPath(it.key(), batch, rowCounts);
        // A cell whose row is gone, or whose new path is already taken, is handed to enqueue, so
        // no cell drops out of sight of the table.
        if (moved && !visible_.contains(*moved))
            visible_.insert(*moved, it.value());
        else
            enqueue(it.value());
    }
    if (selected_)
        selected_ = mapIndexPath(*selected_, batch, rowCounts);
    // Whether a row may move is asked by path, and the paths have just changed, so each kept cell
    // is asked about again.
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it)
        configureForEditing(it.value(), it.key());
    updateScrollBars();
    layoutCells();
}

// ---- editing ----

void TableView::setEditing(bool editing, bool animated) {
    Q_UNUSED(animated);
    if (editing == editing_)
        return;
    editing_ = editing;
    for (auto it = visible_.cbegin(); it != visible_.cend(); ++it) {
        // The cell enters editing first; configureForEditing then takes the grip away where the
        // row may not move.
        it.value()->setEditing(editing);
        configureForEditing(it.value(), it.key());
    }
    layoutCells();
}

void TableView::configureForEditing(TableViewCell* cell, const IndexPath& indexPath) {
    if (!editing_)
        return;
    // The grip shows only on rows the data source lets move.
    if (!dataSource_ || !dataSource_->canMoveRowAtIndexPath(this, indexPath))
        cell->setShowsReorderControl(false);
}

void TableView::placeDeleteControl(TableViewCell* cell, const IndexPath& indexPath) {
    // The order of the tests matters: data source and delegate are asked only while editing and
    // only when they are set.
    const bool wanted =
        editing_ && dataSource_ && dataSource_->canEditRowAtIndexPath(this, indexPath) && delegate_ &&
        delegate_->editingStyleForRowAtIndexPath(this, indexPath) == TableViewCellEditingStyle::Delete;
    if (!wanted) {
        // A lookup with value() leaves the map as it is, where the operator[] further down would
        // add an empty entry for the cell.
        if (QToolButton* shown = deleteControls_.value(cell))
            shown->hide();
        return;
    }
    // One button per cell, made when first wanted and then reused. It is a child of the cell and
    // goes with it; the QPointer then reads null and a new button can be made.
    QPointer<QToolButton>& control = deleteControls_[cell];
    if (!control) {
        control = new QToolButton(cell);
        control->setText(QStringLiteral("\u2212"));
        control->setAccessibleName(tr("Delete"));
        control->setToolTip(tr("Delete"));
        control->setAutoRaise(true);
        control->setFixedSize(kDeleteControlSize, kDeleteControlSize);
        const QPointer<TableViewCell> guard(cell);
        // The path is looked up at the click and not captured, because the cell may stand for
        // another row by then. The guard covers a cell that has been destroyed.
        connect(control, &QToolButton::clicked, this, [this, guard] {
            if (!guard)
                return;
            if (const std::optional<IndexPath> path = indexPathForCell(guard))
                commitDeleteForRowAtIndexPath(*path);
        });
    }
    const int grip = cell->showsReorderControl() ? ReorderGripWidth : 0;
    // Against the right edge with a 4 point gap, left of the grip if there is one, and centred in
    // height: a cell of 320 by 44 without a grip puts it at 320 - 26 - 4 = 290 and (44 - 26) / 2 =
    // 9.
    control->move(cell->width() - grip - kDeleteControlSize - 4, (cell->height() - kDeleteControlSize) / 2);
    control->show();
    control->raise();
}

void TableView::commitDeleteForRowAtIndexPath(const IndexPath& indexPath) {
    if (!dataSource_ || !dataSource_->canEditRowAtIndexPath(this, indexPath))
        return;
    // Nothing is removed here: the row stays until the data source reports the delete through the
    // update calls above.
    dataSource_->commitEditingStyle(this, TableViewCellEditingStyle::Delete, indexPath);
}

bool TableView::moveRowInteractively(const IndexPath& from, const IndexPath& proposed) {
    if (!dataSource_ || !dataSource_->canMoveRowAtIndexPath(this, from))
        return false;
    IndexPath to =
        delegate_ ? delegate_->targetIndexPathForMoveFromRowAtIndexPath(this, from, proposed) : proposed;
    // The delegate may answer with any path. A section that does not exist refuses the move, while
    // a row out of range is only clamped.
    if (to.section < 0 || to.section >= sections_.size())
        return false;
    // Within its section a row can go to any existing place; into another, also after the last row.
    const qint64 room = numberOfRowsInSection(to.section) - (to.section == from.section ? 1 : 0);
    // In a section of 5 rows, a row of its own can go to 0 to 4 and one from another section to 0
    // to 5. The inner maximum keeps the range valid when there is no room.
    to.row = qBound<qint64>(0, to.row, qMax<qint64>(0, room));
    if (to == from)
        return false;
    // The data source moves its row first, because applyBatch reads the row counts anew and maps
    // the cells to that state.
    dataSource_->moveRowAtIndexPath(this, from, to);
    Batch batch;
    batch.moved = std::make_pair(from, to);
    applyBatch(batch);
    return true;
}
