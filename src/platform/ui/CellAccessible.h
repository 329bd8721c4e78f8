#pragma once

#include "platform/ui/OrderedChildrenAccessible.h"

class CollectionViewCell;

// Screen readers see a collection view cell as a list item named by its visible texts (left to
// right), with a press action that taps it; its controls are its children in the order they stand.
class CellAccessible : public OrderedChildrenAccessible {
public:
    explicit CellAccessible(CollectionViewCell* cell);

    // Registers the interface factory once per process.
    static void install();
    // The texts a reader announces for the cell: its accessible name, else the visible labels and named
    // images in reading order.
    static QString spokenText(QWidget* cell);
    // A cell that is no row of a list says what it is instead (a menu's entry, a bar's button, a tab);
    // opensMenu marks one that drops a menu down.
    static void setRole(QWidget* cell, QAccessible::Role role, bool opensMenu = false);

    // The part stands in a column of a grid: said as "blank" when empty, so the values after it stay
    // under their columns.
    static void setKeepsPlace(QWidget* part);

    // The cell's controls by line, then left to right, as they stand (not in the order they were made).
    static QList<QWidget*> orderedChildren(const QWidget* cell);

    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

protected:
    QList<QWidget*> shownOrder() const override { return orderedChildren(widget()); }
};
