/*
 * Paints a focus ring over the finished button, in the set colour or the palette's. Whether the
 * ring is due is decided from the reason when focus comes in and kept until the next time.
 */
#include "platform/ui/BarToolButton.h"

#include "platform/ui/FocusRing.h"

#include <QFocusEvent>
#include <QPainter>

void BarToolButton::setRingColor(const QColor& color) {
    ringColor_ = color;
    update();
}

QColor BarToolButton::ringColor() const {
    return ringColor_.isValid() ? ringColor_ : palette().color(QPalette::ButtonText);
}

void BarToolButton::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    // ringShown_ outlives the focus, so hasFocus() is asked too.
    if (!ringShown_ || !hasFocus())
        return;
    QPainter painter(this);
    FocusRing::paintOnBar(painter, this, ringColor());
}

void BarToolButton::focusInEvent(QFocusEvent* event) {
    QToolButton::focusInEvent(event);
    ringShown_ = FocusRing::shownFor(event->reason());
    update();
}

void BarToolButton::focusOutEvent(QFocusEvent* event) {
    QToolButton::focusOutEvent(event);
    update();
}
