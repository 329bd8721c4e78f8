/*
 * Presents the viewport of a collection view to screen readers with its cells in item order. The
 * factory answers for the plain widget that serves as viewport, and orderedChildren sorts the
 * child widgets afresh on each call, so no order is stored when cells are reused. A role given to
 * setRole is kept as a dynamic property on the viewport, where role reads it back.
 */
#include "platform/ui/CollectionViewportAccessible.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"

#include <algorithm>
#include <limits>
#include <mutex>

namespace {

constexpr const char* kViewportRole = "viewportAccessibleRole";

const CollectionView* viewOf(const QObject* viewport) {
    const auto* view = viewport ? qobject_cast<const CollectionView*>(viewport->parent()) : nullptr;
    // Being a child of the view is not enough, as it may have other plain widgets; only the one it
    // names as its viewport counts.
    return view && view->viewport() == viewport ? view : nullptr;
}

QAccessibleInterface* viewportFactory(const QString& className, QObject* object) {
    // The viewport is a plain widget; only its place under a collection view tells it apart.
    if (className == QLatin1String("QWidget") && object && object->isWidgetType() && viewOf(object))
        return new CollectionViewportAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

CollectionViewportAccessible::CollectionViewportAccessible(QWidget* viewport)
    : OrderedChildrenAccessible(viewport) {}

void CollectionViewportAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(viewportFactory); });
}

void CollectionViewportAccessible::setRole(CollectionView* view, QAccessible::Role role) {
    if (view)
        view->viewport()->setProperty(kViewportRole, int(role));
}

QAccessible::Role CollectionViewportAccessible::role() const {
    const QVariant role = widget()->property(kViewportRole);
    return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : OrderedChildrenAccessible::role();
}

QList<QWidget*> CollectionViewportAccessible::orderedChildren(const QWidget* viewport) {
    const CollectionView* view = viewOf(viewport);
    QList<QWidget*> children = childWidgets(viewport);
    if (!view)
        return children;
    // Rank: the header, then the items in layout order, then the rest (pooled cells, other widgets) as
    // they stand.
    const auto rank = [view](const QWidget* child) -> qint64 {
        if (child == view->headerView())
            return -1;
        const auto* cell = qobject_cast<const CollectionViewCell*>(child);
        // A cell gets its item's rank only while the view maps that item back to this very cell,
        // so a leftover item number cannot put it among the rows.
        return cell && cell->item() >= 0 && view->cellForItem(cell->item()) == cell
                   ? cell->item()
                   : std::numeric_limits<qint64>::max();
    };
    std::stable_sort(children.begin(), children.end(),
                     [&rank](const QWidget* a, const QWidget* b) { return rank(a) < rank(b); });
    return children;
}
