/*
 * Lets a date row be edited with a picker while its text field, kept read-only and transparent,
 * does nothing but hold the focus. When the field gains the focus, a new picker is set up from the
 * element and docked; its valueChanged signal leads to dateChanged, which stores the value and
 * prepares the cell again so that the labels follow. Losing the focus takes the picker out of the
 * dock and disposes of it. picker_ is set for that span, and both dateChanged and the arrow keys
 * depend on it.
 */
#include "forms/cells/FmDateEntryTableViewCell.h"

#include "forms/appearance/FmAppearance.h"
#include "forms/cells/FmTextField.h"
#include "forms/elements/FmDateFormat.h"
#include "forms/elements/FmDateTimeInlineElement.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/InputDock.h"

#include <QKeyEvent>
#include <QLabel>

namespace {

QPointer<DatePicker>& latest() {
    // The guarded pointer turns null when the picker is destroyed, so latestPicker then returns
    // null rather than a dead object.
    static QPointer<DatePicker> picker;
    return picker;
}

} // namespace

FmDateEntryTableViewCell::FmDateEntryTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : FmEntryTableViewCell(CellStyle::Value1, reuseIdentifier, new FmTextField, parent),
      centeredLabel_(new QLabel(contentView())) {
    setSelectionStyle(SelectionStyle::Blue);
    centeredLabel_->setAlignment(Qt::AlignCenter);
    centeredLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = centeredLabel_->font();
    font.setPointSizeF(17);
    centeredLabel_->setFont(font);
    // The field only holds the focus: it shows nothing and takes no typing.
    QLineEdit* field = editor();
    field->setReadOnly(true);
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->installEventFilter(this);
}

FmDateEntryTableViewCell::~FmDateEntryTableViewCell() {
    // The picker is made without a parent, so the cell deletes it; the QPointer is null if it has
    // already gone.
    delete picker_.data();
}

DatePicker* FmDateEntryTableViewCell::getPickerForDate() {
    auto* picker = new DatePicker;
    latest() = picker;
    return picker;
}

DatePicker* FmDateEntryTableViewCell::latestPicker() {
    return latest().data();
}

std::shared_ptr<FmDateTimeInlineElement> FmDateEntryTableViewCell::dateElement() const {
    return std::dynamic_pointer_cast<FmDateTimeInlineElement>(entryElement_);
}

QString FmDateEntryTableViewCell::shownValue() const {
    const auto element = dateElement();
    if (!element)
        return {};
    // Mode 3 is a length of time held in ticksValue; the other modes show dateValue.
    if (element->mode() == 3)
        return FmDateFormat::formatInterval(element->ticksValue().toLongLong());
    return FmDateFormat::format(element->dateValue(), element->mode(), element->customDateFormat);
}

void FmDateEntryTableViewCell::prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) {
    FmEntryTableViewCell::prepareForElement(element, tableView);
    QLineEdit* field = editor();
    // The base call has just made the field editable again, as it does for a reused cell.
    field->setReadOnly(true);
    const auto date = dateElement();
    const QString value = shownValue();
    if (date && date->centerLabel()) {
        textLabel()->clear();
        centeredLabel_->setText(value);
        if (QLabel* detail = detailTextLabel())
            detail->clear();
    } else {
        textLabel()->setText(element.title());
        centeredLabel_->clear();
        if (QLabel* detail = detailTextLabel())
            detail->setText(value);
    }
    setEditorText(value);
    // Set after the base call, which gives the field a visible text colour; here the labels show
    // the value instead.
    QPalette hidden = field->palette();
    hidden.setColor(QPalette::Text, Qt::transparent);
    hidden.setColor(QPalette::PlaceholderText, Qt::transparent);
    hidden.setColor(QPalette::Highlight, Qt::transparent);
    hidden.setColor(QPalette::HighlightedText, Qt::transparent);
    field->setPalette(hidden);
    field->setAccessibleDescription(value);
    QPalette palette = centeredLabel_->palette();
    const QColor color = element.appearance()->entryTextColorEnabled;
    palette.setColor(QPalette::WindowText, color.isValid() ? color : QColor(Qt::black));
    centeredLabel_->setPalette(palette);
    layoutIfNeeded();
}

