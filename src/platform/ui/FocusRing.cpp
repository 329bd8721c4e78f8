/*
 * Picks the focus reasons that earn a ring and strokes it inside a widget's edge, handing the
 * painter back with its state restored.
 */
#include "platform/ui/FocusRing.h"

#include <QPainter>
#include <QWidget>

bool FocusRing::shownFor(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::OtherFocusReason || reason == Qt::ShortcutFocusReason;
}

void FocusRing::paint(QPainter& painter, const QWidget* widget) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(widget->palette().color(QPalette::Highlight), 2));
    // The 2-wide pen is centred on its path, so insetting by 1 keeps the stroke inside the widget.
    painter.drawRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1));
    painter.restore();
}

void FocusRing::paintOnBar(QPainter& painter, const QWidget* widget, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 2));
    painter.drawRoundedRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1), 4, 4);
    painter.restore();
}
