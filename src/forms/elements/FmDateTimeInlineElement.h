#pragma once

#include "forms/elements/FmEntryElement.h"

#include <QDateTime>

// A date or time edited in place: the row shows the value and, while it is selected, a picker docks
// under it. Mode 3 makes it a count-down (FmCountdownElement).
class FmDateTimeInlineElement : public FmEntryElement {
    Q_GADGET
    FM_NODE
    Q_PROPERTY(QDateTime dateValue READ dateValue WRITE setDateValue)
    Q_PROPERTY(qint64 mode READ mode WRITE setMode)
    Q_PROPERTY(qint64 minuteInterval READ minuteInterval WRITE setMinuteInterval)
    Q_PROPERTY(bool centerLabel READ centerLabel WRITE setCenterLabel)
    Q_PROPERTY(QDateTime maximumDate READ maximumDate WRITE setMaximumDate)
    Q_PROPERTY(QDateTime minimumDate READ minimumDate WRITE setMinimumDate)
    Q_PROPERTY(QVariant ticksValue READ ticksValue WRITE setTicksValue)
public:
    // Now, kept selected after a tap.
    FmDateTimeInlineElement();
    explicit FmDateTimeInlineElement(const QString& key);
    FmDateTimeInlineElement(const QString& title, const QDateTime& date, qint64 mode);
    FmDateTimeInlineElement(const QDateTime& date, qint64 mode);

    TableViewCell* getCellForTableView(FmTableViewProtocol* tableView,
                                       FmControllerProtocol* controller) override;
    void fetchValueIntoObject(QVariant& object) override;
    // The time from now to the date, as hours, minutes and seconds.
    QString textValue() const override;

    virtual QDateTime dateValue() const { return dateValue_; }
    virtual void setDateValue(const QDateTime& date);
    // Seconds since 1970; nothing is ignored.
    virtual QVariant ticksValue() const;
    virtual void setTicksValue(const QVariant& ticks);
    qint64 mode() const { return mode_; }
    void setMode(qint64 mode) { mode_ = mode; }
    qint64 minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(qint64 minutes) { minuteInterval_ = minutes; }
    bool centerLabel() const { return centerLabel_; }
    void setCenterLabel(bool center) { centerLabel_ = center; }
    QDateTime maximumDate() const { return maximumDate_; }
    void setMaximumDate(const QDateTime& date) { maximumDate_ = date; }
    QDateTime minimumDate() const { return minimumDate_; }
    void setMinimumDate(const QDateTime& date) { minimumDate_ = date; }

private:
    QDateTime dateValue_;
    qint64 mode_ = 0;
    qint64 minuteInterval_ = 1;
    bool centerLabel_ = false;
    QDateTime maximumDate_;
    QDateTime minimumDate_;
};
