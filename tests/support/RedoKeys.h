#pragma once

// Redo as the platform binds it: Ctrl+Y where the platform binds it (offscreen, not on X11) and
// Ctrl+Shift+Z, so that editor tests press a Redo key on the real display as on the offscreen one.

#include <QKeySequence>
#include <QList>
#include <QTest>
#include <QWidget>

namespace redo_keys {

// Ctrl+Y then Ctrl+Shift+Z, each where the platform binds it to Redo.
inline QList<QKeySequence> bound() {
    QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::Key_Y),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    const QList<QKeySequence> redo = QKeySequence::keyBindings(QKeySequence::Redo);
    keys.removeIf([&](const QKeySequence& key) { return !redo.contains(key); });
    return keys;
}

// Presses the `which`-th of those, taken in turn.
inline void press(QWidget* widget, unsigned which = 0) {
    const QList<QKeySequence> keys = bound();
    QTest::keySequence(widget, keys.at(int(which % unsigned(keys.size()))));
}

} // namespace redo_keys
