/*
 * Offers the rest of a matching value while the user types and takes it when the field is left.
 * Two members carry the state: autoCompleteEnabled_, set by an edit and cleared by starting or by
 * Return, and lastFullString_, the full text that leaving the field would store.
 */
#include "forms/cells/FmAutoEntryTableViewCell.h"

#include "forms/elements/FmAutoEntryElement.h"
#include "forms/model/FmSection.h"
#include "platform/ui/AutocompleteTextField.h"

#include <QLabel>

FmAutoEntryTableViewCell::FmAutoEntryTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : FmEntryTableViewCell(CellStyle::Value1, reuseIdentifier, new AutocompleteTextField, parent) {
    autoCompleteField()->setCompletionSource(
        [this](const QString& prefix) { return completionForPrefix(prefix); });
}

AutocompleteTextField* FmAutoEntryTableViewCell::autoCompleteField() const {
    // The cast holds because the constructor gives the base class an AutocompleteTextField as its
    // editor.
    return static_cast<AutocompleteTextField*>(editor());
}

std::shared_ptr<FmAutoEntryElement> FmAutoEntryTableViewCell::autoEntryElement() const {
    return std::dynamic_pointer_cast<FmAutoEntryElement>(entryElement_);
}

void FmAutoEntryTableViewCell::prepareForElement(FmEntryElement& element, FmTableViewProtocol* tableView) {
    // The base runs first because autoEntryElement reads entryElement_, not the parameter.
    FmEntryTableViewCell::prepareForElement(element, tableView);
    if (const auto autoEntry = autoEntryElement()) {
        autoCompleteValues_ = autoEntry->autoCompleteValues();
        autoCompleteField()->setAutocompleteTextColor(autoEntry->autoCompleteColor());
    }
    autoCompleteField()->clearCompletion();
}

bool FmAutoEntryTableViewCell::becomeFirstResponder() {
    autoCompleteEnabled_ = false;
    return FmEntryTableViewCell::becomeFirstResponder();
}

// Returns only the part still to be typed: "Ber" with the match "Berlin" gives "lin" and remembers
// "Berlin". Without a match the typed text is remembered, so leaving the field keeps it.
QString FmAutoEntryTableViewCell::completionForPrefix(const QString& prefix) {
    if (!autoCompleteEnabled_)
        return {};
    const QString match = FmAutoEntryElement::firstMatch(autoCompleteValues_, prefix);
    if (match.isEmpty()) {
        lastFullString_ = prefix;
        return {};
    }
    lastFullString_ = match;
    return match.mid(prefix.size());
}

void FmAutoEntryTableViewCell::textFieldDidBeginEditing() {
    // Suggestions start with the first edit, however the field took the keyboard.
    autoCompleteEnabled_ = false;
    FmEntryTableViewCell::textFieldDidBeginEditing();
}

void FmAutoEntryTableViewCell::textFieldEditingChanged() {
    // Set before the refresh, as completionForPrefix returns nothing while it is false.
    autoCompleteEnabled_ = true;
    autoCompleteField()->refreshCompletion();
    FmEntryTableViewCell::textFieldEditingChanged();
}

void FmAutoEntryTableViewCell::textFieldDidEndEditing() {
    const auto element = autoEntryElement();
    if (element && autoCompleteEnabled_ && element->textValue() != lastFullString_) {
        // Leaving the field takes the suggestion.
        setEditorText(lastFullString_);
        element->setTextValue(lastFullString_);
        element->handleEditingChanged(this);
    }
    autoCompleteField()->clearCompletion();
    FmEntryTableViewCell::textFieldDidEndEditing();
}

bool FmAutoEntryTableViewCell::textFieldShouldReturn() {
    // Cleared before the focus goes, so ending the edit does not take the suggestion: Return after
    // "Ber" keeps "Ber".
    autoCompleteEnabled_ = false;
    autoCompleteField()->clearCompletion();
    const bool answer = FmEntryTableViewCell::textFieldShouldReturn();
    editor()->clearFocus();
    return answer;
}

void FmAutoEntryTableViewCell::recalculateEntryFieldPosition() {
    FmEntryTableViewCell::recalculateEntryFieldPosition();
    const FmSection* section = entryElement_ ? entryElement_->parentSection() : nullptr;
    const double x = section ? section->entryPosition().x() : editor()->x();
    QRect title = textLabel()->geometry();
    // The title ends 20 before the entry: an x of 120 gives a width of 100, and below 20 it stays
    // at 0.
    title.setWidth(qMax(0, qRound(x - 20)));
    textLabel()->setGeometry(title);
}
