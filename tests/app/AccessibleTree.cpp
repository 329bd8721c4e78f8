/*
 * Lets tests look at a window through its accessibility interfaces, as a screen reader does, and
 * work it with simulated keys. The lookups share one breadth-first walk, and the waiting forms
 * repeat a lookup until it succeeds or time runs out. The fault checks return sentences, and an
 * empty list means that nothing was found wrong. The Tab checks press real keys from wherever the
 * keyboard is, so they move the focus, and their round begins at the stop after it.
 */
#include "AccessibleTree.h"

#include "platform/MainWindow.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/InputDock.h"
#include "platform/ui/OverlayFocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QQueue>
#include <QTest>

namespace {

// Goes through the tree level by level, so a search meets the match nearest the root first. It
// ends when visit returns true; a visit that returns false throughout sees the whole visible tree.
// A null root visits nothing.
template <typename Visit> void walk(QAccessibleInterface* root, Visit visit) {
    QQueue<QAccessibleInterface*> queue;
    if (root)
        queue.enqueue(root);
    while (!queue.isEmpty()) {
        QAccessibleInterface* element = queue.dequeue();
        // The children are not queued either, so everything below an invisible element is left
        // out.
        if (element->state().invisible)
            continue;
        if (visit(element))
            return;
        for (int i = 0; i < element->childCount(); ++i)
            if (QAccessibleInterface* child = element->child(i))
                queue.enqueue(child);
    }
}

} // namespace

bool AccessibleTree::plays(QAccessibleInterface* element, QAccessible::Role role) {
    if (!element)
        return false;
    const QAccessible::Role played = element->role();
    // A button that opens a menu passes as a Button, so callers need not know which it is. The
    // reverse does not hold: asking for ButtonMenu does not match a plain Button.
    return played == role || (role == QAccessible::Button && played == QAccessible::ButtonMenu);
}

// The name must match exactly. Of several matches the first in the level-by-level walk is
// returned, and null when there is none.
QAccessibleInterface* AccessibleTree::find(QAccessibleInterface* root, const QString& name,
                                           QAccessible::Role role) {
    QAccessibleInterface* found = nullptr;
    walk(root, [&](QAccessibleInterface* element) {
        if (plays(element, role) && element->text(QAccessible::Name) == name)
            found = element;
        return found != nullptr;
    });
    return found;
}

QAccessibleInterface* AccessibleTree::find(QWidget* window, const QString& name, QAccessible::Role role) {
    return find(QAccessible::queryAccessibleInterface(window), name, role);
}

// Matches part of the name, with case respected. An empty text is part of every name, so it would
// give the first element of the role.
QAccessibleInterface* AccessibleTree::findSaying(QWidget* window, const QString& text,
                                                 QAccessible::Role role) {
    QAccessibleInterface* found = nullptr;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        if (plays(element, role) && element->text(QAccessible::Name).contains(text))
            found = element;
        return found != nullptr;
    });
    return found;
}

// A row's name may go on after its caption, parted by a comma and a space. The caption Orders
// finds "Orders" and "Orders, 12", but not "Orders archive".
QAccessibleInterface* AccessibleTree::findRow(QWidget* window, const QString& caption) {
    QAccessibleInterface* found = nullptr;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        const QString name = element->text(QAccessible::Name);
        if (plays(element, QAccessible::ListItem) &&
            (name == caption || name.startsWith(caption + QStringLiteral(", "))))
            found = element;
        return found != nullptr;
    });
    return found;
}

// The lookup runs again while events are processed, so rows that arrive late are found. The wait's
// own result is dropped, because found is null after a last failed try.
QAccessibleInterface* AccessibleTree::waitForRow(QWidget* window, const QString& caption, int timeoutMs) {
    QAccessibleInterface* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = findRow(window, caption)) != nullptr; }, timeoutMs);
    return found;
}

QAccessibleInterface* AccessibleTree::waitFor(QWidget* window, const QString& name, QAccessible::Role role,
                                              int timeoutMs) {
    QAccessibleInterface* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = find(window, name, role)) != nullptr; }, timeoutMs);
    return found;
}

