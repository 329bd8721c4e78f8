#pragma once

#include "forms/elements/FmLabelElement.h"

// An action row: a tap sends its controllerAction to the form's controller ("onSave:" on the Save
// row of every form). A disabled button does nothing.
class FmButtonElement : public FmLabelElement {
    Q_GADGET
    FM_NODE
public:
    FmButtonElement();
    explicit FmButtonElement(const QString& title);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    // A button has no title column of its own.
    bool alignsTitleColumn() const override { return false; }
};
