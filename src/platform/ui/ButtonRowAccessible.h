#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

class QDialogButtonBox;

// The row of a dialog's buttons, a panel as Qt's own. It lends the keyboard to one of its buttons (its focus
// proxy), so Qt would say the row has the keyboard whenever that button has it: a reader asking what has
// the keyboard would meet the unnamed row first. Only the button says so here.
class ButtonRowAccessible : public HeldWidgetAccessible {
public:
    explicit ButtonRowAccessible(QDialogButtonBox* row);

    // Registers the interface factory once per process.
    static void install();

    QAccessible::State state() const override;
};
