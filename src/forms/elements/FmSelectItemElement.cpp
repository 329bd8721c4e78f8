/*
 * Draws one selectable row and applies taps to the section's list of chosen indexes. That list is
 * the only record of what is chosen: drawing reads it to pick a mark, and a tap edits it in place
 * and updates the affected cells to match. The section's flags decide whether a tap adds, removes
 * or replaces a choice.
 */
#include "forms/elements/FmSelectItemElement.h"

#include "forms/elements/FmSelectSection.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/Dispatch.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

FmSelectItemElement::FmSelectItemElement() = default;

FmSelectItemElement::FmSelectItemElement(quint64 index, FmSelectSection* section)
    : index_(index), selectSection_(section) {
    // value() yields an invalid QVariant for an index past the end, so such an index does not fail
    // here.
    if (section)
        setTitle(describe(section->items().value(qsizetype(index))));
}

QImage FmSelectItemElement::checkmarkImage() const {
    // The named image is looked up on first use and cached. Off the main thread the method returns
    // whatever is cached, possibly a null image, and a later call on the main thread does the
    // lookup.
    if (checkmarkImage_.isNull() && !checkmarkName_.isEmpty() && Dispatch::isMainThread())
        checkmarkImage_ = checkmarkName_.resolve();
    return checkmarkImage_;
}

void FmSelectItemElement::setCheckmarkImage(const QImage& image) {
    checkmarkImage_ = image;
    // Image and name exclude each other: with the name left in place, setting a null image would
    // bring the named one back on the next read.
    checkmarkName_ = {};
}

void FmSelectItemElement::setCheckmarkImageNamed(const QString& name) {
    checkmarkImage_ = QImage();
    checkmarkName_ = {name, FmNamedImage::Kind::Bundle};
}

TableViewCell* FmSelectItemElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                        FmControllerProtocol* controller) {
    TableViewCell* cell = FmLabelElement::getCellForTableView(tableView, controller);
    cell->setSelectionStyle(isEnabled() ? TableViewCell::SelectionStyle::Blue
                                        : TableViewCell::SelectionStyle::None);
    if (selectSection_ && selectSection_->selectedIndexes().contains(index_))
        updateCell(cell);
    else
        unmark(cell);
    return cell;
}

void FmSelectItemElement::updateCell(TableViewCell* cell) {
    if (!cell)
        return;
    const QImage mark = checkmarkImage();
    if (!mark.isNull()) {
        // Just one kind of mark stays on the cell: the standard type is cleared for an image, and
        // the image view is cleared for the standard mark.
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
        auto* view = new ImageView;
        view->setImage(QPixmap::fromImage(mark));
        // Sized in device-independent units: a 48 by 48 pixel image with a pixel ratio of 2 gets a
        // 24 by 24 view.
        view->resize(mark.deviceIndependentSize().toSize());
        cell->setAccessoryView(view);
    } else {
        cell->setAccessoryView(nullptr);
        cell->setAccessoryType(TableViewCell::AccessoryType::Checkmark);
    }
}

void FmSelectItemElement::unmark(TableViewCell* cell) {
    if (!cell)
        return;
    cell->setAccessoryView(nullptr);
    cell->setAccessoryType(TableViewCell::AccessoryType::None);
}

void FmSelectItemElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                   const FmIndexPath& indexPath) {
    // Keeps the row alive through the section's callback, which may replace the rows.
    const FmElementPtr keep = weak_from_this().lock();
    FmLabelElement::selected(tableView, controller, indexPath);
    FmSelectSection* section = selectSection_;
    if (!section)
        return;
    TableViewCell* tapped = tableView ? tableView->cellForRowAtIndexPath(indexPath) : nullptr;
    // A reference, so the edits below change the section's own list.
    QList<quint64>& chosen = section->selectedIndexes();
    const bool held = chosen.contains(index_);
    if (section->multipleAllowed()) {
        if (held) {
            unmark(tapped);
            chosen.removeAll(index_);
        } else {
            updateCell(tapped);
            chosen.append(index_);
        }
    } else if (held) {
        // In single-choice mode a tap on the chosen row clears it only if deselecting is allowed.
        // Otherwise the choice stays, yet the callback below still runs.
        if (section->deselectAllowed()) {
            chosen.removeAll(index_);
            unmark(tapped);
        }
    } else {
        // The earlier choice makes way for the new one: with 2 chosen and 5 tapped, row 2 loses
        // its mark and the list goes from {2} to {5}. The old index doubles as the row number of
        // the cell to unmark.
        if (!chosen.isEmpty()) {
            const quint64 before = chosen.first();
            if (tableView)
                unmark(tableView->cellForRowAtIndexPath({indexPath.section, qint64(before)}));
            chosen.removeAll(before);
        }
        updateCell(tapped);
        chosen.append(index_);
    }
    // Runs once the list and marks are up to date, so the callback reads the new choice.
    if (section->onSelected())
        section->onSelected()();
    if (tableView)
        tableView->deselectRowAtIndexPath(indexPath, true);
}
