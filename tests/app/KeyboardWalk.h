#pragma once

// Walking the application by keyboard alone, as a person without a pointer does, and reading where the
// keyboard is as a screen reader does.
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"

#include <QAccessible>
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <functional>

namespace KeyboardWalk {

// What has the keyboard, as a screen reader reads it; null when nothing has.
inline QAccessibleInterface* focused() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
}

// The name the keyboard's place is heard by; empty when it is on nothing.
inline QString focusedName() {
    QAccessibleInterface* now = focused();
    return now ? now->text(QAccessible::Name) : QString();
}

inline QString describe(QAccessibleInterface* element) {
    if (!element)
        return QStringLiteral("nothing");
    QAccessibleInterface* holder = element->parent();
    return QStringLiteral("\"%1\" (role %2) in \"%3\"")
        .arg(element->text(QAccessible::Name))
        .arg(static_cast<int>(element->role()))
        .arg(holder ? holder->text(QAccessible::Name) : QString());
}

inline QString whereTheKeyboardIs() {
    return describe(focused());
}

// Every element of the window's accessibility tree, in sight, that tells screen readers it has the
// keyboard, outermost first; a reader walking the tree speaks the innermost, so one alone should say it.
inline QList<QAccessibleInterface*> sayingFocused(QWidget* window) {
    QList<QAccessibleInterface*> saying;
    const std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* element,
                                                                     int depth) {
        if (!element || depth > 64 || element->state().invisible)
            return;
        if (element->state().focused)
            saying.append(element);
        for (int i = 0; i < element->childCount(); ++i)
            walk(element->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(window), 0);
    return saying;
}

// The element the window's tree gives as its focus, followed down through each element's focus child.
inline QAccessibleInterface* focusInTree(QWidget* window) {
    QAccessibleInterface* at = QAccessible::queryAccessibleInterface(window);
    for (int depth = 0; at && depth < 64; ++depth) {
        QAccessibleInterface* inner = at->focusChild();
        if (!inner || inner == at)
            break;
        at = inner;
    }
    return at;
}

// What the tree says has the keyboard, described for a failure message.
inline QString heardFocused(QWidget* window) {
    QStringList saying;
    for (QAccessibleInterface* element : sayingFocused(window))
        saying.append(describe(element));
    return saying.join(QStringLiteral(", then ")) + QStringLiteral("; focus child: ") +
           describe(focusInTree(window));
}

// A screen reader hears the keyboard on that element, and on nothing inside it or beside it.
inline bool heardOn(QWidget* window, QAccessibleInterface* element) {
    const QList<QAccessibleInterface*> saying = sayingFocused(window);
    return element && saying.size() == 1 && saying.first() == element && focusInTree(window) == element;
}

// The widget shows some of itself inside its window: not hidden, not clipped away by what holds it.
inline bool shows(QWidget* widget) {
    return widget && widget->isVisible() && !widget->visibleRegion().isEmpty();
}

// The keyboard is on a control of that name and role that a person can see; a tile's or row's control
// also stands in the tile or row that says the text, when given.
inline bool isOn(const QString& name, QAccessible::Role role, const QString& holderSays = QString()) {
    QAccessibleInterface* now = focused();
    if (!now || now->role() != role || now->text(QAccessible::Name) != name ||
        !shows(QApplication::focusWidget()))
        return false;
    if (holderSays.isEmpty())
        return true;
    QAccessibleInterface* holder = now->parent();
    return holder && holder->text(QAccessible::Name).contains(holderSays);
}

inline bool waitUntilOn(const QString& name, QAccessible::Role role, const QString& holderSays = QString(),
                        int timeoutMs = 10000) {
    return QTest::qWaitFor([&] { return isOn(name, role, holderSays); }, timeoutMs);
}

// A key pressed where the keyboard is (the window when nothing has it).
inline void key(QWidget* window, Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window, pressed, modifiers);
}

// Text typed over what the focused field holds.
inline void typeOver(const QString& text) {
    QWidget* field = QApplication::focusWidget();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Tab (or Shift+Tab) until the control the keyboard is on is what is wanted; every stop is kept for the
// failure message. False when a round of the window never reaches it.
inline bool tabTo(QWidget* window, const std::function<bool(QAccessibleInterface*)>& wanted,
                  QStringList* stops, bool backwards = false) {
    for (int i = 0; i < 120; ++i) {
        if (backwards)
            key(window, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            key(window, Qt::Key_Tab);
        QAccessibleInterface* now = focused();
        stops->append(describe(now));
        if (now && wanted(now))
            return true;
    }
    return false;
}

// A Back button, whatever screen it goes back to ("Back to Sales").
inline bool isBackButton(QAccessibleInterface* element) {
    return element->role() == QAccessible::Button &&
           element->text(QAccessible::Name).startsWith(QStringLiteral("Back"));
}

// Tab to the control of that name and role (standing in the tile or row that says the text, when given).
inline bool tabTo(QWidget* window, const QString& name, QAccessible::Role role, QStringList* stops,
                  const QString& holderSays = QString(), bool backwards = false) {
    return tabTo(
        window,
        [&](QAccessibleInterface* element) {
            QAccessibleInterface* holder = element->parent();
            return element->role() == role && element->text(QAccessible::Name) == name &&
                   (holderSays.isEmpty() || (holder && holder->text(QAccessible::Name).contains(holderSays)));
        },
        stops, backwards);
}

// The row or tile the keyboard is on, or whose control (its Open) has it; null when it is in no list.
inline CollectionViewCell* rowWithKeyboard() {
    for (QWidget* at = QApplication::focusWidget(); at; at = at->parentWidget())
        if (auto* cell = qobject_cast<CollectionViewCell*>(at))
            return cell->item() >= 0 ? cell : nullptr;
    return nullptr;
}

// What a screen reader says for the row the keyboard is in.
inline QString rowSaid() {
    CollectionViewCell* row = rowWithKeyboard();
    QAccessibleInterface* heard = row ? QAccessible::queryAccessibleInterface(row) : nullptr;
    return heard ? heard->text(QAccessible::Name) : QString();
}

// Tab (or Shift+Tab) until the keyboard is in a list: a list is one stop, its rows walked by the arrows.
inline bool tabIntoList(QWidget* window, QStringList* stops, bool backwards = false) {
    return rowWithKeyboard() ||
           tabTo(
               window, [](QAccessibleInterface*) { return rowWithKeyboard() != nullptr; }, stops, backwards);
}

// From the row the keyboard is on, the arrows on (then back) through the list, item by item also where
// tiles stand several to a line, to the row that says the text; each row heard on the way is kept for
// the failure message. False when no row says it.
inline bool arrowTo(QWidget* window, const QString& text, QStringList* heard) {
    for (const Qt::Key direction : {Qt::Key_Right, Qt::Key_Left}) {
        for (int i = 0; i < 1000; ++i) {
            CollectionViewCell* row = rowWithKeyboard();
            if (!row)
                return false;
            heard->append(rowSaid());
            if (heard->last().contains(text))
                return true;
            const qint64 was = row->item();
            key(window, direction);
            if (!rowWithKeyboard() || rowWithKeyboard()->item() == was)
                break;
        }
    }
    return false;
}

// Into the list by Tab, then the arrows to the row that says the text.
inline bool walkToRow(QWidget* window, const QString& text, QStringList* heard) {
    return tabIntoList(window, heard) && arrowTo(window, text, heard);
}

} // namespace KeyboardWalk
