#include "platform/ui/OverlayFocus.h"

#include "platform/ui/KeyboardHandOff.h"
#include "platform/ui/ScreenOrderFocus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

namespace {

struct OverlayHold {
    // Compared only: the overlay may already be gone when its hold is looked up.
    const QWidget* key = nullptr;
    QPointer<QWidget> overlay;
    QPointer<QWidget> parent;
    QList<QPointer<QWidget>> disabled;
    QPointer<QWidget> previousFocus;
    QMetaObject::Connection destroyed;
};

QList<OverlayHold>& overlayHolds() {
    static QList<OverlayHold> held;
    return held;
}

qsizetype holdIndex(const QWidget* overlay) {
    const QList<OverlayHold>& held = overlayHolds();
    for (qsizetype i = 0; i < held.size(); ++i)
        if (held.at(i).key == overlay)
            return i;
    return -1;
}

void giveBack(OverlayHold& hold) {
    for (const QPointer<QWidget>& widget : std::as_const(hold.disabled))
        if (widget)
            widget->setEnabled(true);
    QWidget* focus = QApplication::focusWidget();
    // A window opened over this one (an alert, the mail window) has the keyboard now: what counts is where
    // this window gives it back when that one closes, however long the overlay takes to fade.
    QWidget* window = hold.parent ? hold.parent->window() : nullptr;
    if (focus && window && focus->window() != window)
        focus = window->focusWidget();
    const bool inside = focus && hold.overlay && (focus == hold.overlay || hold.overlay->isAncestorOf(focus));
    if (focus && !inside)
        return;
    QWidget* previous = hold.previousFocus.data();
    if (previous && previous->isEnabled() && previous->isVisible()) {
        previous->setFocus(Qt::PopupFocusReason);
        return;
    }
    // That control is gone or hidden: the keyboard starts again at the screen's first control.
    const QList<QWidget*> stops =
        hold.parent ? ScreenOrderFocus::screenOrder(hold.parent) : QList<QWidget*>();
    for (QWidget* stop : stops) {
        if (hold.overlay && (stop == hold.overlay || hold.overlay->isAncestorOf(stop)))
            continue;
        stop->setFocus(Qt::PopupFocusReason);
        return;
    }
    if (inside)
        focus->clearFocus();
}

// The hold taken out of the list: what it disabled stays disabled while a later overlay over the same
// view is held, which then gives it back; else it is enabled now.
void restore(OverlayHold hold, qsizetype from) {
    QList<OverlayHold>& held = overlayHolds();
    for (qsizetype i = from; i < held.size(); ++i) {
        OverlayHold& above = held[i];
        if (above.parent != hold.parent)
            continue;
        for (const QPointer<QWidget>& widget : std::as_const(hold.disabled))
            if (widget && widget != above.overlay && !above.disabled.contains(widget))
                above.disabled.append(widget);
        const QWidget* before = above.previousFocus.data();
        if (!before || (hold.overlay && hold.overlay->isAncestorOf(before)))
            above.previousFocus = hold.previousFocus;
        return;
    }
    giveBack(hold);
}

void forget(const QWidget* overlay) {
    const qsizetype at = holdIndex(overlay);
    if (at < 0)
        return;
    OverlayHold hold = overlayHolds().takeAt(at);
    QObject::disconnect(hold.destroyed);
    restore(std::move(hold), at);
}

} // namespace

bool OverlayFocus::moveWithin(QWidget* scope, bool next) {
    if (KeyboardHandOff::handOff(scope))
        return true;
    QList<QWidget*> stops = ScreenOrderFocus::screenOrder(scope);
    if (stops.isEmpty())
        return true;
    const qsizetype at = stops.indexOf(QApplication::focusWidget());
    const qsizetype count = stops.size();
    if (at >= 0 && (next ? at + 1 < count : at > 0)) {
        stops.at(at + (next ? 1 : -1))->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    // Round to the first control or the last: scrolling views show their start or end first, so a
    // form's rows below the panel are reached backwards too.
    for (QAbstractScrollArea* area : scope->findChildren<QAbstractScrollArea*>())
        if (area->isVisible())
            area->verticalScrollBar()->setValue(next ? area->verticalScrollBar()->minimum()
                                                     : area->verticalScrollBar()->maximum());
    stops = ScreenOrderFocus::screenOrder(scope);
    if (!stops.isEmpty())
        (next ? stops.first() : stops.last())->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool OverlayFocus::isHeld(const QWidget* overlay) {
    return overlay && holdIndex(overlay) >= 0;
}

QWidget* OverlayFocus::returnsTo(QWidget* widget) {
    // Each step leaves one overlay: at most as many steps as overlays are held.
    for (qsizetype steps = overlayHolds().size(); widget && steps > 0; --steps) {
        const OverlayHold* holder = nullptr;
        for (const OverlayHold& hold : overlayHolds())
            if (hold.overlay && (hold.overlay == widget || hold.overlay->isAncestorOf(widget)))
                holder = &hold;
        if (!holder)
            return widget;
        widget = holder->previousFocus.data();
    }
    return widget;
}

void OverlayFocus::handBackTo(QWidget* inside, QWidget* to) {
    // The last overlay on the way back is the one whose control lies outside every overlay.
    OverlayHold* outermost = nullptr;
    for (qsizetype steps = overlayHolds().size(); inside && steps > 0; --steps) {
        OverlayHold* holder = nullptr;
        for (OverlayHold& hold : overlayHolds())
            if (hold.overlay && (hold.overlay == inside || hold.overlay->isAncestorOf(inside)))
                holder = &hold;
        if (!holder)
            break;
        outermost = holder;
        inside = holder->previousFocus.data();
    }
    if (outermost)
        outermost->previousFocus = to;
}

void OverlayFocus::hold(QWidget* overlay, QWidget* previous) {
    if (!overlay || !overlay->parentWidget())
        return;
    release(overlay);
    // Shown again over the overlay that covered it, it is no longer behind that one.
    for (OverlayHold& other : overlayHolds())
        if (other.disabled.removeAll(overlay) > 0)
            overlay->setEnabled(true);

    OverlayHold made;
    made.key = overlay;
    made.overlay = overlay;
    made.parent = overlay->parentWidget();
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !overlay->isAncestorOf(focus)) {
        made.previousFocus = focus;
        const QList<QWidget*> controls = ScreenOrderFocus::screenOrder(overlay);
        if (!controls.isEmpty())
            controls.first()->setFocus(Qt::PopupFocusReason);
        else if (focus && made.parent->isAncestorOf(focus))
            focus->clearFocus();
    } else if (previous && !overlay->isAncestorOf(previous)) {
        made.previousFocus = previous;
    }
    for (QObject* child : made.parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget == overlay || widget->isWindow() || !widget->isEnabled())
            continue;
        widget->setEnabled(false);
        made.disabled.append(widget);
    }
    made.destroyed = QObject::connect(overlay, &QObject::destroyed, [overlay] { forget(overlay); });
    overlayHolds().append(std::move(made));
}

void OverlayFocus::release(QWidget* overlay) {
    forget(overlay);
}
