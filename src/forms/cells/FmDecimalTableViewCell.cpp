#include "forms/cells/FmDecimalTableViewCell.h"

#include "forms/cells/FmTextField.h"
#include "forms/elements/FmDecimalElement.h"

#include <QLineEdit>
#include <algorithm>

FmDecimalTableViewCell::FmDecimalTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : FmEntryTableViewCell(CellStyle::Value1, reuseIdentifier, new FmTextField, parent) {
    editor()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

std::shared_ptr<FmDecimalElement> FmDecimalTableViewCell::decimalElement() const {
    return std::dynamic_pointer_cast<FmDecimalElement>(entryElement_);
}

void FmDecimalTableViewCell::prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) {
    FmEntryTableViewCell::prepareForElement(element, tableView);
    updateTextFieldFromElement();
}

void FmDecimalTableViewCell::updateTextFieldFromElement() {
    if (const auto element = decimalElement())
        setEditorText(element->formattedNumber());
}

void FmDecimalTableViewCell::updateElementFromTextField(const QString& text) {
    if (const auto element = decimalElement())
        element->setNumberValue(element->numberFromTypedText(text));
}

bool FmDecimalTableViewCell::shouldChangeText(const QString& before, const QString& after) {
    const auto element = decimalElement();
    if (!element || before == after)
        return true;
    const qsizetype digits = std::count_if(after.cbegin(), after.cend(), [](QChar c) { return c.isDigit(); });
    if (digits > element->maxDigits())
        return false;
    return delegateAllowsChange(before, after);
}

void FmDecimalTableViewCell::textFieldEditingChanged() {
    const auto element = decimalElement();
    if (!element)
        return;
    updateElementFromTextField(editor()->text());
    updateTextFieldFromElement();
    element->handleEditingChanged(this);
}
