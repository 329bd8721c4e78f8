#pragma once

class FmEntryElement;
class QLineEdit;

// Puts a row's input traits on a line edit the way a desktop keyboard can honour them: secure entry
// masks the text, "all characters" capitals turn typed letters into capitals, and the keyboard type,
// capitalisation and correction become input-method hints.
class FmInputTraits {
public:
    FmInputTraits() = delete;

    static void apply(const FmEntryElement& element, QLineEdit* editor);
};
