#pragma once

#include "forms/model/FmRootElement.h"

// The row a list section shows when its collection is empty: its title, centred and grey. Tapping it
// does nothing.
class FmEmptyListElement : public FmRootElement {
    Q_GADGET
    FM_NODE
public:
    FmEmptyListElement();
    explicit FmEmptyListElement(const QString& title);

    // Label-like: it lines up with the section's titles.
    bool alignsTitleColumn() const override { return true; }

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
};
