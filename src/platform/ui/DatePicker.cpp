/*
 * Shows a date, a time or a duration as one column per part and lets each part be stepped. The
 * mode decides the parts, rebuild makes a column for each and records its value label in shown_,
 * and refresh writes the current values into those labels. Arrows, wheel and outside callers all
 * meet in stepComponent, which changes date_ or, in the count-down mode, duration_ through the
 * setters that keep them in range. Only stepComponent sends valueChanged; calling a setter
 * directly stays silent.
 */
#include "platform/ui/DatePicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

constexpr int kHeight = 250;

QString componentName(DatePicker::Component component) {
    switch (component) {
    case DatePicker::Component::Day:
        return DatePicker::tr("Day");
    case DatePicker::Component::Month:
        return DatePicker::tr("Month");
    case DatePicker::Component::Year:
        return DatePicker::tr("Year");
    case DatePicker::Component::Hour:
        return DatePicker::tr("Hour");
    case DatePicker::Component::Minute:
        return DatePicker::tr("Minute");
    }
    return {};
}

// One part: its arrows and value; the wheel over it steps it too.
class ComponentColumn : public QWidget {
public:
    ComponentColumn(DatePicker* picker, DatePicker::Component component, QLabel* value)
        : picker_(picker), component_(component) {
        setFocusPolicy(Qt::NoFocus);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(4, 4, 4, 4);
        const QString name = componentName(component);
        // The up arrow steps by 1 and the down arrow below by -1, through the same path as the
        // wheel.
        column->addWidget(arrow(QStringLiteral("\u25B2"), DatePicker::tr("Increase %1").arg(name), 1));
        value->setAlignment(Qt::AlignCenter);
        value->setAccessibleName(name);
        QFont big = value->font();
        big.setPointSizeF(big.pointSizeF() * 1.4);
        value->setFont(big);
        column->addWidget(value, 1);
        column->addWidget(arrow(QStringLiteral("\u25BC"), DatePicker::tr("Decrease %1").arg(name), -1));
    }

protected:
    void wheelEvent(QWheelEvent* event) override {
        // A standard wheel notch reports 120, so 240 gives two steps up and -120 one step down.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            picker_->stepComponent(component_, steps);
        // Accepted even when no step results, so the wheel does not go on to scroll a parent.
        event->accept();
    }

private:
    QToolButton* arrow(const QString& glyph, const QString& name, int step) {
        auto* button = new QToolButton(this);
        button->setText(glyph);
        button->setAccessibleName(name);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        // Holding the arrow down repeats clicked, and each repeat steps the part again.
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QToolButton::clicked, this,
                [this, step] { picker_->stepComponent(component_, step); });
        return button;
    }

    DatePicker* picker_;
    DatePicker::Component component_;
};

} // namespace

DatePicker::DatePicker(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(true);
    setAccessibleName(tr("Date picker"));
    // The layout must exist before rebuild, which fills it through layout().
    new QHBoxLayout(this);
    rebuild();
}

QSize DatePicker::sizeHint() const {
    return {320, kHeight};
}

void DatePicker::setMode(Mode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    rebuild();
}

void DatePicker::setDate(const QDateTime& date) {
    // An invalid date becomes the current time, which is then held to the bounds like any other.
    date_ = bounded(date.isValid() ? date : QDateTime::currentDateTime());
    refresh();
}

void DatePicker::setMinimumDate(const QDateTime& date) {
    minimum_ = date;
    // Setting the date again pulls it inside the new bound and redraws it.
    setDate(date_);
}

void DatePicker::setMaximumDate(const QDateTime& date) {
    maximum_ = date;
    setDate(date_);
}

void DatePicker::setMinuteInterval(int minutes) {
    minuteInterval_ = qBound(1, minutes, 30);
}

void DatePicker::setCountDownDuration(double seconds) {
    // Whole minutes are kept and the rest is cut off, then the count is held to 0 to 1439: 3725
    // seconds become 62 minutes, stored as 3720, and a full day is stored as 86340.
    const qint64 minutes = qint64(seconds) / 60;
    duration_ = double(qBound(qint64(0), minutes, qint64(24 * 60 - 1)) * 60);
    refresh();
}

