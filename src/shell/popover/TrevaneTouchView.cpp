/*
 * Catches presses around and on a popup's panel and turns them into callbacks. Outside presses
 * arrive as this view's own mouse or touch events, and inside ones are seen by a filter on the
 * application, installed only while an inside callback is set. Both routes end in touched, which
 * picks the callback by whether the widget hit is this view.
 */
#include "shell/popover/TrevaneTouchView.h"

#include "platform/ui/OverlayFocus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

TrevaneTouchView::TrevaneTouchView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("touchView"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

TrevaneTouchView::~TrevaneTouchView() {
    if (filtering_)
        qApp->removeEventFilter(this);
}

void TrevaneTouchView::setTouchedOutsideBlock(TouchBlock block) {
    touchedOutside_ = std::move(block);
}

void TrevaneTouchView::setTouchedInsideBlock(TouchBlock block) {
    touchedInside_ = std::move(block);
    // Presses inside land on the panel's widgets, so they are watched on their way there.
    const bool wanted = static_cast<bool>(touchedInside_);
    // filtering_ keeps install and remove paired: replacing one callback with another leaves the
    // filter alone, and an empty one removes it.
    if (wanted != filtering_) {
        if (wanted)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
        filtering_ = wanted;
    }
}

void TrevaneTouchView::setEscapeBlock(TouchBlock block) {
    escape_ = std::move(block);
}

// A point beyond this view's bounds returns null and runs no callback.
QWidget* TrevaneTouchView::hitTest(const QPoint& point) {
    QWidget* hit = childAt(point);
    if (!hit && rect().contains(point))
        hit = this;
    if (hit)
        touched(hit);
    return hit;
}

// An inside press with no inside callback does nothing; it never counts as outside.
void TrevaneTouchView::touched(QWidget* hit) {
    if (hit == this) {
        if (touchedOutside_)
            touchedOutside_();
    } else if (touchedInside_) {
        touchedInside_();
    }
}

void TrevaneTouchView::mousePressEvent(QMouseEvent* event) {
    // Accepting the press keeps it from passing on to the parent behind.
    event->accept();
    // A press that a panel widget left unhandled bubbles up to here: it is still inside.
    if (!childAt(event->position().toPoint()))
        touched(this);
}

bool TrevaneTouchView::focusNextPrevChild(bool next) {
    return OverlayFocus::moveWithin(this, next);
}

void TrevaneTouchView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (escape_)
        escape_();
    else
        touched(this);
}

bool TrevaneTouchView::event(QEvent* event) {
    if (event->type() == QEvent::TouchBegin) {
        auto* touch = static_cast<QTouchEvent*>(event);
        // Qt makes no mouse press from an accepted touch, so the outside callback does not run a
        // second time through mousePressEvent.
        event->accept();
        if (touch->points().isEmpty() || !childAt(touch->points().first().position().toPoint()))
            touched(this);
        return true;
    }
    return QWidget::event(event);
}

bool TrevaneTouchView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // Once per press: at the deepest widget, not again as the press bubbles up to its parents.
        if (widget && widget != this && isAncestorOf(widget) && event->isSinglePointEvent()) {
            // The isSinglePointEvent test above is what makes this cast valid.
            const auto* press = static_cast<QSinglePointEvent*>(event);
            // The press may be addressed to a nested widget, so its global position is mapped into
            // this view before childAt looks it up.
            const QPoint at = mapFromGlobal(press->globalPosition().toPoint());
            if (childAt(at) == widget)
                touched(widget);
        }
    }
    // The press is only observed, not consumed, so the panel's widget still receives it.
    return QWidget::eventFilter(watched, event);
}
