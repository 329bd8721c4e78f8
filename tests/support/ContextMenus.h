#pragma once

// An editor's context menu, popped up as the menu key pops it, and its items clicked as the user clicks them.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

namespace context_menus {

// The menu `editor` pops up at its caret, or null when none shows.
inline QMenu* popUpAtCaret(QPlainTextEdit& editor) {
    const QPoint at = editor.cursorRect().center();
    QContextMenuEvent press(QContextMenuEvent::Keyboard, at, editor.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(editor.viewport(), &press);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// The item of `menu` the toolkit names `item` (edit-undo, edit-cut, select-all...) clicked, which closes
// the menu. False, the menu closed, when it has no such item or the item is disabled.
inline bool choose(QMenu* menu, const QString& item) {
    QAction* action = menu->findChild<QAction*>(item);
    if (!action || !action->isEnabled()) {
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return !menu->isVisible();
}

} // namespace context_menus
