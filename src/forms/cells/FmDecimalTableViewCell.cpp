/*
 * Keeps a number row's field and its element's number in step. An accepted edit is parsed into the
 * element, and the field is then rewritten from the element's formatted number, so it shows what
 * the element holds. shouldChangeText runs before that and turns away edits that bring in foreign
 * characters or leave too many digits.
 */
#include "forms/cells/FmDecimalTableViewCell.h"

#include "core/strings/LocalizedStrings.h"
#include "forms/cells/FmTextField.h"
#include "forms/elements/FmDecimalElement.h"

#include <QLineEdit>
#include <QLocale>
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
    // Must follow the base call, which fills the field with the element's text value.
    updateTextFieldFromElement();
}

void FmDecimalTableViewCell::updateTextFieldFromElement() {
    // setEditorText marks the write as the cell's own, so rewriting the field inside
    // textFieldEditingChanged does not start that method again.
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
    // Separators and spaces are dropped when the field is rewritten; anything else is no part of a
    // number, and dropping it would turn what was pasted into some other number.
    const QLocale locale;
    const QString inserted = editBetween(before, after).replacement;
    // A plain deletion inserts nothing and so passes this check.
    const bool numeric = std::all_of(inserted.cbegin(), inserted.cend(), [&locale](QChar c) {
        return c.isDigit() || c.isSpace() || c == u'-' || c == u'.' || c == u',' ||
               locale.groupSeparator().contains(c) || locale.decimalPoint().contains(c);
    });
    if (!numeric)
        return refuseEdit(
            LocalizedStrings::getLocalizedString(QStringLiteral("Only digits can be entered here.")));
    // Counts the digits of the whole resulting text and ignores separators: "1,234.50" has 6.
    const qsizetype digits = std::count_if(after.cbegin(), after.cend(), [](QChar c) { return c.isDigit(); });
    if (digits > element->maxDigits())
        return refuseEdit(
            LocalizedStrings::getLocalizedString(QStringLiteral("At most %1 digits can be entered here."))
                .arg(element->maxDigits()));
    return delegateAllowsChange(before, after);
}

void FmDecimalTableViewCell::textFieldEditingChanged() {
    const auto element = decimalElement();
    if (!element)
        return;
    // Parsing comes before rewriting; the reverse order would overwrite the typed text with the
    // old number.
    updateElementFromTextField(editor()->text());
    updateTextFieldFromElement();
    element->handleEditingChanged(this);
}
