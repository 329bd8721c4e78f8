/*
 * Provides the text row and the behaviour that other entry rows build on. A cell is configured
 * from the element in getCellForTableView, which also remembers the controller; when editing ends,
 * that controller is passed on to the row's selection handling. Text changes go to the delegate
 * first and then to the general callback.
 */
#include "forms/elements/FmEntryElement.h"

#include "core/mapping/KeyValueCoding.h"
#include "forms/appearance/FmAppearance.h"
#include "forms/cells/FmEntryTableViewCell.h"
#include "forms/elements/FenmarchEntryElementDelegate.h"
#include "forms/model/FmTableViewProtocol.h"
#include "platform/ui/ImageView.h"

#include <QLineEdit>

namespace {

const QString kIdentifier = QStringLiteral("FenmarchformEntryElement");

} // namespace

FmEntryElement::FmEntryElement() {
    initEntryTraits();
}

// A string passed as the second of two arguments lands in the label's value, not in textValue_.
// The traits keep their in-class defaults, so nothing is capitalised.
FmEntryElement::FmEntryElement(const QString& title, const QVariant& value) : FmLabelElement(title, value) {}

FmEntryElement::FmEntryElement(const QString& title, const QString& textValue, const QString& placeholder) {
    initEntryTraits();
    setTitle(title);
    textValue_ = textValue;
    placeholder_ = placeholder;
}

// Prefix, suffix and clearsOnBeginEditing are not touched here.
void FmEntryElement::initEntryTraits() {
    autocapitalizationType = CapitalizeSentences;
    autocorrectionType = 0;
    keyboardType = KeyboardDefault;
    keyboardAppearance = 0;
    returnKeyType = ReturnDefault;
    enablesReturnKeyAutomatically = false;
    secureTextEntry = false;
    maxLength = 0;
}

TableViewCell* FmEntryElement::getCellForTableView(FmTableViewProtocol* tableView,
                                                   FmControllerProtocol* controller) {
    auto* cell = qobject_cast<FmEntryTableViewCell*>(
        tableView ? tableView->dequeueReusableCellWithIdentifier(kIdentifier) : nullptr);
    if (!cell)
        cell = new FmEntryTableViewCell(kIdentifier);
    cell->applyAppearanceForElement(*this);
    // Kept for fieldDidEndEditing, which gets no controller of its own.
    controller_ = controller;
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->editor()->setEnabled(isEnabled());
    cell->editor()->setAlignment(FmAppearance::qtAlignment(appearance()->entryAlignment));
    cell->imageView()->setImage(QPixmap::fromImage(image()));
    attachImageOnSelected(cell->imageView());
    cell->prepareForElement(*this, tableView);
    return cell;
}

void FmEntryElement::fieldDidEndEditing() {
    handleElementSelected(controller_.get());
}

// This saves the stored textValue_, not the virtual textValue(), so a subclass whose value lives
// elsewhere has to override this method too, as the date and number rows do.
void FmEntryElement::fetchValueIntoObject(QVariant& object) {
    if (!key().isEmpty())
        KeyValueCoding::setValueForKey(object, key(), textValue_);
}

void FmEntryElement::handleEditingChanged(FmEntryTableViewCell* cell) {
    // The delegate is optional, and the callback runs with or without it.
    if (delegate_)
        delegate_->FmEntryEditingChangedForElement(*this, cell);
    handleEditingChanged();
}