QList<DatePicker::Component> DatePicker::components() const {
    switch (mode_) {
    case Mode::Time:
    case Mode::CountDownTimer:
        return {Component::Hour, Component::Minute};
    case Mode::Date:
        return {Component::Day, Component::Month, Component::Year};
    case Mode::DateAndTime:
        return {Component::Day, Component::Month, Component::Year, Component::Hour, Component::Minute};
    }
    return {};
}

QDateTime DatePicker::bounded(const QDateTime& date) const {
    QDateTime result = date;
    if (minimum_.isValid() && result < minimum_)
        result = minimum_;
    // Tested after the minimum, so the maximum wins if the two bounds cross.
    if (maximum_.isValid() && result > maximum_)
        result = maximum_;
    return result;
}

void DatePicker::stepComponent(Component component, int steps) {
    if (steps == 0 || !components().contains(component))
        return;
    if (mode_ == Mode::CountDownTimer) {
        const qint64 unit = component == Component::Hour ? 3600 : 60 * minuteInterval_;
        const qint64 day = 24 * 3600;
        // Durations wrap around a day: 23:30 plus an hour is 88200 seconds, which leaves 1800, or
        // 0:30. Going below zero leaves a negative remainder, so the next line adds a day: 0 less
        // one minute becomes 86340.
        const qint64 moved = (qint64(duration_) + steps * unit) % day;
        setCountDownDuration(double(moved < 0 ? moved + day : moved));
    } else {
        QDateTime moved = date_;
        switch (component) {
        case Component::Day:
            moved = moved.addDays(steps);
            break;
        case Component::Month:
            // Qt shortens the day to fit the month, so January 31 plus one month is the last day
            // of February.
            moved = moved.addMonths(steps);
            break;
        case Component::Year:
            moved = moved.addYears(steps);
            break;
        case Component::Hour:
            moved = moved.addSecs(qint64(steps) * 3600);
            break;
        case Component::Minute:
            // Adds to the minute shown without snapping to a multiple: with an interval of 15,
            // 10:07 becomes 10:22. Overflow carries into the hour and the day.
            moved = moved.addSecs(qint64(steps) * 60 * minuteInterval_);
            break;
        }
        setDate(moved);
    }
    emit valueChanged();
}

void DatePicker::rebuild() {
    QLayout* row = layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        // takeAt hands over the layout item but not its widget, so both are deleted. The value
        // label goes with its column, which is why shown_ must be cleared before refresh uses it
        // again.
        delete item->widget();
        delete item;
    }
    shown_.clear();
    for (const Component component : components()) {
        // Made without a parent; the column's layout gives it one when it is added.
        auto* value = new QLabel;
        row->addWidget(new ComponentColumn(this, component, value));
        shown_.append({component, value});
    }
    refresh();
}

QString DatePicker::shownValue(Component component) const {
    if (mode_ == Mode::CountDownTimer) {
        const qint64 seconds = qint64(duration_);
        // 5400 seconds show as 1 hours and 30 min.
        return component == Component::Hour ? tr("%1 hours").arg(seconds / 3600)
                                            : tr("%1 min").arg(seconds / 60 % 60);
    }
    const QLocale locale;
    switch (component) {
    case Component::Day:
        return QString::number(date_.date().day());
    case Component::Month:
        return locale.monthName(date_.date().month(), QLocale::ShortFormat);
    case Component::Year:
        return QString::number(date_.date().year());
    case Component::Hour:
        return date_.time().toString(QStringLiteral("HH"));
    case Component::Minute:
        return date_.time().toString(QStringLiteral("mm"));
    }
    return {};
}

void DatePicker::refresh() {
    for (const auto& [component, label] : std::as_const(shown_)) {
        label->setText(shownValue(component));
        // The label is named by its part; readers hear the value as its description.
        label->setAccessibleDescription(label->text());
    }
    setAccessibleDescription(chosenText());
}

QString DatePicker::chosenText() const {
    const QLocale locale;
    switch (mode_) {
    case Mode::Time:
        return locale.toString(date_.time(), QLocale::ShortFormat);
    case Mode::Date:
        return locale.toString(date_.date(), QLocale::LongFormat);
    case Mode::DateAndTime:
        return locale.toString(date_, QLocale::LongFormat);
    case Mode::CountDownTimer:
        return QStringList{shownValue(Component::Hour), shownValue(Component::Minute)}.join(QLatin1Char(' '));
    }
    return {};
}
