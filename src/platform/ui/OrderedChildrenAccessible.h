#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

// A widget whose children screen readers meet in the order they stand on screen rather than the order
// they were made (or reused) in; a subclass says what that order is.
class OrderedChildrenAccessible : public HeldWidgetAccessible {
public:
    explicit OrderedChildrenAccessible(QWidget* widget, QAccessible::Role role = QAccessible::Client);

    // A widget's child widgets (windows left out), in the order they were made.
    static QList<QWidget*> childWidgets(const QWidget* widget);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    virtual QList<QWidget*> shownOrder() const = 0;
    // For a scrolling view's viewport: its own text, its name that of the view it shows (the keyboard
    // may rest on it when a reload took the focused row, and a reader must not meet an unnamed frame).
    QString viewportText(QAccessible::Text t) const;
};
