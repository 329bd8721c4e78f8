#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSizeF>
#include <QString>

class QLabel;
class QWidget;

// What the vertical menu and the menu bar share when they fill a cell.
class MenuCell {
public:
    MenuCell() = delete;

    // A reused cell loses every view of the item it showed before.
    static void clear(QWidget* cell);
    // A transparent label with the item's text.
    static QLabel* makeLabel(QWidget* cell, const QString& text, const QFont& font, const QColor& color,
                             Qt::Alignment alignment);
    // The image drawn at its own size in the middle of a transparent box of that size (in points).
    static QImage centredInBox(const QImage& image, const QSizeF& box);
};
