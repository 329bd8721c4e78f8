#include "shell/menus/MenuCell.h"

#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemedImage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace {

// A transparent label with the item's text.
QLabel* makeMenuLabel(QWidget* cell, const QString& text, const QFont& font, const QColor& color,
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

} // namespace

void MenuCell::fill(CollectionViewCell* cell, const MenuItemPtr& item, const QSizeF& size,
                    const MenuCellStyle& style) {
    qDeleteAll(cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // A bar's button that drops a menu down is a menu button with a popup.
    const bool opensMenu = style.role != QAccessible::ListItem && item && !item->childs.isEmpty();
    const bool menuButton = opensMenu && style.role == QAccessible::Button;
    CellAccessible::setRole(cell, menuButton ? QAccessible::ButtonMenu : style.role, opensMenu);
    // Qt's AT-SPI bridge passes that role on as a plain push button and drops the popup state, so a
    // screen reader hears what it opens only from the description.
    cell->setAccessibleDescription(
        menuButton ? QCoreApplication::translate("MenuCell", "Opens the %1 menu").arg(item->text)
                   : QString());
    if (!item)
        return;
    double x = 0;
    if (!item->image.isEmpty()) {
        auto* image = new ImageView(cell);
        image->setObjectName(QStringLiteral("menuImage"));
        image->setGeometry(0, 0, static_cast<int>(style.imageBox), static_cast<int>(style.imageBox));
        // Decorative next to a text; it names the item only when there is no text.
        const QString spoken = item->spokenName.isEmpty() ? item->image : item->spokenName;
        image->setImage(QPixmap::fromImage(style.image(item->image)),
                        item->text.isEmpty() ? spoken : QString());
        image->show();
        x = style.imageBox;
    }
    QLabel* label =
        makeMenuLabel(cell, item->text, style.font, Theme::current()->buttonTitleColor(), style.alignment);
    label->setGeometry(QRectF(x, 0, size.width() - x, size.height()).toRect());
    cell->setBackgroundColor(style.background);
    item->view = cell;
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
