#pragma once

#include <QString>

class QLabel;
class QWidget;

// A short note by a text field saying why an edit was refused, so a refused key or paste is never
// silent. The note sits just above the field, inside its window (the keyboard bar docks below it), and
// goes after a few seconds or when the field loses the focus; a new note replaces the old one.
// Main thread only.
class InputHint {
public:
    static void show(QWidget* field, const QString& text);
    // The note shown in that window; null when none is shown.
    static QLabel* shownIn(const QWidget* window);
    // How long a note stays, in milliseconds.
    static constexpr int ShownFor = 4000;
};
