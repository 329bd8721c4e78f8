/*
 * Translates a row's keyboard settings into input-method hints, an echo mode and, for all
 * capitals, a key filter on the line edit. Everything is worked out afresh from the row and
 * replaces what the editor had, so one editor can serve row after row.
 */
#include "forms/cells/FmInputTraits.h"

#include "forms/elements/FmEntryElement.h"
#include "platform/ui/CapitalsKeyFilter.h"

#include <QLineEdit>

namespace {

Qt::InputMethodHints keyboardHints(qint64 keyboardType) {
    switch (keyboardType) {
    case 2: // numbers and punctuation
        return Qt::ImhPreferNumbers;
    case 3: // URL
        return Qt::ImhUrlCharactersOnly;
    case 4: // number pad
        return Qt::ImhDigitsOnly;
    case 5: // phone pad
    case 6:
        return Qt::ImhDialableCharactersOnly;
    case 7: // e-mail address
        return Qt::ImhEmailCharactersOnly;
    case 8: // decimal pad
        return Qt::ImhFormattedNumbersOnly;
    default:
        return Qt::ImhNone;
    }
}

} // namespace

void FmInputTraits::apply(const FmEntryElement& element, QLineEdit* editor) {
    Qt::InputMethodHints hints = keyboardHints(element.keyboardType);
    if (element.autocapitalizationType == FmEntryElement::CapitalizeNone)
        hints |= Qt::ImhNoAutoUppercase;
    if (element.autocapitalizationType == FmEntryElement::CapitalizeAll)
        hints |= Qt::ImhUppercaseOnly;
    if (element.autocorrectionType == 1)
        hints |= Qt::ImhNoPredictiveText;
    // Hints only advise the input method; the echo mode set below is what masks the text on
    // screen.
    if (element.secureTextEntry)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText;
    editor->setInputMethodHints(hints);
    editor->setEchoMode(element.secureTextEntry ? QLineEdit::Password : QLineEdit::Normal);

    // A reused field may carry the capitals of the row it showed before.
    const bool capitals = element.autocapitalizationType == FmEntryElement::CapitalizeAll;
    // The filter is looked up among the editor's own children, so applying the same row twice
    // doesn't install a second one. Deleting it also ends its filtering, since Qt drops a
    // destroyed event filter.
    auto* filter = editor->findChild<CapitalsKeyFilter*>(QString(), Qt::FindDirectChildrenOnly);
    if (capitals && !filter)
        CapitalsKeyFilter::install(editor);
    else if (!capitals && filter)
        delete filter;
}
