#pragma once

#include "platform/ui/OrderedChildrenAccessible.h"

class CollectionView;

// A collection view's viewport as screen readers see it: its cells in the order the layout places their
// items (the pinned header first, cells waiting in the reuse pool last), whatever order the pool made
// or reused them in. Qt would list them in the order they were made, which differs from run to run.
class CollectionViewportAccessible : public OrderedChildrenAccessible {
public:
    explicit CollectionViewportAccessible(QWidget* viewport);

    // Registers the interface factory once per process.
    static void install();
    // The viewport's child widgets in that order.
    static QList<QWidget*> orderedChildren(const QWidget* viewport);
    // The view's items are something other than a list's rows (a strip of tabs, say): readers meet the
    // viewport in that role.
    static void setRole(CollectionView* view, QAccessible::Role role);

    QAccessible::Role role() const override;

    QString text(QAccessible::Text t) const override { return viewportText(t); }

protected:
    QList<QWidget*> shownOrder() const override { return orderedChildren(widget()); }
};
