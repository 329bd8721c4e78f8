#pragma once

#include "shell/menus/MenuItem.h"

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>

class CollectionViewCell;

// How a menu draws its items.
struct MenuCellStyle {
    QFont font;
    Qt::Alignment alignment{};
    QColor background;
    // The square room of an item's image, at the cell's left.
    double imageBox = 0;
    // An item's image as the cell shows it, from the image's name.
    QImage (*image)(const QString& name) = nullptr;
    // What a screen reader calls a cell: a row of a list, a menu's entry, a bar's button.
    QAccessible::Role role = QAccessible::ListItem;
};

// What the vertical menu and the menu bar share when they fill a cell.
class MenuCell {
public:
    MenuCell() = delete;

    // A reused cell loses every view of the item it showed before; then, for an item, the cell of the
    // given size shows the item's image and text, and the item remembers the cell.
    static void fill(CollectionViewCell* cell, const MenuItemPtr& item, const QSizeF& size,
                     const MenuCellStyle& style);
    // The image drawn at its own size in the middle of a transparent box of that size (in points).
    static QImage centredInBox(const QImage& image, const QSizeF& box);
};
