/*
 * Draws the bar glyphs as vector strokes instead of loading pictures. Each public method passes
 * its strokes to drawn, which sets up the pen and runs them once for each pixel scale.
 */
#include "shell/web/WebBarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

constexpr int kSize = 24;

QIcon drawn(const QColor& color, const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    // Two scales keep the glyph sharp on high-density screens.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        // With the ratio set, the painter works in units of the 24 by 24 square at both scales:
        // the point (12, 12) is the middle of the 24 pixel picture and of the 48 pixel one.
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon WebBarIcons::back(const QColor& color) {
    return drawn(color, [](QPainter& p) { p.drawPolyline(QPolygonF({{15, 4}, {7, 12}, {15, 20}})); });
}

QIcon WebBarIcons::forward(const QColor& color) {
    return drawn(color, [](QPainter& p) { p.drawPolyline(QPolygonF({{9, 4}, {17, 12}, {9, 20}})); });
}

QIcon WebBarIcons::refresh(const QColor& color) {
    return drawn(color, [](QPainter& p) {
        // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
        // runs from 60 to 360 degrees, which leaves a gap at the upper right for the arrowhead.
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 300 * 16);
        p.drawPolyline(QPolygonF({{13, 2.5}, {16.5, 5.9}, {13, 9}}));
    });
}

QIcon WebBarIcons::stop(const QColor& color) {
    return drawn(color, [](QPainter& p) {
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
    });
}

QIcon WebBarIcons::action(const QColor& color) {
    return drawn(color, [](QPainter& p) {
        QPainterPath box;
        box.moveTo(9, 9);
        box.lineTo(5, 9);
        box.lineTo(5, 21);
        box.lineTo(19, 21);
        box.lineTo(19, 9);
        box.lineTo(15, 9);
        p.drawPath(box);
        p.drawLine(QPointF(12, 3), QPointF(12, 15));
        p.drawPolyline(QPolygonF({{8.5, 6.5}, {12, 3}, {15.5, 6.5}}));
    });
}