void FmDateEntryTableViewCell::layoutSubviews() {
    FmEntryTableViewCell::layoutSubviews();
    centeredLabel_->setGeometry(contentView()->rect().adjusted(10, 10, -10, -10));
    // The field covers the row so that a click on the row gives it the focus.
    editor()->setGeometry(contentView()->rect());
    // The field now covers the same area as the labels, so it goes beneath them.
    editor()->lower();
}

void FmDateEntryTableViewCell::textFieldDidBeginEditing() {
    const auto element = dateElement();
    if (!element)
        return;
    delete picker_.data();
    DatePicker* picker = getPickerForDate();
    picker_ = picker;
    // The mode is clamped to 0 through 3 before the cast, so -1 becomes 0.
    picker->setMode(static_cast<DatePicker::Mode>(qBound(qint64(0), element->mode(), qint64(3))));
    picker->setMaximumDate(element->maximumDate());
    picker->setMinimumDate(element->minimumDate());
    picker->setMinuteInterval(int(element->minuteInterval()));
    if (element->mode() == 3)
        picker->setCountDownDuration(element->ticksValue().toDouble());
    else if (element->dateValue().isValid())
        picker->setDate(element->dateValue());
    picker->setAccessibleName(element->caption());
    // Connected after the picker is filled, so a signal raised by setting its start value would
    // not reach dateChanged.
    connect(picker, &DatePicker::valueChanged, this, &FmDateEntryTableViewCell::dateChanged);
    component_ = 0;
    InputDock::setInputView(editor(), picker);
    InputDock::reloadInputViews(editor());
    FmEntryTableViewCell::textFieldDidBeginEditing();
    setSelected(true);
}

void FmDateEntryTableViewCell::textFieldDidEndEditing() {
    editor()->setClearButtonEnabled(false);
    // The base version is not called, because it would store the formatted text as the element's
    // text value.
    finishEditing();
    setSelected(false);
    InputDock::setInputView(editor(), nullptr);
    if (picker_) {
        picker_->hide();
        // Deletion is deferred, since one of the picker's own signals may still be running; hiding
        // it takes it off the screen at once.
        picker_->deleteLater();
    }
    picker_.clear();
}

void FmDateEntryTableViewCell::dateChanged() {
    const auto element = dateElement();
    if (!element || !picker_)
        return;
    if (element->mode() == 3)
        element->setTicksValue(picker_->countDownDuration());
    else
        element->setDateValue(picker_->date());
    // The element is written first, as this call rebuilds the shown text from it; the change is
    // reported once the row is up to date.
    prepareForElement(*element, fenmarchformTableView());
    element->handleEditingChanged(this);
}

bool FmDateEntryTableViewCell::eventFilter(QObject* watched, QEvent* event) {
    // The arrow keys work the picker: left and right choose a part, up and down step it.
    if (watched == editor() && event->type() == QEvent::KeyPress && picker_) {
        const QList<DatePicker::Component> parts = picker_->components();
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
            // The index stops at both ends: with three parts, Right at 2 stays at 2 and Left at 0
            // stays at 0.
            component_ = qMax(0, component_ - 1);
            return true;
        case Qt::Key_Right:
            component_ = qMin(int(parts.size()) - 1, component_ + 1);
            return true;
        case Qt::Key_Up:
            picker_->stepComponent(parts.value(component_), 1);
            return true;
        case Qt::Key_Down:
            picker_->stepComponent(parts.value(component_), -1);
            return true;
        default:
            break;
        }
    }
    return FmEntryTableViewCell::eventFilter(watched, event);
}
