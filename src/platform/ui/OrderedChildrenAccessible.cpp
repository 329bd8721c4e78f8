/*
 * Answers the accessibility questions about children from one list, the subclass's shownOrder. The
 * list is asked for afresh on each call and not cached, so counts and indexes agree only while the
 * order stays the same between calls.
 */
#include "platform/ui/OrderedChildrenAccessible.h"

#include <QWidget>

OrderedChildrenAccessible::OrderedChildrenAccessible(QWidget* widget, QAccessible::Role role)
    : HeldWidgetAccessible(widget, role) {}

QString OrderedChildrenAccessible::viewportText(QAccessible::Text t) const {
    const QString own = QAccessibleWidget::text(t);
    const QWidget* view = widget()->parentWidget();
    // Only an empty name falls back to the parent's; the other texts stay the widget's own.
    return t == QAccessible::Name && own.isEmpty() && view ? view->accessibleName() : own;
}

QList<QWidget*> OrderedChildrenAccessible::childWidgets(const QWidget* widget) {
    QList<QWidget*> children;
    for (QObject* object : widget->children())
        if (auto* child = qobject_cast<QWidget*>(object); child && !child->isWindow())
            children.append(child);
    return children;
}

int OrderedChildrenAccessible::childCount() const {
    return int(shownOrder().size());
}

QAccessibleInterface* OrderedChildrenAccessible::child(int index) const {
    const QList<QWidget*> children = shownOrder();
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                 : nullptr;
}

int OrderedChildrenAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The widget check is what makes the cast below valid. A widget outside the shown order also
    // gives -1, from indexOf.
    if (!child || !child->object() || !child->object()->isWidgetType())
        return -1;
    return int(shownOrder().indexOf(static_cast<QWidget*>(child->object())));
}
