#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

class QLabel;

// Picks a date, a time, both, or a duration, one column per part (day, month, year, hour, minute) with
// arrows above and below the value. It never takes the keyboard focus, so the editor it serves keeps
// it; that editor steps the parts with stepComponent. Main thread only.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    // Numbered as the phone toolkit numbers its picker modes.
    enum class Mode { Time = 0, Date = 1, DateAndTime = 2, CountDownTimer = 3 };
    enum class Component { Day, Month, Year, Hour, Minute };

    explicit DatePicker(QWidget* parent = nullptr);

    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    QDateTime date() const { return date_; }
    // Kept within the minimum and maximum.
    void setDate(const QDateTime& date);
    // Invalid: no bound.
    QDateTime minimumDate() const { return minimum_; }
    void setMinimumDate(const QDateTime& date);
    QDateTime maximumDate() const { return maximum_; }
    void setMaximumDate(const QDateTime& date);
    // Minutes move by this many (1 to 30).
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes);
    // The duration of the count-down mode, in seconds (under a day, in whole minutes).
    double countDownDuration() const { return duration_; }
    void setCountDownDuration(double seconds);

    // The parts the mode shows, left to right.
    QList<Component> components() const;
    // What a press of an arrow does: the part moves by that many steps and valueChanged is sent.
    void stepComponent(Component component, int steps);

    QSize sizeHint() const override;

signals:
    // A change by the user, not one set by the program.
    void valueChanged();

private:
    void rebuild();
    void refresh();
    QString shownValue(Component component) const;
    // The whole choice in words, as screen readers describe the picker.
    QString chosenText() const;
    QDateTime bounded(const QDateTime& date) const;

    Mode mode_ = Mode::DateAndTime;
    QDateTime date_ = QDateTime::currentDateTime();
    QDateTime minimum_;
    QDateTime maximum_;
    int minuteInterval_ = 1;
    double duration_ = 0;
    QList<QPair<Component, QLabel*>> shown_;
};
