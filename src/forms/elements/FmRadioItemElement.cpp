/*
 * Draws one row of a single-choice list and turns a tap into the owner's new choice. The row keeps
 * no chosen state itself: ownerSelected() asks the owner, and both drawing and tapping compare the
 * answer with index_. A tap first moves the check mark between the cells on screen, then writes
 * the choice to the owner. After that a radio element's list is closed through the controller,
 * while a radio section runs its callback and stays open.
 */
#include "forms/elements/FmRadioItemElement.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/elements/FmRadioElement.h"
#include "forms/elements/FmRadioSection.h"
#include "forms/model/FmControllerProtocol.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QTimer>

FmRadioItemElement::FmRadioItemElement() = default;

FmRadioItemElement::FmRadioItemElement(quint64 index, FmRadioElement* radioElement)
    : index_(index), radioElement_(radioElement) {}

FmRadioItemElement::FmRadioItemElement(quint64 index, FmRadioSection* radioSection)
    : index_(index), radioSection_(radioSection) {}

// A radio element wins if both owners are set. With no owner the answer is -1, the same as for a
// radio section with nothing chosen, so an ordinary index never matches it.
qint64 FmRadioItemElement::ownerSelected() const {
    if (radioElement_)
        return radioElement_->selected();
    return radioSection_ ? radioSection_->selected() : -1;
}

TableViewCell* FmRadioItemElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                       FmControllerProtocol* controller) {
    TableViewCell* cell = FmLabelElement::getCellForTableView(tableView, controller);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Blue);
    // Both outcomes are written, so a cell that carried a mark before loses it. With index_ 2, an
    // owner answering 2 gives the check mark; 1 or -1 gives none.
    cell->setAccessoryType(ownerSelected() == qint64(index_) ? TableViewCell::AccessoryType::Checkmark
                                                             : TableViewCell::AccessoryType::None);
    cell->textLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const FmAppearancePtr look = appearance();
    QPalette palette = cell->textLabel()->palette();
    const QColor color = isEnabled() ? look->valueColorEnabled : look->valueColorDisabled;
    palette.setColor(QPalette::WindowText, color.isValid() ? color : QColor(Qt::black));
    cell->textLabel()->setPalette(palette);
    return cell;
}

void FmRadioItemElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                  const FmIndexPath& indexPath) {
    // Holds this row until the method returns, since the calls below run code that may drop the
    // list it belongs to.
    const FmElementPtr keep = weak_from_this().lock();
    FmLabelElement::selected(tableView, controller, indexPath);
    // Read before the owner is changed, because the old value is the only way to find the row that
    // loses its mark. With 1 chosen and row 3 tapped, row 1 is cleared and row 3 marked. This
    // relies on an item's index being its row number in the section.
    const qint64 chosen = ownerSelected();
    if (chosen != qint64(index_) && tableView) {
        if (TableViewCell* before = tableView->cellForRowAtIndexPath({indexPath.section, chosen}))
            before->setAccessoryType(TableViewCell::AccessoryType::None);
        if (TableViewCell* tapped = tableView->cellForRowAtIndexPath(indexPath))
            tapped->setAccessoryType(TableViewCell::AccessoryType::Checkmark);
    }
    if (FmRadioElement* radio = radioElement_) {
        // The owner must survive both calls below, as either may run code that lets go of it.
        const FmElementPtr keepRadio = radio->weak_from_this().lock();
        radio->setSelected(qint64(index_));
        radio->fieldDidEndEditing();
        // Taps are shut off for the closing delay, so a second pick cannot arrive while the list
        // waits to close.
        if (tableView)
            tableView->setUserInteractionEnabled(false);
        // The list closes a moment after the pick; not at all once its controller is gone.
        if (QObject* listObject = controller ? controller->controllerObject() : nullptr)
            QTimer::singleShot(CloseDelayMs, listObject,
                               [controller] { controller->popToPreviousRootElement(); });
    } else if (FmRadioSection* section = radioSection_) {
        if (tableView)
            tableView->deselectRowAtIndexPath(indexPath, true);
        // The choice is stored before the callback runs, so a callback that reads the section sees
        // the new index.
        section->setSelected(qint64(index_));
        if (section->onSelected())
            section->onSelected()();
    }
}
