/*
 * Gives two spinner classes an accessible interface that reports them as busy and read-only. The
 * factory matches by class name, so renaming either class without changing the string here would
 * lose it that interface.
 */
#include "platform/ui/BusyIndicatorAccessible.h"

#include "platform/ui/WidgetDestruction.h"

#include <QWidget>
#include <mutex>

namespace {

QAccessibleInterface* busyIndicatorFactory(const QString& className, QObject* object) {
    // Asked before anything else, so that a widget on its way out gets no new interface.
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    if ((className == QLatin1String("ProgressOverlay") ||
         className == QLatin1String("ActivityIndicatorView")) &&
        object && object->isWidgetType())
        return new BusyIndicatorAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

BusyIndicatorAccessible::BusyIndicatorAccessible(QWidget* spinner)
    : HeldWidgetAccessible(spinner, QAccessible::ProgressBar) {}

void BusyIndicatorAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(busyIndicatorFactory); });
}

QAccessible::State BusyIndicatorAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.busy = true;
    state.readOnly = true;
    return state;
}
