/*
 * Moves the focus from a disabled control to one close by. handOff takes the window's focus
 * widget, goes on only if it is disabled and lies under the scope, and then searches outwards from
 * its parent. The first group with a candidate decides, even if a wider group holds a nearer one.
 * With no candidate the focus stays where it was.
 */
#include "platform/ui/KeyboardHandOff.h"

#include "platform/ui/ScreenOrderFocus.h"

#include <QWidget>
#include <cmath>

namespace {

// How far apart two controls stand on the window: the gap between their edges, nothing when they touch.
double gapBetween(const QWidget* a, const QWidget* b) {
    const QRect one(a->mapTo(a->window(), QPoint(0, 0)), a->size());
    const QRect other(b->mapTo(b->window(), QPoint(0, 0)), b->size());
    // Where the two overlap on an axis both differences are negative and 0 wins. Distances of 30
    // across and 40 down give 50.
    const int dx = std::max({0, other.left() - one.right(), one.left() - other.right()});
    const int dy = std::max({0, other.top() - one.bottom(), one.top() - other.bottom()});
    return std::hypot(double(dx), double(dy));
}

} // namespace

QWidget* KeyboardHandOff::disabledHolder(const QWidget* scope) {
    QWidget* holder = scope ? scope->window()->focusWidget() : nullptr;
    return holder && !holder->isEnabled() ? holder : nullptr;
}

QWidget* KeyboardHandOff::nearestInGroup(QWidget* control, const QWidget* scope) {
    if (!control || !scope)
        return nullptr;
    // The scope itself is the last group tried; a control outside it gets no search at all.
    for (QWidget* group = control->parentWidget(); group && (group == scope || scope->isAncestorOf(group));
         group = group->parentWidget()) {
        QWidget* nearest = nullptr;
        double nearestGap = 0;
        // Of two as near, the one first on screen.
        for (QWidget* candidate : ScreenOrderFocus::screenOrder(group)) {
            // The control's own children lie within it at no distance, so they would win over any
            // real neighbour.
            if (candidate == control || control->isAncestorOf(candidate))
                continue;
            const double gap = gapBetween(control, candidate);
            // The strict comparison keeps the earlier candidate on a tie.
            if (!nearest || gap < nearestGap) {
                nearest = candidate;
                nearestGap = gap;
            }
        }
        if (nearest)
            return nearest;
    }
    return nullptr;
}

bool KeyboardHandOff::handOff(const QWidget* scope) {
    QWidget* holder = disabledHolder(scope);
    if (!holder || !scope->isAncestorOf(holder))
        return false;
    QWidget* to = nearestInGroup(holder, scope);
    if (!to)
        return false;
    to->setFocus(Qt::OtherFocusReason);
    return true;
}
