#pragma once

#include "platform/ui/DatePicker.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QPointer>

class QPushButton;
class QVBoxLayout;

// A small sheet around a date picker: Done hands over the wheel's date, a quick-choice button hands over
// its own date; either closes the sheet. It opens without a nested event loop and deletes itself when
// closed. Main thread only.
class DatePickerSheet : public QDialog {
    Q_OBJECT
public:
    // origin: what opened the sheet (a toolbar button); handed back with the picked date.
    DatePickerSheet(const QString& title, DatePicker::Mode mode, const QDateTime& selected, QObject* origin,
                    QWidget* parent = nullptr);

    DatePicker* picker() const { return picker_; }
    QObject* origin() const { return origin_; }

    // A quick choice shown under the picker.
    void addCustomButton(const QString& title, const QDateTime& date);
    QStringList customButtonTitles() const;
    QDateTime customButtonDate(int index) const { return customDates_.value(index); }
    void setHideCancel(bool hide);
    bool isCancelHidden() const;

    // Opens the sheet and returns at once.
    void showSheet();
    // What the buttons do; also for code.
    void chooseCustomButton(int index);
    void pickShownDate();

signals:
    void dateSelected(const QDateTime& date, QObject* origin);

private:
    void pick(const QDateTime& date);

    DatePicker* picker_ = nullptr;
    QVBoxLayout* customLayout_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QList<QPushButton*> customButtons_;
    QList<QDateTime> customDates_;
    QPointer<QObject> origin_;
    bool picked_ = false;
};
