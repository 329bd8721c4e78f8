#pragma once

#include <Qt>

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
};
