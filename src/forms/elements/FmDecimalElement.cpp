/*
 * Keeps a number for a text-entry row and converts it between stored, typed and displayed forms.
 * The fraction digits decide everything: with none the number is a qint64, otherwise a double.
 * Typed text is read as one run of digits and scaled down, and formattedNumber writes the result
 * in the user's locale. Since setNumberValue converts by the fraction digits in force at that
 * moment, set them before giving the number.
 */
#include "forms/elements/FmDecimalElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/binding/FmValueConversion.h"
#include "forms/cells/FmDecimalTableViewCell.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/ImageView.h"

#include <QDebug>
#include <QLineEdit>
#include <QLocale>
#include <cmath>

namespace {

const QString kIdentifier = QStringLiteral("FenmarchformDecimalElement");

// Two fraction digits give 100, the divisor that turns the typed digits 123 into 1.23.
double scaleOf(quint64 fractionDigits) {
    return std::pow(10.0, double(fractionDigits));
}

} // namespace

// The explicit qint64 gives the variant the same type that setNumberValue stores for a row without
// fraction digits.
FmDecimalElement::FmDecimalElement() : numberValue_(qint64(0)) {
    keyboardType = KeyboardDecimalPad;
}

FmDecimalElement::FmDecimalElement(const QString& title, const QVariant& value)
    : FmEntryElement(title, value) {}

std::shared_ptr<FmDecimalElement> FmDecimalElement::initWithValue(const QVariant& number) {
    auto element = std::make_shared<FmDecimalElement>();
    element->setNumberValue(number);
    return element;
}

// The two-argument constructor sets neither a number nor a keyboard, so both follow here. The new
// row still has no fraction digits, so the number is converted as a whole one; if it is refused,
// the row stays without a number.
std::shared_ptr<FmDecimalElement> FmDecimalElement::initWithTitle(const QString& title,
                                                                  const QVariant& number) {
    auto element = std::make_shared<FmDecimalElement>(title, QVariant());
    element->keyboardType = KeyboardDecimalPad;
    element->setNumberValue(number);
    return element;
}

void FmDecimalElement::setNumberValue(const QVariant& number) {
    if (KeyValueCoding::isNil(number)) {
        numberValue_ = QVariant();
        return;
    }
    const QMetaType wanted =
        fractionDigits_ == 0 ? QMetaType::fromType<qint64>() : QMetaType::fromType<double>();
    std::optional<QVariant> converted = FmValueConversion::toType(number, wanted);
    // A refused value leaves the previous number in place; only a nil value clears it.
    if (!converted) {
        qWarning().noquote() << QStringLiteral(
                                    "Refused a value of type %1 for property 'numberValue' (%2) of %3")
                                    .arg(QString::fromLatin1(number.typeName()),
                                         QString::fromLatin1(wanted.name()), className());
        return;
    }
    numberValue_ = *converted;
}

void FmDecimalElement::setFloatValue(const QVariant& number) {
    // Unlike setNumberValue, nil becomes a zero here, of the kind the row's fraction digits call
    // for.
    if (KeyValueCoding::isNil(number))
        numberValue_ = fractionDigits_ == 0 ? QVariant(qint64(0)) : QVariant(0.0);
    else
        setNumberValue(number);
}

int FmDecimalElement::maxDigits() const {
    return fractionDigits_ == 0 ? MaxWholeDigits : MaxFractionalDigits;
}

QString FmDecimalElement::formattedNumber() const {
    if (KeyValueCoding::isNil(numberValue_))
        return {};
    const QLocale locale;
    // A double stored while the row had fraction digits stays a double if they are later set to 0.
    // It then takes the branch below and is rounded for display, so 2.75 reads "3".
    if (fractionDigits_ == 0 && numberValue_.typeId() != QMetaType::Double)
        return locale.toString(numberValue_.toLongLong());
    // The cap is applied before narrowing to int, so a huge digit count can't turn into a negative
    // precision.
    return locale.toString(numberValue_.toDouble(), 'f', int(qMin<quint64>(fractionDigits_, 17)));
}

// Separators are dropped instead of interpreted, so the position of a decimal point in the text
// has no effect: with two fraction digits both "1.23" and "12.3" give 123 and then 1.23. A minus
// counts wherever it is typed, so "12-" gives "-12".
QVariant FmDecimalElement::numberFromTypedText(const QString& text) const {
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
        else if (c == u'-')
            digits.prepend(u'-');
    }
    // An empty text, a second minus or a number beyond 64 bits fails to parse, and the result is
    // then zero.
    bool ok = false;
    const qint64 whole = QLocale::c().toLongLong(digits, &ok);
    if (fractionDigits_ == 0)
        return QVariant(ok ? whole : qint64(0));
    return QVariant(ok ? double(whole) / scaleOf(fractionDigits_) : 0.0);
}

TableViewCell* FmDecimalElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                     FmControllerProtocol* controller) {
    Q_UNUSED(controller);
    auto* cell = qobject_cast<FmDecimalTableViewCell*>(
        tableView ? tableView->dequeueReusableCellWithIdentifier(kIdentifier) : nullptr);
    if (!cell)
        cell = new FmDecimalTableViewCell(kIdentifier);
    cell->prepareForElement(*this, tableView);
    cell->editor()->setEnabled(isEnabled());
    cell->imageView()->setImage(QPixmap::fromImage(image()));
    cell->layoutIfNeeded();
    return cell;
}

void FmDecimalElement::fetchValueIntoObject(QVariant& object) {
    if (!key().isEmpty())
        KeyValueCoding::setValueForKey(object, key(), numberValue_);
}
