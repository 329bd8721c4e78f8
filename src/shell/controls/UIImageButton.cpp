/*
 * Tints a named image once, at construction, and paints it centred in the button, half transparent
 * while pressed.
 */
#include "shell/controls/UIImageButton.h"

#include "platform/ui/ViewTag.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemedImage.h"

#include <QPainter>

UIImageButton::UIImageButton(const QString& imageName, std::function<void(UIImageButton*)> action,
                             QObject* target, int tag, const QRect& frame, QWidget* parent)
    : QAbstractButton(parent) {
    setGeometry(frame);
    setViewTag(this, tag);
    image_ = ThemedImage::maskImage(imageName, Theme::current()->buttonTitleColor());
    setAccessibleName(imageName);
    // The target is the connection's context, so its destruction ends the connection; without one
    // the button itself takes that part.
    if (action)
        connect(this, &UIImageButton::clicked, target ? target : this, [this, action] { action(this); });
}

void UIImageButton::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isDown())
        painter.setOpacity(0.5);
    QSizeF shown = image_.deviceIndependentSize();
    // Bounding by the image's own size means it shrinks but does not grow: a 40 x 20 image in a 30
    // x 30 button is drawn 30 x 15, at (0, 7.5).
    shown.scale(QSizeF(size()).boundedTo(shown), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.drawImage(target, image_);
}
