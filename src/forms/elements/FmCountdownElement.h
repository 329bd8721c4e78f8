#pragma once

#include "forms/elements/FmDateTimeInlineElement.h"

// A duration picked in hours and minutes, kept as seconds; its date is always that long from now.
class FmCountdownElement : public FmDateTimeInlineElement {
    Q_GADGET
    FM_NODE
public:
    FmCountdownElement();

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;

    QDateTime dateValue() const override;
    // A count-down has no date of its own: logged and ignored.
    void setDateValue(const QDateTime& date) override;
    // The seconds.
    QVariant ticksValue() const override { return QVariant(ticks_); }
    void setTicksValue(const QVariant& ticks) override;

private:
    qint64 ticks_ = 0;
};
