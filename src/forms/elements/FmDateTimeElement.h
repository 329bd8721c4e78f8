#pragma once

#include "forms/model/FmRootElement.h"

#include <QDateTime>

// A date, a time or both, shown on the row and edited in a sub-form of in-place rows: a date row
// (key "date") for the modes with a date and a time row (key "time") for the modes with a time. When
// the sub-form closes, the parts it edited make the new value.
class FmDateTimeElement : public FmRootElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QDateTime dateValue READ dateValue WRITE setDateValue)
    Q_PROPERTY(qint64 mode READ mode WRITE setMode)
    Q_PROPERTY(qint64 minuteInterval READ minuteInterval WRITE setMinuteInterval)
    Q_PROPERTY(QVariant ticksValue READ ticksValue WRITE setTicksValue)
public:
    // Date and time; the sub-form is built.
    FmDateTimeElement();
    FmDateTimeElement(const QString& title, const QDateTime& date);

    // The root's cell with the value as its detail text.
    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    // Opens the sub-form; its closing sets the new value.
    void selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                  const FmIndexPath& indexPath) override;
    void fetchValueIntoObject(QVariant& object) override;

    // Rebuilds the sub-form's rows for the mode.
    void initializeRoot();
    // Gives the sub-form's rows the value (now when there is none).
    void updateElements();
    // Combines the parts the sub-form's rows hold, by mode, into the value; a part without a row
    // keeps the value's own (or now's, for the part the mode does not show).
    void takeValuesOfSubForm();

    QDateTime dateValue() const { return dateValue_; }
    void setDateValue(const QDateTime& date);
    qint64 mode() const { return mode_; }
    void setMode(qint64 mode);
    qint64 minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(qint64 minutes);
    QVariant ticksValue() const;
    // Seconds since 1970; nothing is ignored.
    void setTicksValue(const QVariant& ticks);

private:
    QDateTime dateValue_;
    qint64 mode_ = 2;
    qint64 minuteInterval_ = 1;
};
