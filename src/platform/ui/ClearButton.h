#pragma once

class QLineEdit;

// Shows or hides a line edit's clear button. Shown, it is named "Clear", so that a screen reader can
// say what the icon does.
void setNamedClearButtonEnabled(QLineEdit* field, bool enabled);
