#pragma once

#include "forms/model/FmElement.h"

// A row with a spinning wheel, shown while a section waits for its data. Tapping it does nothing.
class FmLoadingElement : public FmElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(qint64 indicatorStyle READ indicatorStyle WRITE setIndicatorStyle)
public:
    FmLoadingElement();

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;

    // The wheel's style: 0 large white, 1 white, 2 grey.
    qint64 indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(qint64 style) { indicatorStyle_ = style; }

private:
    qint64 indicatorStyle_ = 2;
};
