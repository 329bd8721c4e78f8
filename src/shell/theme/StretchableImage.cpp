/*
 * Paints an image with fixed margins and a stretching middle, straight onto a painter or, through
 * the same draw, into a new image.
 */
#include "shell/theme/StretchableImage.h"

#include <QPainter>
#include <qdrawutil.h>

QSizeF StretchableImage::size() const {
    return image_.deviceIndependentSize();
}

void StretchableImage::draw(QPainter* painter, const QRect& target) const {
    if (image_.isNull())
        return;
    const QPixmap pixmap = QPixmap::fromImage(image_);
    qDrawBorderPixmap(painter, target, caps_, pixmap);
}

QImage StretchableImage::rendered(const QSize& size) const {
    if (image_.isNull() || size.isEmpty())
        return QImage();
    const qreal scale = image_.devicePixelRatio();
    // At scale 2 a 100 x 30 request makes 200 x 60 pixels; the ratio set next lets draw work in
    // points.
    QImage out((QSizeF(size) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(scale);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    draw(&painter, QRect(QPoint(0, 0), size));
    painter.end();
    return out;
}
