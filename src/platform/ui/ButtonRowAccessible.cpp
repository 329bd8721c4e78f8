#include "platform/ui/ButtonRowAccessible.h"

#include "platform/ui/WidgetDestruction.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <mutex>

namespace {

QAccessibleInterface* buttonRowFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    if (className == QLatin1String("QDialogButtonBox") && qobject_cast<QDialogButtonBox*>(object))
        return new ButtonRowAccessible(static_cast<QDialogButtonBox*>(object));
    return nullptr;
}

} // namespace

ButtonRowAccessible::ButtonRowAccessible(QDialogButtonBox* row)
    : HeldWidgetAccessible(row, QAccessible::Grouping) {}

void ButtonRowAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(buttonRowFactory); });
}

QAccessible::State ButtonRowAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Has the keyboard only when it is itself what has it, never through the button it lends it to.
    state.focused = QApplication::focusWidget() == widget();
    return state;
}
