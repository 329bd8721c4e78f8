/*
 * Gives a table view's viewport an accessible interface whose children follow their places on
 * screen. Once installed, the factory picks out plain widgets that are the viewport of a table
 * view and declines everything else, and orderedChildren sorts the child widgets anew on each
 * call.
 */
#include "platform/ui/TableViewportAccessible.h"

#include "platform/ui/TableView.h"
#include "platform/ui/WidgetDestruction.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <utility>

namespace {

bool isTableViewport(const QObject* object) {
    const auto* table = object ? qobject_cast<const TableView*>(object->parent()) : nullptr;
    return table && table->viewport() == object;
}

QAccessibleInterface* tableViewportFactory(const QString& className, QObject* object) {
    // Asked before anything else, so that no interface is made for a widget on its way out.
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // The viewport is a plain widget; only its place under a table view tells it apart.
    if (className == QLatin1String("QWidget") && object && object->isWidgetType() && isTableViewport(object))
        return new TableViewportAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

TableViewportAccessible::TableViewportAccessible(QWidget* viewport) : OrderedChildrenAccessible(viewport) {}

void TableViewportAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(tableViewportFactory); });
}

QList<QWidget*> TableViewportAccessible::orderedChildren(const QWidget* viewport) {
    QList<QWidget*> children = childWidgets(viewport);
    if (!isTableViewport(viewport))
        return children;
    // Sorted by top, then left. Hidden children share the largest key and so come last, and the
    // stable sort keeps them in the order childWidgets gave.
    const auto place = [](const QWidget* child) {
        return child->isVisibleTo(child->parentWidget())
                   ? std::pair(child->geometry().top(), child->geometry().left())
                   : std::pair(std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
    };
    std::stable_sort(children.begin(), children.end(),
                     [&place](const QWidget* a, const QWidget* b) { return place(a) < place(b); });
    return children;
}
