#pragma once

#include "forms/cells/FmEntryTableViewCell.h"

#include <QPointer>

#include "platform/ui/DatePicker.h"
class FmDateTimeInlineElement;
class QLabel;

// The cell of an in-place date row: the value as text (centred, or as the detail beside the title);
// selecting the row docks a date picker under it. Its text field shows nothing itself: it only holds
// the keyboard focus while the picker is up (the arrow keys step the picker's parts).
class FmDateEntryTableViewCell : public FmEntryTableViewCell {
    Q_OBJECT
public:
    explicit FmDateEntryTableViewCell(
        const QString& reuseIdentifier = QStringLiteral("FenmarchformDateTimeInlineElement"),
        QWidget* parent = nullptr);
    ~FmDateEntryTableViewCell() override;

    // A new picker each time; the latest one made is kept class-wide.
    static DatePicker* getPickerForDate();
    static DatePicker* latestPicker();

    void prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) override;
    std::shared_ptr<FmDateTimeInlineElement> dateElement() const;
    QLabel* centeredLabel() const { return centeredLabel_; }
    DatePicker* pickerView() const { return picker_; }
    // The picker moved: the row takes its value.
    void dateChanged();
    // The text the row shows for its value.
    QString shownValue() const;

protected:
    void layoutSubviews() override;
    void textFieldDidBeginEditing() override;
    void textFieldDidEndEditing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* centeredLabel_;
    QPointer<DatePicker> picker_;
    int component_ = 0;
};
