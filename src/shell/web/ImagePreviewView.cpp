/*
 * Paints one image in the middle of a widget, shrinking it in proportion when either side is too
 * long.
 */
#include "shell/web/ImagePreviewView.h"

#include <QPainter>

ImagePreviewView::ImagePreviewView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ImagePreviewView::setImage(const QImage& image) {
    image_ = image;
    update();
}

QRect ImagePreviewView::imageRect() const {
    if (image_.isNull())
        return {};
    QSize size = image_.size();
    // A 400x200 image in a 200x200 view becomes 200x100, drawn at (0, 50).
    if (size.width() > width() || size.height() > height())
        size.scale(this->size(), Qt::KeepAspectRatio);
    return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

void ImagePreviewView::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The rectangle is worked out at each paint, so it follows a resized view.
    painter.drawImage(imageRect(), image_);
}