QAccessibleInterface* AccessibleTree::waitForSaying(QWidget* window, const QString& text,
                                                    QAccessible::Role role, int timeoutMs) {
    QAccessibleInterface* found = nullptr;
    (void)QTest::qWaitFor([&] { return (found = findSaying(window, text, role)) != nullptr; }, timeoutMs);
    return found;
}

// Goes depth first, a parent before its children and each child's whole branch before the next
// child. That is why it does not use walk, which would mix the branches level by level. A null
// child is caught by the check at the top of its own call.
QList<QAccessibleInterface*> AccessibleTree::inReadingOrder(QAccessibleInterface* root,
                                                            QAccessible::Role role) {
    QList<QAccessibleInterface*> found;
    if (!root || root->state().invisible)
        return found;
    if (plays(root, role))
        found.append(root);
    for (int i = 0; i < root->childCount(); ++i)
        found.append(inReadingOrder(root->child(i), role));
    return found;
}

// The names come in the order of walk, level by level, with duplicates and empty names kept. Use
// inReadingOrder where the order on the page matters.
QStringList AccessibleTree::names(QWidget* window, QAccessible::Role role) {
    QStringList found;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        if (plays(element, role))
            found.append(element->text(QAccessible::Name));
        return false;
    });
    return found;
}

// Checks that Escape lets the keyboard out of a view that has a docked bar, and that Shift+Tab
// leads back in. The first two failures end the check at once, since the later steps need a
// focused element; the others are collected together.
QStringList AccessibleTree::escapeFaults(QWidget* view, QString* landed) {
    QStringList faults;
    view->setFocus(Qt::MouseFocusReason);
    // Focus alone is not enough: the bar must be docked for this view as well, or its later
    // absence would prove nothing.
    if (!QTest::qWaitFor([&] { return view->hasFocus() && InputDock::dockedEditor() == view; }, 5000))
        return {QStringLiteral("the view did not take the keyboard and its bar")};
    QTest::keyClick(view, Qt::Key_Escape);
    QWidget* now = QApplication::focusWidget();
    QAccessibleInterface* element = now ? QAccessible::queryAccessibleInterface(now) : nullptr;
    if (!element)
        return {QStringLiteral("the keyboard is on nothing")};
    const QString name = element->text(QAccessible::Name);
    // Handed out before the remaining checks, so the caller learns where the keyboard went even
    // when faults follow.
    if (landed)
        *landed = name;
    // A child of the view counts as staying too, since the keyboard would still be inside it.
    if (now == view || view->isAncestorOf(now))
        faults << QStringLiteral("the keyboard stayed in the view");
    if (InputDock::dockedEditor() == view)
        faults << QStringLiteral("the bar stayed with the view");
    if (name.isEmpty())
        faults << QStringLiteral("the keyboard is on an unnamed %1").arg(now->metaObject()->className());
    if (element->state().invisible || !element->state().focused)
        faults << QStringLiteral("%1 is hidden or not focused").arg(name);
    // Both rectangles are in window coordinates. Touching the window's area is enough, so a
    // control that is partly cut off passes.
    const QRect place(now->mapTo(view->window(), QPoint(0, 0)), now->size());
    if (!view->window()->rect().intersects(place))
        faults << QStringLiteral("%1 lies outside the window").arg(name);
    // Comes last because it moves the focus away from the control that the checks above describe.
    QTest::keyClick(now, Qt::Key_Backtab);
    if (!view->hasFocus())
        faults << QStringLiteral("Shift+Tab from %1 did not come back to the view").arg(name);
    return faults;
}

