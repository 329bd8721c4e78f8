#pragma once

class QLineEdit;

// The clear button inside a text field, named for screen readers ("Clear text"); Qt leaves it nameless.
class ClearTextButton {
public:
    ClearTextButton() = delete;

    // Shows or hides the field's clear button; a shown one is named.
    static void setEnabled(QLineEdit* field, bool enabled);
};
