#pragma once

#include <QString>

class QPlainTextEdit;

// A few lines of prose (a check-in comment, a mail's message) take no tab: Tab and Shift+Tab, with Ctrl
// or without, leave the text for the next or previous control as they leave a field, and screen readers
// hear how to leave it.
class ProseTextKeys {
public:
    ProseTextKeys() = delete;

    static void install(QPlainTextEdit* text);
    // What screen readers hear as the text's description.
    static QString wayOutDescription();
};
