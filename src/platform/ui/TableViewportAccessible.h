#pragma once

#include "platform/ui/OrderedChildrenAccessible.h"

// A table view's viewport as screen readers see it: its section titles, rows and footers top to bottom
// as they stand, hidden ones (cells waiting for reuse, spare titles) last. Qt would list them in the order
// they were made, and the titles, lowered behind the rows, would all come first.
class TableViewportAccessible : public OrderedChildrenAccessible {
public:
    explicit TableViewportAccessible(QWidget* viewport);

    // Registers the interface factory once per process.
    static void install();
    // The viewport's child widgets in that order.
    static QList<QWidget*> orderedChildren(const QWidget* viewport);

    QString text(QAccessible::Text t) const override { return viewportText(t); }

protected:
    QList<QWidget*> shownOrder() const override { return orderedChildren(widget()); }
};
