#pragma once

#include "platform/ui/HeldWidgetAccessible.h"
#include <QList>

class QrSegmentedButton;

// Screen readers see a segmented control as a group of buttons, one per segment, named by the
// segment's title, disabled with it, and pressed like a tap.
class QrSegmentedButtonAccessible : public HeldWidgetAccessible {
public:
    explicit QrSegmentedButtonAccessible(QrSegmentedButton* control);
    ~QrSegmentedButtonAccessible() override;

    // Registers the interface factory once per process.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

private:
    QrSegmentedButton* control() const;

    mutable QList<QAccessible::Id> segments_;
};
