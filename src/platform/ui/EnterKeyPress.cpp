/*
 * Watches key presses across the application and turns a plain Enter on a focused, enabled button
 * into a click, leaving other events to their usual handling.
 */
#include "platform/ui/EnterKeyPress.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

void EnterKeyPress::install() {
    static bool installed = false;
    // Without an application the flag stays false, so a later call can still install.
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication::instance()->installEventFilter(new EnterKeyPress(QCoreApplication::instance()));
}

bool EnterKeyPress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Keypad Enter carries KeypadModifier, so that bit is masked out; a held key clicks once.
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat() ||
        (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    // A dialog's default buttons take Enter themselves.
    if (const auto* push = qobject_cast<QPushButton*>(button);
        push && (push->autoDefault() || push->isDefault()))
        return false;
    // The click comes after a brief pressed look, not before this returns.
    button->animateClick();
    return true;
}
