/*
 * Tells assistive tools what a button is called, what kind it is, what state it is in and what can
 * be done with it. A factory, installed once per process, makes one such object for a button when
 * asked for its Qt class. The answers are read from the live widget at each call, with tool
 * buttons treated apart from the others. The role also decides which actions are listed, so a
 * change to role() changes actionNames() with it.
 */
#include "platform/ui/ButtonAccessible.h"

#include "platform/ui/WidgetDestruction.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <mutex>

namespace {

QAccessibleInterface* buttonFactory(const QString& className, QObject* object) {
    if (widgetIsBeingDestroyed(object))
        return nullptr;
    // Asked once for each class up the button's chain: a button of our own reaches its Qt class here.
    if (className != QLatin1String("QAbstractButton") && className != QLatin1String("QPushButton") &&
        className != QLatin1String("QToolButton") && className != QLatin1String("QCheckBox") &&
        className != QLatin1String("QRadioButton"))
        return nullptr;
    // The class name alone doesn't prove the type; a null or foreign object fails the cast and
    // gets no interface.
    auto* button = qobject_cast<QAbstractButton*>(object);
    return button ? new ButtonAccessible(button) : nullptr;
}

// A title without its mnemonic marks: "&Save" is "Save", "&&" one ampersand.
QString withoutMnemonic(const QString& text) {
    QString plain = text;
    // The mark is removed and, where it was doubled, the search steps over the ampersand left:
    // "A&&B" becomes "A&B" and goes on at "B". Without that step the second one would be removed
    // as well. A lone ampersand at the very end marks nothing and stays.
    for (qsizetype at = plain.indexOf(QLatin1Char('&')); at != -1 && at < plain.size() - 1;
         at = plain.indexOf(QLatin1Char('&'), at)) {
        const bool doubled = plain.at(at + 1) == QLatin1Char('&');
        plain.remove(at, 1);
        if (doubled)
            ++at;
    }
    return plain;
}

} // namespace

ButtonAccessible::ButtonAccessible(QAbstractButton* button) : HeldWidgetAccessible(button) {
    // As Qt's own: a button checkable when made is followed by its toggles, any other by its clicks.
    if (button->isCheckable())
        addControllingSignal(QStringLiteral("toggled(bool)"));
    else
        addControllingSignal(QStringLiteral("clicked()"));
}

void ButtonAccessible::install() {
    static std::once_flag once;
    std::call_once(once, [] { QAccessible::installFactory(buttonFactory); });
}

QAbstractButton* ButtonAccessible::button() const {
    return static_cast<QAbstractButton*>(widget());
}

QToolButton* ButtonAccessible::toolButton() const {
    return qobject_cast<QToolButton*>(widget());
}

bool ButtonAccessible::isSplitButton() const {
    const QToolButton* tool = toolButton();
    // The menu must be there too: the popup mode alone doesn't make a button split.
    return tool && tool->menu() && tool->popupMode() == QToolButton::MenuButtonPopup;
}

QString ButtonAccessible::text(QAccessible::Text t) const {
    QString text;
    if (t == QAccessible::Accelerator) {
        const auto* push = qobject_cast<const QPushButton*>(widget());
        // A default push button gives the Enter key as its accelerator; the others give their
        // title's mnemonic, so "&Save" gives Alt+S on most platforms.
        if (push && push->isDefault())
            text = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
        if (text.isEmpty())
            text = QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
    } else if (t == QAccessible::Name) {
        text = widget()->accessibleName();
        if (text.isEmpty())
            text = withoutMnemonic(button()->text());
    }
    // Whatever is still empty, and each kind of text not handled above, is left to the base class.
    return text.isEmpty() ? QAccessibleWidget::text(t) : text;
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    const QAbstractButton* b = button();
    state.checkable = b->isCheckable();
    if (b->isChecked())
        state.checked = true;
    // A box partly checked is also checked.
    if (const auto* box = qobject_cast<const QCheckBox*>(b); box && box->checkState() == Qt::PartiallyChecked)
        state.checkStateMixed = true;
    if (b->isDown())
        state.pressed = true;
    if (const auto* push = qobject_cast<const QPushButton*>(b)) {
        if (push->isDefault())
            state.defaultButton = true;
        if (push->menu())
            state.hasPopup = true;
    }
    if (const QToolButton* tool = toolButton()) {
        if (tool->autoRaise())
            state.hotTracked = true;
        if (tool->menu())
            state.hasPopup = true;
    }
    return state;
}

