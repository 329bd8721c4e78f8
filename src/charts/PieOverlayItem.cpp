/*
 * Paints a round radial shade over a pie as a child item of its chart. The circle is worked out
 * from the plot area and the series' relative size and position, then cached for both the bounding
 * rectangle and painting. A change of the plot area refreshes the cache; a new pie size alone does
 * not.
 */
#include "charts/PieOverlayItem.h"

#include <QChart>
#include <QPainter>
#include <QPieSeries>
#include <QRadialGradient>
#include <algorithm>

PieOverlayItem::PieOverlayItem(QChart* chart, QPieSeries* pie)
    : QGraphicsObject(chart), chart_(chart), pie_(pie) {
    setZValue(10);
    // Taps go through to the slices underneath.
    setAcceptedMouseButtons(Qt::NoButton);
    if (chart)
        connect(chart, &QChart::plotAreaChanged, this, &PieOverlayItem::follow);
    follow();
}

QRectF PieOverlayItem::pieRect() const {
    if (!chart_ || !pie_)
        return {};
    const QRectF area = chart_->plotArea();
    // The size is a fraction of the shorter side: a 300 x 200 area with pie size 0.5 gives a
    // diameter of 100.
    const double diameter = std::min(area.width(), area.height()) * pie_->pieSize();
    const QPointF centre(area.left() + area.width() * pie_->horizontalPosition(),
                         area.top() + area.height() * pie_->verticalPosition());
    return QRectF(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
}

QRectF PieOverlayItem::boundingRect() const {
    return rect_;
}

void PieOverlayItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    Q_UNUSED(option);
    Q_UNUSED(widget);
    if (rect_.isEmpty())
        return;
    QRadialGradient gradient(rect_.center(), rect_.width() / 2);
    gradient.setColorAt(0, QColor(0, 0, 0, 0));
    gradient.setColorAt(0.9, QColor(0, 0, 0, int(0.3 * 255)));
    gradient.setColorAt(1, QColor(0, 0, 0, int(0.7 * 255)));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(rect_);
}

void PieOverlayItem::follow() {
    // This must precede the change of rect_, because the scene still files the item under its old
    // bounds.
    prepareGeometryChange();
    rect_ = pieRect();
    update();
}
