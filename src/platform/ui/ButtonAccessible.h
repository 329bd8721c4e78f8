#pragma once

#include "platform/ui/HeldWidgetAccessible.h"

class QAbstractButton;
class QToolButton;

// Screen readers see every button of the application (push, tool, check and radio buttons, switches) as Qt
// shows it: the same role, name, states and actions, a tool button's menu as its child when it is split.
// Its press, toggle and menu do nothing while a modal window blocks the button, as a click does nothing.
class ButtonAccessible : public HeldWidgetAccessible {
public:
    explicit ButtonAccessible(QAbstractButton* button);

    // Registers the interface factory once per process.
    static void install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QAbstractButton* button() const;
    // The button when it is a tool button, else null.
    QToolButton* toolButton() const;
    bool isSplitButton() const;
};
