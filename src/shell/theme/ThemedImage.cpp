#include "shell/theme/ThemedImage.h"

#include "shell/theme/ThemeColors.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

QPixmap ThemedImage::themedimageNamed(const QString& name) {
    static QHash<QString, QPixmap> cache;
    if (name.isEmpty())
        return {};
    if (const auto found = cache.constFind(name); found != cache.constEnd())
        return found.value();
    QPixmap image(60, 60);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = ThemeColors::imageColor();
    if (name.startsWith(QLatin1String("metrodisclosure"))) {
        painter.setPen(QPen(color, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath chevron;
        chevron.moveTo(24, 16);
        chevron.lineTo(38, 30);
        chevron.lineTo(24, 44);
        painter.drawPath(chevron);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(6, 6, 48, 48), 10, 10);
        painter.setPen(Qt::white);
        QFont font;
        font.setPixelSize(26);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(6, 6, 48, 48), Qt::AlignCenter, name.left(1).toUpper());
    }
    painter.end();
    cache.insert(name, image);
    return image;
}
