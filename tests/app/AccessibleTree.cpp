#include "AccessibleTree.h"

#include "platform/ui/InputDock.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QQueue>
#include <QTest>

namespace {

template <typename Visit> void walk(QAccessibleInterface* root, Visit visit) {
    QQueue<QAccessibleInterface*> queue;
    if (root)
        queue.enqueue(root);
    while (!queue.isEmpty()) {
        QAccessibleInterface* element = queue.dequeue();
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

QAccessibleInterface* AccessibleTree::find(QAccessibleInterface* root, const QString& name,
                                           QAccessible::Role role) {
    QAccessibleInterface* found = nullptr;
    walk(root, [&](QAccessibleInterface* element) {
        if (element->role() == role && element->text(QAccessible::Name) == name)
            found = element;
        return found != nullptr;
    });
    return found;
}

QAccessibleInterface* AccessibleTree::find(QWidget* window, const QString& name, QAccessible::Role role) {
    return find(QAccessible::queryAccessibleInterface(window), name, role);
}

QAccessibleInterface* AccessibleTree::findSaying(QWidget* window, const QString& text,
                                                 QAccessible::Role role) {
    QAccessibleInterface* found = nullptr;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        if (element->role() == role && element->text(QAccessible::Name).contains(text))
            found = element;
        return found != nullptr;
    });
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

QStringList AccessibleTree::names(QWidget* window, QAccessible::Role role) {
    QStringList found;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        if (element->role() == role)
            found.append(element->text(QAccessible::Name));
        return false;
    });
    return found;
}

QStringList AccessibleTree::unnamedControls(QWidget* window) {
    static const QList<QAccessible::Role> usable = {
        QAccessible::Button,   QAccessible::CheckBox, QAccessible::RadioButton, QAccessible::EditableText,
        QAccessible::ComboBox, QAccessible::Slider,   QAccessible::SpinBox,     QAccessible::ListItem,
        QAccessible::PageTab,  QAccessible::MenuItem, QAccessible::Link,        QAccessible::List,
        QAccessible::ToolBar};
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        if (usable.contains(element->role()) && element->text(QAccessible::Name).trimmed().isEmpty()) {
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

QList<QWidget*> AccessibleTree::tabStops(QWidget* window) {
    QList<QWidget*> stops;
    for (int i = 0; i < 400; ++i) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || stops.contains(now))
            break;
        stops.append(now);
    }
    return stops;
}

QStringList AccessibleTree::focusOrderFaults(QWidget* window) {
    const auto describe = [](QAccessibleInterface* element) {
        const QObject* object = element->object();
        return QStringLiteral("%1 \"%2\" (role %3)")
            .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString(),
                 element->text(QAccessible::Name))
            .arg(static_cast<int>(element->role()));
    };
    QStringList faults;
    const QList<QWidget*> stops = tabStops(window);
    for (QWidget* stop : stops) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(stop);
        if (element && element->text(QAccessible::Name).trimmed().isEmpty())
            faults.append(QStringLiteral("Tab stop without a name: ") + describe(element));
    }
    // Controls a person presses or fills; texts and containers are read, not reached.
    static const QList<QAccessible::Role> reached = {QAccessible::Button,       QAccessible::CheckBox,
                                                     QAccessible::EditableText, QAccessible::ListItem,
                                                     QAccessible::ComboBox,     QAccessible::PageTab};
    // Some controls leave the keyboard with the field they serve, as a soft keyboard's keys do: a
    // field's own clear button, and the bar and keys docked under the field being edited. Read-only
    // fields show a row's value; the row is what takes the keyboard.
    QWidget* edited = InputDock::dockedEditor();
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
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* element) {
        auto* widget = qobject_cast<QWidget*>(element->object());
        if (!widget || servesAField(widget) || element->state().readOnly)
            return false;
        // A row is a control when a tap acts on it: then it takes the keyboard too.
        const bool control =
            element->role() != QAccessible::ListItem || (widget && (widget->focusPolicy() & Qt::TabFocus));
        if (widget && control && reached.contains(element->role()) && widget->isEnabled() &&
            widget->isVisible() && !element->state().disabled && !stops.contains(widget))
            faults.append(QStringLiteral("Tab never reaches ") + describe(element));
        return false;
    });
    return faults;
}

bool AccessibleTree::press(QAccessibleInterface* element) {
    QAccessibleActionInterface* actions = element ? element->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
        return false;
    actions->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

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
