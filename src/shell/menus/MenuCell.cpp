#include "shell/menus/MenuCell.h"

#include "shell/theme/ThemedImage.h"

#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <algorithm>

void MenuCell::clear(QWidget* cell) {
    qDeleteAll(cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

QLabel* MenuCell::makeLabel(QWidget* cell, const QString& text, const QFont& font, const QColor& color,
                            Qt::Alignment alignment) {
    auto* label = new QLabel(text, cell);
    label->setObjectName(QStringLiteral("menuText"));
    label->setFont(font);
    label->setAutoFillBackground(false);
    label->setAlignment(alignment);
    // Inside a scroll area the text would take the base's text colour.
    label->setForegroundRole(QPalette::WindowText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->show();
    return label;
}

QImage MenuCell::centredInBox(const QImage& image, const QSizeF& box) {
    if (image.isNull() || box.isEmpty())
        return QImage();
    const qreal scale = std::max(image.devicePixelRatio(), ThemedImage::screenScale());
    QImage canvas((box * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    canvas.fill(Qt::transparent);
    const QSizeF size = image.deviceIndependentSize();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF origin((box.width() - size.width()) / 2, (box.height() - size.height()) / 2);
    painter.drawImage(QRectF(origin, size), image);
    return canvas;
}
