/*
 * Paints one antialiased rounded rectangle without an outline over the whole widget. Both setters
 * store their value and schedule a repaint, which paintEvent later carries out from the stored
 * colour and radius.
 */
#include "shell/colorpicker/ColorSwatchView.h"

#include <QPainter>

ColorSwatchView::ColorSwatchView(QWidget* parent) : QWidget(parent) {}

void ColorSwatchView::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update();
}

void ColorSwatchView::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    update();
}

void ColorSwatchView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    painter.drawRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
}