// Lists usable controls whose name is empty or only spaces. The role is tested by exact
// membership, so ButtonMenu is in the list beside Button.
QStringList AccessibleTree::unnamedControls(QWidget* window) {
    static const QList<QAccessible::Role> usable = {
        QAccessible::Button,   QAccessible::CheckBox,  QAccessible::RadioButton, QAccessible::EditableText,
        QAccessible::ComboBox, QAccessible::Slider,    QAccessible::SpinBox,     QAccessible::ListItem,
        QAccessible::PageTab,  QAccessible::MenuItem,  QAccessible::Link,        QAccessible::List,
        QAccessible::ToolBar,  QAccessible::ButtonMenu};
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        if (usable.contains(element->role()) && element->text(QAccessible::Name).trimmed().isEmpty()) {
            // An element need not have an object behind it; its class and object name are then
            // left empty and the role number still identifies it.
            const QObject* object = element->object();
            unnamed.append(
                QStringLiteral("%1 %2 (role %3)")
                    .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
                         object ? object->objectName() : QString())
                    .arg(static_cast<int>(element->role())));
        }
        return false;
    });
    return unnamed;
}

// Looks for three things that make a control hard to follow by ear: it takes the keyboard without
// a name, its name only repeats its value, or it can be pressed while its role says it is no
// control. One element can be listed for more than one of them.
QStringList AccessibleTree::speechFaults(QWidget* window) {
    static const QList<QAccessible::Role> valued = {QAccessible::ComboBox, QAccessible::EditableText,
                                                    QAccessible::SpinBox, QAccessible::Slider};
    static const QList<QAccessible::Role> mute = {QAccessible::NoRole,     QAccessible::Client,
                                                  QAccessible::Pane,       QAccessible::Grouping,
                                                  QAccessible::StaticText, QAccessible::Graphic};
    QStringList faults;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        const QObject* object = element->object();
        const QString name = element->text(QAccessible::Name).trimmed();
        const auto describe = [&](const QString& fault) {
            const QObject* holder = object ? object->parent() : nullptr;
            return QStringLiteral("%1: %2 %3 \"%4\" (role %5) in %6")
                .arg(fault, object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
                     object ? object->objectName() : QString(), name)
                .arg(static_cast<int>(element->role()))
                .arg(holder ? QString::fromLatin1(holder->metaObject()->className()) : QString());
        };
        const auto* widget = qobject_cast<const QWidget*>(object);
        // A widget must also have a focus policy that lets it take the keyboard. An element
        // without a widget is judged by its reported state alone.
        const bool takesKeys = element->state().focusable && !element->state().disabled &&
                               (!widget || widget->focusPolicy() != Qt::NoFocus);
        if (takesKeys && name.isEmpty())
            faults.append(describe(QStringLiteral("unnamed")));
        // A field named "Shop" that holds "Shop" is reported, as its name does not say what the
        // value is for. Empty names are left to the check above.
        if (valued.contains(element->role()) && !name.isEmpty() &&
            name == element->text(QAccessible::Value).trimmed())
            faults.append(describe(QStringLiteral("named by its value")));
        if (mute.contains(element->role()) && element->actionInterface() &&
            element->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()))
            faults.append(describe(QStringLiteral("pressable without a role")));
        return false;
    });
    return faults;
}

// Tries to change a read-only element in the ways an assistive tool could, and compares the value
// afterwards. It returns false without trying when a text interface is missing or the element does
// not report itself as read-only. An element that does accept the edits keeps the changed text.
bool AccessibleTree::refusesText(QAccessibleInterface* element) {
    QAccessibleTextInterface* text = element ? element->textInterface() : nullptr;
    QAccessibleEditableTextInterface* editable = element ? element->editableTextInterface() : nullptr;
    if (!text || !editable || !element->state().readOnly || element->state().editable)
        return false;
    // Taken before the first edit; the edits run one after the other, and one comparison at the
    // end covers them all.
    const QString before = element->text(QAccessible::Value);
    editable->insertText(0, QStringLiteral("typed "));
    editable->deleteText(0, 1);
    editable->replaceText(0, text->characterCount(), QStringLiteral("replaced"));
    element->setText(QAccessible::Value, QStringLiteral("set"));
    return element->text(QAccessible::Value) == before;
}

