#pragma once

class QWidget;

// Where the keyboard goes when the control that has it is disabled (a page arrow at the last page, a
// button that turns itself off when pressed): to the nearest control of its own group that takes it,
// never on along the Tab order to a far control whose Return acts elsewhere. Qt hands the keyboard on
// from a disabled control through focusNextPrevChild; the scopes that order Tab themselves ask here
// first.
class KeyboardHandOff {
public:
    KeyboardHandOff() = delete;

    // The control of the scope's window that has the keyboard while it is disabled, which Qt is handing
    // on; null otherwise.
    static QWidget* disabledHolder(const QWidget* scope);
    // The enabled control nearest to the control in the innermost group around it that has one: its
    // parent's controls, then its grandparent's, and so on out to the scope; null when none has any.
    static QWidget* nearestInGroup(QWidget* control, const QWidget* scope);
    // When a disabled control under the scope has the keyboard, gives it to that nearest control. False
    // when nothing was handed on.
    static bool handOff(const QWidget* scope);
};
