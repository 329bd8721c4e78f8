/*
 * Shows a date, a time or both on one row and lets the user change them in a sub-form. The row is
 * itself the root of that sub-form: initializeRoot fills it with in-place rows for the current
 * mode, and selected opens it. When the sub-form is about to disappear, its callback runs
 * takeValuesOfSubForm, which reads the rows by key and merges them into dateValue_. Setting the
 * value goes the other way, through updateElements, so the row and its sub-form hold the same
 * moment.
 */
#include "forms/elements/FmDateTimeElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/binding/FmValueConversion.h"
#include "forms/elements/FmDateFormat.h"
#include "forms/elements/FmDateTimeInlineElement.h"
#include "forms/model/FmControllerProtocol.h"
#include "forms/model/FmSection.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"

#include <QDebug>
#include <QLabel>

namespace {

const QString kDate = QStringLiteral("date");
const QString kTime = QStringLiteral("time");

std::shared_ptr<FmDateTimeInlineElement> inlineRow(qint64 mode, const QString& key, const QDateTime& date,
                                                   qint64 minuteInterval) {
    auto row = std::make_shared<FmDateTimeInlineElement>(date, mode);
    row->setKey(key);
    row->setCenterLabel(true);
    row->setHiddenToolbar(true);
    row->setMinuteInterval(minuteInterval);
    return row;
}

} // namespace

FmDateTimeElement::FmDateTimeElement() {
    setGrouped(true);
    initializeRoot();
}

FmDateTimeElement::FmDateTimeElement(const QString& title, const QDateTime& date) : dateValue_(date) {
    setGrouped(true);
    setTitle(title);
    // Built here too: a row made with a title and a date would otherwise have nothing to open.
    initializeRoot();
}

// The existing sub-form rows are kept and only receive the new date. Mode and interval changes
// rebuild them instead, because they alter which rows exist or how they are set up.
void FmDateTimeElement::setDateValue(const QDateTime& date) {
    dateValue_ = date;
    updateElements();
}

// The rebuild discards the old in-place rows, so a pointer to one taken earlier no longer belongs
// to this form.
void FmDateTimeElement::setMode(qint64 mode) {
    mode_ = mode;
    initializeRoot();
}

void FmDateTimeElement::setMinuteInterval(qint64 minutes) {
    minuteInterval_ = minutes;
    initializeRoot();
}

QVariant FmDateTimeElement::ticksValue() const {
    return FmValueConversion::ticksOf(dateValue_);
}

void FmDateTimeElement::setTicksValue(const QVariant& ticks) {
    if (KeyValueCoding::isNil(ticks))
        return;
    // A value that can't be converted leaves the present date untouched.
    if (const std::optional<QVariant> seconds =
            convertedFor("ticksValue", ticks, QMetaType::fromType<double>()))
        setDateValue(FmValueConversion::dateFromTicks(seconds->toDouble()));
}

// Clearing first makes repeated calls harmless, as there is one section afterwards however often
// the mode or interval changes. A mode other than 0, 1 or 2 leaves that section without rows.
void FmDateTimeElement::initializeRoot() {
    removeAllSections();
    auto section = std::make_shared<FmSection>(mode_ == 2 ? QStringLiteral("\n") : QStringLiteral("\n\n"));
    const QDateTime date = dateValue_.isValid() ? dateValue_ : QDateTime::currentDateTime();
    if (mode_ == 1 || mode_ == 2)
        section->addElement(inlineRow(1, kDate, date, minuteInterval_));
    if (mode_ == 0 || mode_ == 2)
        section->addElement(inlineRow(0, kTime, date, minuteInterval_));
    addSection(section);
}

// A key without a row in the current mode is skipped, because the cast of a null pointer is null.
// With no valid date the rows show now, but dateValue_ itself stays invalid.
void FmDateTimeElement::updateElements() {
    const QDateTime date = dateValue_.isValid() ? dateValue_ : QDateTime::currentDateTime();
    for (const QString& key : {kDate, kTime})
        if (const auto row = std::dynamic_pointer_cast<FmDateTimeInlineElement>(elementWithKey(key)))
            row->setDateValue(date);
}

void FmDateTimeElement::takeValuesOfSubForm() {
    const FmSectionPtr section = getSectionForIndex(0);
    if (!section)
        return;
    QVariant values = QVariantMap();
    section->fetchValueIntoObject(values);
    const QVariantMap parts = values.toMap();
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime own = dateValue_.isValid() ? dateValue_ : now;
    // A missing or unreadable part falls back to the row's own moment, so the merge below works
    // with a valid date and time.
    const auto part = [&](const QString& key) {
        const QDateTime given = parts.value(key).toDateTime();
        return given.isValid() ? given : own;
    };
    QDate day;
    QTime time;
    switch (mode_) {
    // Each row carries a full moment but only its own half counts: a date row at 3 March 09:00 and
    // a time row at 7 March 18:45 give 3 March 18:45.
    case 2:
        day = part(kDate).date();
        time = part(kTime).time();
        break;
    case 1:
        day = part(kDate).date();
        // A date-only row still stores a full moment, with the present clock time as its other
        // half.
        time = now.time();
        break;
    case 0:
        day = now.date();
        time = part(kTime).time();
        break;
    default:
        qWarning() << "This control was not created to handle this time of UIDatePickerMode";
        return;
    }
    // Building the time from hour, minute and second drops milliseconds, so 14:30:05.250 becomes
    // 14:30:05. Going through setDateValue also hands the merged moment back to both rows.
    setDateValue(QDateTime(day, QTime(time.hour(), time.minute(), time.second())));
}

TableViewCell* FmDateTimeElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                      FmControllerProtocol* controller) {
    TableViewCell* cell = FmRootElement::getCellForTableView(tableView, controller);
    if (QLabel* detail = cell->detailTextLabel())
        detail->setText(FmDateFormat::format(dateValue_, mode_));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    return cell;
}

void FmDateTimeElement::selected(FmTableViewProtocol* tableView, FmControllerProtocol* controller,
                                 const FmIndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    // The lock gives null unless a shared_ptr owns this row, and the sub-form needs shared
    // ownership of its root.
    const auto self = std::static_pointer_cast<FmDateTimeElement>(weak_from_this().lock());
    if (!hasSectionArray() || !controller || !self)
        return;
    ViewController* subForm = controller->controllerForRoot(self);
    auto* form = dynamic_cast<FmControllerProtocol*>(subForm);
    if (!form) {
        // The controller made here has not been displayed yet, so it is deleted here when it can't
        // act as a form.
        delete subForm;
        return;
    }
    // The callback holds the row weakly, so it neither keeps the row alive nor touches one that is
    // gone when the sub-form closes.
    const std::weak_ptr<FmDateTimeElement> row = self;
    form->setWillDisappearCallback([row] {
        if (const auto element = row.lock())
            element->takeValuesOfSubForm();
    });
    controller->displayViewController(subForm, Normal);
    // Selecting the first row opens its picker at once: the date row in modes 1 and 2, the time
    // row in mode 0.
    if (FmTableViewProtocol* table = form->formTableView()) {
        table->setScrollEnabled(false);
        table->selectRowAtIndexPath({0, 0}, false);
    }
}

void FmDateTimeElement::fetchValueIntoObject(QVariant& object) {
    if (!key().isEmpty())
        KeyValueCoding::setValueForKey(object, key(), dateValue_);
}