// Presses Tab, or Shift+Tab, until the keyboard is nowhere or on a widget already met, and returns
// the stops in order. The lists places and names are filled beside stops, one entry for each, and
// are appended to without being cleared, so pass them empty. The limit of 400 ends the loop if the
// round never closes.
QList<QWidget*> AccessibleTree::tabStops(QWidget* window, bool backwards, QList<QRect>* places,
                                         QStringList* names) {
    QList<QWidget*> stops;
    for (int i = 0; i < 400; ++i) {
        // Keys go to the focused widget; the window gets them only when nothing has the keyboard.
        QWidget* focus = QApplication::focusWidget();
        if (backwards)
            QTest::keyClick(focus ? focus : window, Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || stops.contains(now))
            break;
        stops.append(now);
        // Where it stands while it has the keyboard: a form scrolls the rows below into view.
        if (places)
            places->append(QRect(now->mapTo(window, QPoint(0, 0)), now->size()));
        // What it says then: a scrolling view reuses its cells for other rows.
        if (names) {
            QAccessibleInterface* element = QAccessible::queryAccessibleInterface(now);
            // The parent's name tells apart stops with the same name and role in different lists.
            QAccessibleInterface* holder = element ? element->parent() : nullptr;
            names->append(QStringLiteral("\"%1\" (role %2) in \"%3\"")
                              .arg(element ? element->text(QAccessible::Name) : QString())
                              .arg(element ? static_cast<int>(element->role()) : 0)
                              .arg(holder ? holder->text(QAccessible::Name) : QString()));
        }
    }
    return stops;
}

// Returns an empty text for a good stop. The name is checked before the role, so a nameless frame
// is reported once, as nameless.
QString AccessibleTree::stopFault(QAccessibleInterface* element) {
    // Roles that frame, hold or decorate: a reader says nothing a person can act on.
    static const QList<QAccessible::Role> notControls = {
        QAccessible::NoRole,  QAccessible::Client,     QAccessible::Pane,   QAccessible::Grouping,
        QAccessible::Window,  QAccessible::Separator,  QAccessible::Border, QAccessible::Whitespace,
        QAccessible::Graphic, QAccessible::StaticText, QAccessible::Canvas, QAccessible::Animation};
    if (!element)
        return QStringLiteral("nothing");
    const QObject* object = element->object();
    const QString said = QStringLiteral("%1 \"%2\" (role %3)")
                             .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
                                  element->text(QAccessible::Name))
                             .arg(static_cast<int>(element->role()));
    if (element->text(QAccessible::Name).trimmed().isEmpty())
        return QStringLiteral("Tab stop without a name: ") + said;
    if (notControls.contains(element->role()))
        return QStringLiteral("Tab stop that is no control: ") + said;
    return {};
}

// Walks the round as tabStops does, but judges each stop while it holds the keyboard. Reaching no
// stop is itself a fault, so an empty result also proves that Tab went somewhere.
QStringList AccessibleTree::tabStopFaults(QWidget* window) {
    QStringList faults;
    QList<QWidget*> stops;
    for (int i = 0; i < 400; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || stops.contains(now))
            break;
        stops.append(now);
        // Heard while it has the keyboard: a scrolling view's cells show other rows later.
        if (const QString fault = stopFault(QAccessible::queryAccessibleInterface(now)); !fault.isEmpty())
            faults.append(fault);
    }
    if (stops.isEmpty())
        faults.append(QStringLiteral("Tab reaches nothing"));
    return faults;
}

namespace {
// A row's Open in a list that is one Tab stop: the arrows reach its row and Return there presses it.
bool opensItsRow(const QWidget* widget) {
    if (!CollectionViewCell::isRowAction(widget))
        return false;
    // The nearest cell above the button decides, even if cells are nested; a button outside any
    // cell is not excused.
    for (const QWidget* at = widget->parentWidget(); at; at = at->parentWidget())
        if (const auto* cell = qobject_cast<const CollectionViewCell*>(at))
            return cell->collectionView() && cell->collectionView()->rowsShareOneTabStop();
    return false;
}
} // namespace

