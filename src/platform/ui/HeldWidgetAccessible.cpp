/*
 * Drops assistive actions while a modal blocks the widget, asking blockedByModal afresh each time
 * so no state needs keeping in step.
 */
#include "platform/ui/HeldWidgetAccessible.h"

#include "platform/ui/ModalBlock.h"

HeldWidgetAccessible::HeldWidgetAccessible(QWidget* widget, QAccessible::Role role, const QString& name)
    : QAccessibleWidget(widget, role, name) {}

void HeldWidgetAccessible::doAction(const QString& actionName) {
    if (!held())
        QAccessibleWidget::doAction(actionName);
}

bool HeldWidgetAccessible::held() const {
    return blockedByModal(widget());
}