QRect ButtonAccessible::rect() const {
    QAbstractButton* b = button();
    if (!b->isVisible())
        return QRect();
    // A check or radio button is pressed on its mark and title.
    QStyle::SubElement clickArea;
    if (qobject_cast<QCheckBox*>(b))
        clickArea = QStyle::SE_CheckBoxClickRect;
    else if (qobject_cast<QRadioButton*>(b))
        clickArea = QStyle::SE_RadioButtonClickRect;
    else
        return QAccessibleWidget::rect();
    // The style works out the click area from the title, icon and icon size, which initFrom()
    // doesn't fill in, so they are copied by hand.
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    const auto* box = qobject_cast<QCheckBox*>(b);
    // Partly checked has to be tested first, since isChecked() is true for such a box as well.
    if (box && box->checkState() == Qt::PartiallyChecked)
        option.state |= QStyle::State_NoChange;
    else
        option.state |= b->isChecked() ? QStyle::State_On : QStyle::State_Off;
    // The style answers in the widget's own coordinates, while accessibility wants those of the
    // screen.
    return b->style()->subElementRect(clickArea, &option, b).translated(b->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role ButtonAccessible::role() const {
    const QAbstractButton* b = button();
    // Tool buttons are settled here entirely: a checkable one without a menu is a check box even
    // when it is auto-exclusive, as only the other buttons can become radio buttons below.
    if (const QToolButton* tool = toolButton()) {
        if (!tool->menu())
            return tool->isCheckable() ? QAccessible::CheckBox : QAccessible::PushButton;
        return tool->popupMode() == QToolButton::DelayedPopup ? QAccessible::ButtonDropDown
                                                              : QAccessible::ButtonMenu;
    }
    if (const auto* push = qobject_cast<const QPushButton*>(b); push && push->menu())
        return QAccessible::ButtonMenu;
    if (b->isCheckable())
        return b->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    return QAccessible::Button;
}

int ButtonAccessible::childCount() const {
    // A tool button counts its menu as a child only when it is split; its other child widgets
    // aren't counted.
    if (toolButton())
        return isSplitButton() ? 1 : 0;
    return QAccessibleWidget::childCount();
}

QAccessibleInterface* ButtonAccessible::child(int index) const {
    if (const QToolButton* tool = toolButton())
        return index == 0 && tool->menu() ? QAccessible::queryAccessibleInterface(tool->menu()) : nullptr;
    return QAccessibleWidget::child(index);
}

QStringList ButtonAccessible::actionNames() const {
    QStringList names;
    const QToolButton* tool = toolButton();
    // A disabled tool button lists no actions at all, while other disabled buttons still get those
    // of the base class at the end.
    if (tool && !widget()->isEnabled())
        return names;
    if (tool && tool->menu())
        names << showMenuAction();
    // An instant popup has no press of its own, so the list ends here, and is empty if there is no
    // menu.
    if (tool && tool->popupMode() == QToolButton::InstantPopup)
        return names;
    if (widget()->isEnabled()) {
        // A tool button with a delayed menu has the drop-down role, so it passes the first test
        // and gets toggle or press after the menu action added above.
        const QAccessible::Role shown = role();
        if (shown == QAccessible::ButtonMenu)
            names << showMenuAction();
        else if (shown == QAccessible::RadioButton || button()->isCheckable())
            names << toggleAction();
        else
            names << pressAction();
    }
    return names + QAccessibleWidget::actionNames();
}

void ButtonAccessible::doAction(const QString& actionName) {
    // Checked here again because a caller can ask for an action by name without having read the
    // list, or after the button was disabled.
    if (!widget()->isEnabled() || held())
        return;
    QAbstractButton* b = button();
    QToolButton* tool = toolButton();
    if (tool && actionName == pressAction()) {
        b->click();
    } else if (tool && actionName == showMenuAction()) {
        if (tool->popupMode() != QToolButton::InstantPopup) {
            tool->setDown(true);
            tool->showMenu();
        }
    } else if (actionName == pressAction() || actionName == showMenuAction()) {
        // For buttons other than tool buttons, press and show menu are one action: a push button
        // with a menu opens it, any other is clicked with a short visible press, so its click
        // comes after this call returns.
        auto* push = qobject_cast<QPushButton*>(b);
        if (push && push->menu())
            push->showMenu();
        else
            b->animateClick();
    } else if (actionName == toggleAction()) {
        // Changes the checked state without emitting clicked(), so code that listens only to
        // clicks doesn't hear of it.
        b->toggle();
    } else {
        QAccessibleWidget::doAction(actionName);
    }
}

QStringList ButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    // This is the portable form of the shortcut, unlike the native text given as the accelerator.
    // Without a shortcut the list holds one empty string.
    if (actionName == pressAction())
        return {button()->shortcut().toString()};
    return {};
}
