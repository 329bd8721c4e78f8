#pragma once

#include <Qt>

class QColor;
class QPainter;
class QWidget;

// The ring a cell or a tappable image draws while it has the keyboard. It shows only for focus the
// keyboard moved there (Tab, arrows), not for a window coming to the front or a click.
class FocusRing {
public:
    FocusRing() = delete;

    static bool shownFor(Qt::FocusReason reason);
    // Draws the ring along the widget's edge in the palette's highlight.
    static void paint(QPainter& painter, const QWidget* widget);
    // A control on a coloured bar, where the highlight hardly shows: a rounded ring in the bar's title
    // colour.
    static void paintOnBar(QPainter& painter, const QWidget* widget, const QColor& color);
};
