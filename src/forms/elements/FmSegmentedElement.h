#pragma once

#include "forms/elements/FmControllerRef.h"
#include "forms/elements/FmRadioElement.h"

class SegmentedControl;

// A choice shown as one segmented control filling the row. An item that names a bundle image shows
// that image (its text stays the item). It opens no list.
class FmSegmentedElement : public FmRadioElement {
    Q_GADGET
    FM_NODE
public:
    // The tag of the control in the cell.
    static constexpr int ControlTag = 4321;

    FmSegmentedElement();
    FmSegmentedElement(const QVariantList& items, qint64 selected, const QString& title = QString());

    // Always a new cell.
    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    // Builds no list.
    void setItems(const QVariantList& items) override;
    // The person chose a segment.
    void handleSegmentedControlValueChanged(int segment);
    bool canTakeFocus() const override { return false; }
    using FmRadioElement::selected;
    // Nothing opens from the row itself.
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;

private:
    FmControllerRef controller_;
};
