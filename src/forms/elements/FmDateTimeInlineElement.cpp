/*
 * Holds a moment that is edited directly in its table row and saved under the row's key. The cell
 * is reused or created by getCellForTableView and configured from this element, while the tick
 * accessors convert between the stored date and a number of seconds. Reading goes through the
 * virtual dateValue, so a subclass that overrides it also changes the ticks, the text and the
 * saved value.
 */
#include "forms/elements/FmDateTimeInlineElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/binding/FmValueConversion.h"
#include "forms/cells/FmDateEntryTableViewCell.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/ImageView.h"

#include <QLineEdit>

namespace {

const QString kIdentifier = QStringLiteral("FenmarchformDateTimeInlineElement");

} // namespace

FmDateTimeInlineElement::FmDateTimeInlineElement() : dateValue_(QDateTime::currentDateTime()) {
    setKeepSelected(true);
}

FmDateTimeInlineElement::FmDateTimeInlineElement(const QString& key) : FmDateTimeInlineElement() {
    setKey(key);
}

// The ISO text only goes to the label's value; the date that is edited and saved is dateValue_.
// This path uses the base's label initialiser, so initEntryTraits does not run.
FmDateTimeInlineElement::FmDateTimeInlineElement(const QString& title, const QDateTime& date, qint64 mode)
    : FmEntryElement(title, date.toString(Qt::ISODate)) {
    dateValue_ = date;
    mode_ = mode;
}

FmDateTimeInlineElement::FmDateTimeInlineElement(const QDateTime& date, qint64 mode)
    : FmDateTimeInlineElement(QString(), date, mode) {
    setTitle(QString());
}

void FmDateTimeInlineElement::setDateValue(const QDateTime& date) {
    dateValue_ = date;
}

QVariant FmDateTimeInlineElement::ticksValue() const {
    return FmValueConversion::ticksOf(dateValue());
}

void FmDateTimeInlineElement::setTicksValue(const QVariant& ticks) {
    if (KeyValueCoding::isNil(ticks))
        return;
    if (const std::optional<QVariant> seconds =
            convertedFor("ticksValue", ticks, QMetaType::fromType<double>()))
        setDateValue(FmValueConversion::dateFromTicks(seconds->toDouble()));
}

// The sign is dropped, so a date an hour ago and one an hour ahead read alike. A gap of 3725
// seconds gives "01:02:05"; hours are not wrapped into days, so 90000 seconds gives "25:00:00". An
// invalid date gives zeros, as secsTo then returns 0.
QString FmDateTimeInlineElement::textValue() const {
    const qint64 seconds = qAbs(QDateTime::currentDateTime().secsTo(dateValue()));
    return QString::asprintf("%02lli:%02lli:%02lli", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

TableViewCell* FmDateTimeInlineElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                            FmControllerProtocol* controller) {
    // Without a table, or when the table has no cell of this class to reuse, the cast gives null
    // and a new cell is made.
    auto* cell = qobject_cast<FmDateEntryTableViewCell*>(
        tableView ? tableView->dequeueReusableCellWithIdentifier(kIdentifier) : nullptr);
    if (!cell)
        cell = new FmDateEntryTableViewCell(kIdentifier);
    setController(controller);
    cell->prepareForElement(*this, tableView);
    cell->setSelectionStyle(isEnabled() ? TableViewCell::SelectionStyle::Blue
                                        : TableViewCell::SelectionStyle::None);
    // Set after prepareForElement, so the row's enabled state has the last word on the editor,
    // also in a reused cell.
    cell->editor()->setEnabled(isEnabled());
    cell->imageView()->setImage(QPixmap::fromImage(image()));
    cell->setLabelingPolicy(labelingPolicy());
    cell->layoutIfNeeded();
    return cell;
}

// A row without a key takes no part in the saved values.
void FmDateTimeInlineElement::fetchValueIntoObject(QVariant& object) {
    if (!key().isEmpty())
        KeyValueCoding::setValueForKey(object, key(), dateValue());
}
