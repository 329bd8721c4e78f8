/*
 * Describes a combo box to screen readers: its name, its choice as the value, whether its list is
 * open, and the list's view as the only child. The factory registered by install makes the
 * interface, and each answer is read from the live widget, so nothing here needs updating when the
 * box changes.
 */
#include "platform/ui/ComboBoxAccessible.h"

#include "platform/ui/WidgetDestruction.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <mutex>

namespace {

QAccessibleInterface* comboBoxFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Qt tries the class names from the most derived up to the base, so subclasses of QComboBox
    // can arrive here under this name too.
    if (className == QLatin1String("QComboBox") && qobject_cast<QComboBox*>(object))
        return new ComboBoxAccessible(static_cast<QComboBox*>(object));
    return nullptr;
}

} // namespace

ComboBoxAccessible::ComboBoxAccessible(QComboBox* box) : HeldWidgetAccessible(box, QAccessible::ComboBox) {}

void ComboBoxAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(comboBoxFactory); });
}

QComboBox* ComboBoxAccessible::box() const {
    return static_cast<QComboBox*>(widget());
}

QString ComboBoxAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return box()->currentText();
    if (t == QAccessible::Name && !box()->accessibleName().isEmpty())
        return box()->accessibleName();
    // A box with no accessible name of its own keeps Qt's default naming.
    return QAccessibleWidget::text(t);
}

QAccessible::State ComboBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.hasPopup = true;
    state.expanded = box()->view() && box()->view()->isVisible();
    state.collapsed = !state.expanded;
    state.editable = box()->isEditable();
    return state;
}

int ComboBoxAccessible::childCount() const {
    return box()->view() ? 1 : 0;
}

QAccessibleInterface* ComboBoxAccessible::child(int index) const {
    return index == 0 && box()->view() ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
}

int ComboBoxAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child && box()->view() && child->object() == box()->view() ? 0 : -1;
}

QStringList ComboBoxAccessible::actionNames() const {
    return {showMenuAction(), pressAction()};
}

void ComboBoxAccessible::doAction(const QString& actionName) {
    // Checked first, so that a held box ignores the inherited actions as well as the two handled
    // here.
    if (held())
        return;
    if (actionName != showMenuAction() && actionName != pressAction()) {
        HeldWidgetAccessible::doAction(actionName);
        return;
    }
    // Both actions toggle: either one closes a list that is already open.
    if (box()->view() && box()->view()->isVisible())
        box()->hidePopup();
    else
        box()->showPopup();
}
