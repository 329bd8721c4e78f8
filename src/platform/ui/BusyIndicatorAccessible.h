#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

// Screen readers see a spinner (the progress overlay, an activity indicator) as a busy progress bar
// without a value, so they can tell that something is under way.
class BusyIndicatorAccessible : public HeldWidgetAccessible {
public:
    explicit BusyIndicatorAccessible(QWidget* spinner);

    // Registers the interface factory once per process.
    static void install();

    QAccessible::State state() const override;
};
