#pragma once

#include <QAccessibleWidget>

// A widget whose children screen readers meet in the order they stand on screen rather than the order
// they were made (or reused) in; a subclass says what that order is.
class OrderedChildrenAccessible : public QAccessibleWidget {
public:
    explicit OrderedChildrenAccessible(QWidget* widget, QAccessible::Role role = QAccessible::Client);

    // A widget's child widgets (windows left out), in the order they were made.
    static QList<QWidget*> childWidgets(const QWidget* widget);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

protected:
    virtual QList<QWidget*> shownOrder() const = 0;
};
