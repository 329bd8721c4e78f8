/*
 * Gives Qt's accessibility layer an interface for collection views: install() registers a factory,
 * which builds one on request, and role and description are worked out from the view's current
 * state at each query.
 */
#include "platform/ui/CollectionViewAccessible.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/WidgetDestruction.h"

#include <QCoreApplication>
#include <mutex>

namespace {

QAccessibleInterface* viewFactory(const QString& className, QObject* object) {
    // Null declines the object, leaving Qt to try its other factories.
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Qt retries with each base class's name, so subclasses of CollectionView match here too.
    if (className == QLatin1String("CollectionView") && object && object->isWidgetType())
        return new CollectionViewAccessible(static_cast<CollectionView*>(object));
    return nullptr;
}

} // namespace

CollectionViewAccessible::CollectionViewAccessible(CollectionView* view)
    : HeldWidgetAccessible(view, QAccessible::List) {}

void CollectionViewAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(viewFactory); });
}

QAccessible::Role CollectionViewAccessible::role() const {
    // The items' holder says what they are when it is something other than a list.
    const auto* view = static_cast<const CollectionView*>(widget());
    QAccessibleInterface* viewport = QAccessible::queryAccessibleInterface(view->viewport());
    const QAccessible::Role held = viewport ? viewport->role() : QAccessible::Client;
    // Client, a plain widget's default role, counts as unset: Client or no interface gives List,
    // while PageTabList passes through.
    return held == QAccessible::Client ? QAccessible::List : held;
}

QString CollectionViewAccessible::text(QAccessible::Text t) const {
    const QString own = QAccessibleWidget::text(t);
    const auto* view = static_cast<const CollectionView*>(widget());
    // A description already set wins over "Empty".
    if (t == QAccessible::Description && own.isEmpty() && view->numberOfItems() == 0)
        return QCoreApplication::translate("CollectionView", "Empty");
    return own;
}
