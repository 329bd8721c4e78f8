/*
 * Wraps a date picker in a dialog that reports one chosen date and closes. Done and the
 * quick-choice buttons all end in pick, which sends dateSelected with the origin and then accepts;
 * Cancel rejects without sending a date. The quick choices live in two lists sharing one index,
 * which each button's click handler captures.
 */
#include "platform/ui/DatePickerSheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DatePickerSheet::DatePickerSheet(const QString& title, DatePicker::Mode mode, const QDateTime& selected,
                                 QObject* origin, QWidget* parent)
    : QDialog(parent), origin_(origin) {
    // Closing deletes the sheet, so it must be created on the heap and not used by callers
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setAccessibleName(title.isEmpty() ? tr("Choose a date") : title);

    picker_ = new DatePicker(this);
    picker_->setMode(mode);
    picker_->setDate(selected);

    customLayout_ = new QVBoxLayout;
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setAccessibleName(cancel_->text());
    auto* doneButton = new QPushButton(tr("Done"), this);
    doneButton->setAccessibleName(doneButton->text());
    doneButton->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(doneButton, &QPushButton::clicked, this, &DatePickerSheet::pickShownDate);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel_);
    buttons->addStretch();
    buttons->addWidget(doneButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picker_);
    layout->addLayout(customLayout_);
    layout->addLayout(buttons);
}

void DatePickerSheet::addCustomButton(const QString& title, const QDateTime& date) {
    auto* button = new QPushButton(title, this);
    button->setAccessibleName(title);
    // Taken before the appends, so it is the position the new button and its date are about to
    // get; entries must not be reordered or removed later.
    const int index = static_cast<int>(customButtons_.size());
    customButtons_.append(button);
    customDates_.append(date);
    customLayout_->addWidget(button);
    connect(button, &QPushButton::clicked, this, [this, index] { chooseCustomButton(index); });
}

QStringList DatePickerSheet::customButtonTitles() const {
    QStringList titles;
    for (const QPushButton* button : customButtons_)
        titles.append(button->text());
    return titles;
}

void DatePickerSheet::setHideCancel(bool hide) {
    cancel_->setHidden(hide);
}

bool DatePickerSheet::isCancelHidden() const {
    return cancel_->isHidden();
}

void DatePickerSheet::showSheet() {
    open();
}

void DatePickerSheet::chooseCustomButton(int index) {
    // An index outside the list is ignored and the sheet stays open.
    if (index >= 0 && index < customDates_.size())
        pick(customDates_.at(index));
}

void DatePickerSheet::pickShownDate() {
    pick(picker_->date());
}

void DatePickerSheet::pick(const QDateTime& date) {
    // Lets one date through per sheet, even if a receiver of the signal picks again.
    if (picked_)
        return;
    picked_ = true;
    // Sent before accept, while the sheet is still open; the origin is null if it was destroyed
    // meanwhile.
    emit dateSelected(date, origin_.data());
    accept();
}
