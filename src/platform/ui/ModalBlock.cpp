#include "platform/ui/ModalBlock.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The window a window was opened from: its parent's, or the one it stands for.
const QWidget* openerOf(const QWidget* window) {
    if (const QWidget* parent = window->parentWidget())
        return parent->window();
    const QWindow* handle = window->windowHandle();
    const QWindow* transient = handle ? handle->transientParent() : nullptr;
    if (!transient)
        return nullptr;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other->windowHandle() == transient)
            return other;
    return nullptr;
}

// The window is the ancestor itself or was opened from it, at any remove.
bool opensFrom(const QWidget* window, const QWidget* ancestor) {
    for (const QWidget* up = window; up; up = openerOf(up))
        if (up == ancestor)
            return true;
    return false;
}

bool blocks(const QWidget* modal, const QWidget* window) {
    if (opensFrom(window, modal))
        return false;
    if (modal->windowModality() == Qt::ApplicationModal)
        return true;
    // Window-modal: the windows the modal one was opened from, and those opened from them.
    for (const QWidget* up = openerOf(modal); up; up = openerOf(up))
        if (opensFrom(window, up))
            return true;
    return false;
}

} // namespace

bool blockedByModal(const QWidget* widget) {
    const QWidget* newest = QApplication::activeModalWidget();
    if (!widget || !newest)
        return false;
    const QWidget* window = widget->window();
    if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip)
        return false;
    if (opensFrom(window, newest))
        return false;
    if (blocks(newest, window))
        return true;
    // An older modal window still holds what the newest leaves free.
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [window](const QWidget* other) {
        return other->isVisible() && other->windowModality() != Qt::NonModal && blocks(other, window);
    });
}