// Works in passes over one window: each stop of the Tab round, the order of the stops on the
// screen, the same round with Shift+Tab, and last the controls that Tab never reached. The first
// round must be recorded before the reverse one, because the later passes compare against it.
QStringList AccessibleTree::focusOrderFaults(QWidget* window) {
    const auto describe = [](QAccessibleInterface* element) {
        const QObject* object = element->object();
        return QStringLiteral("%1 \"%2\" (role %3)")
            .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
                 element->text(QAccessible::Name))
            .arg(static_cast<int>(element->role()));
    };
    const auto describeWidget = [&](QWidget* widget) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
        return element ? describe(element) : QString::fromLatin1(widget->metaObject()->className());
    };
    // Some controls leave the keyboard with the field they serve, as a soft keyboard's keys do: a
    // field's own clear button, and the bar and keys docked under the field being edited.
    QWidget* edited = InputDock::dockedEditor();
    // Both entries are null when no field is being edited, and the loop below skips nulls.
    const QList<QWidget*> docked{edited ? InputDock::inputAccessoryView(edited) : nullptr,
                                 edited ? InputDock::inputView(edited) : nullptr};
    const auto servesAField = [&](const QWidget* widget) {
        if (qobject_cast<const QLineEdit*>(widget->parentWidget()))
            return true;
        for (const QWidget* dock : docked)
            if (dock && (dock == widget || dock->isAncestorOf(widget)))
                return true;
        return false;
    };
    // An open popover keeps the keyboard: the one shown last over the window's root view.
    QWidget* popover = nullptr;
    // Children are listed in stacking order, so the last one that holds the focus is the one on
    // top and overwrites those before it.
    if (auto* main = qobject_cast<MainWindow*>(window); main && main->rootView())
        for (QObject* child : main->rootView()->children())
            if (auto* overlay = qobject_cast<QWidget*>(child); overlay && OverlayFocus::isHeld(overlay))
                popover = overlay;

    QStringList faults;
    QList<QRect> places;
    QStringList said;
    // stops, places and said share their indexes: entry i of each describes the same stop, as it
    // was while it had the keyboard.
    const QList<QWidget*> stops = tabStops(window, false, &places, &said);
    for (QWidget* stop : stops) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(stop);
        if (const QString fault = element ? stopFault(element) : QString(); !fault.isEmpty())
            faults.append(fault);
        if (popover && !popover->isAncestorOf(stop))
            faults.append(QStringLiteral("Tab leaves the open popover for ") + describeWidget(stop));
    }

    // Screen order: line by line down the screen, left to right on a line, so going round once Tab goes
    // back up only from the last stop to the first.
    QStringList upwards;
    // Indexes of the latest and the first stop that count for the order. Controls that serve a
    // field are passed over, so the stops on either side of them are compared directly.
    qsizetype last = -1;
    qsizetype first = -1;
    // True when b comes earlier than a: wholly above it, or level with it and wholly to its left.
    // A rectangle at top 0 with height 40 has its bottom at 39, so a row that starts at 40 counts
    // as below it. Overlapping rectangles have no order and give no fault.
    const auto before = [](const QRect& b, const QRect& a) {
        return b.bottom() < a.top() ||
               (b.top() <= a.bottom() && a.top() <= b.bottom() && b.right() < a.left());
    };
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (servesAField(stops[i]))
            continue;
        if (first < 0)
            first = i;
        if (last >= 0 && before(places[i], places[last]))
            upwards.append(describeWidget(stops[last]) + QStringLiteral(" to ") + describeWidget(stops[i]));
        last = i;
    }
    // Closes the round by comparing the step from the last counted stop back to the first.
    if (first >= 0 && last != first && before(places[first], places[last]))
        upwards.append(describeWidget(stops[last]) + QStringLiteral(" to ") + describeWidget(stops[first]));
    // One step back up is normal, wherever the round began. For controls A, B, C and D down the
    // screen, a round that starts at C goes C, D, A, B: only D to A goes up, and the closing step
    // from B to C goes down. A second step up means that the order is wrong.
    if (upwards.size() > 1)
        faults.append(QStringLiteral("Tab goes against the screen order: ") +
                      upwards.join(QStringLiteral("; ")));

    // Shift+Tab walks the same round backwards: from each stop to the one Tab came from.
    QStringList saidBack;
    tabStops(window, true, nullptr, &saidBack);
    // The rounds are compared by what the stops say, not by widget, since a reused cell can be the
    // same widget for two different rows.
    for (const QString& stop : std::as_const(said))
        if (!saidBack.contains(stop))
            faults.append(QStringLiteral("Shift+Tab never reaches ") + stop);
    for (const QString& stop : std::as_const(saidBack))
        if (!said.contains(stop))
            faults.append(QStringLiteral("Shift+Tab stops at ") + stop +
                          QStringLiteral(", which Tab passes"));
    for (qsizetype i = 0; i + 1 < saidBack.size(); ++i) {
        const qsizetype at = said.indexOf(saidBack[i]);
        // A stop missing from the Tab round has been reported above, so its steps are not judged
        // again.
        if (at < 0 || !said.contains(saidBack[i + 1]))
            continue;
        // The stop before this one, wrapping at the start. With five stops, place 3 gives (3 + 4)
        // % 5 = 2 and place 0 gives 4, the last. Adding the size keeps the number from going below
        // zero.
        const QString expected = said[(at + said.size() - 1) % said.size()];
        if (saidBack[i + 1] != expected)
            faults.append(QStringLiteral("Shift+Tab goes from ") + saidBack[i] + QStringLiteral(" to ") +
                          saidBack[i + 1] + QStringLiteral(", not back to ") + expected);
    }

    // Controls a person presses or fills; texts and containers are read, not reached.
    static const QList<QAccessible::Role> reached = {QAccessible::Button,       QAccessible::CheckBox,
                                                     QAccessible::EditableText, QAccessible::ListItem,
                                                     QAccessible::ComboBox,     QAccessible::PageTab};
    // Read-only fields show a row's value; the row is what takes the keyboard.
    walk(QAccessible::queryAccessibleInterface(popover ? popover : window),
         [&](QAccessibleInterface* element) {
             auto* widget = qobject_cast<QWidget*>(element->object());
             // Left out are elements without a widget, controls that serve a field, read-only
             // elements, and row buttons whose list is a single Tab stop.
             if (!widget || servesAField(widget) || element->state().readOnly || opensItsRow(widget))
                 return false;
             // A row is a control when a tap acts on it: then it takes the keyboard too.
             const bool control = element->role() != QAccessible::ListItem ||
                                  (widget && (widget->focusPolicy() & Qt::TabFocus));
             // Only a control that could take the keyboard now is reported, so disabled and hidden
             // ones pass. With a popover open, the walk starts at the popover and leaves the
             // window behind it out.
             if (widget && control && reached.contains(element->role()) && widget->isEnabled() &&
                 widget->isVisible() && !element->state().disabled && !stops.contains(widget))
                 faults.append(QStringLiteral("Tab never reaches ") + describe(element));
             return false;
         });
    return faults;
}

// Uses the element's own press action, as an assistive tool would, and not a mouse click. True
// means that the action was offered and called, not that anything came of it; a null element gives
// false.
bool AccessibleTree::press(QAccessibleInterface* element) {
    QAccessibleActionInterface* actions = element ? element->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

// Replaces a field's text with key events, so the field reacts as it does to a person typing.
// Selecting all and pressing Backspace empties it first, so an empty text just clears the field.
// Returns false for a null element and for anything other than a line edit or a plain text view.
bool AccessibleTree::typeInto(QAccessibleInterface* element, const QString& text) {
    QObject* target = element ? element->object() : nullptr;
    if (auto* field = qobject_cast<QLineEdit*>(target)) {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        return true;
    }
    // A text view: what it holds is replaced the same way.
    if (auto* view = qobject_cast<QPlainTextEdit*>(target)) {
        view->setFocus(Qt::TabFocusReason);
        view->selectAll();
        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClicks(view, text);
        return true;
    }
    return false;
}
