#pragma once

#include <QList>

class QWidget;

// Keyboard focus through a virtual view's cells in the order they stand on screen, whatever order the
// reuse pool made them in: line by line, left to right, and inside a cell its controls left to right.
class ScreenOrderFocus {
public:
    ScreenOrderFocus() = delete;

    // The visible controls under the viewport that Tab stops at, in screen order.
    static QList<QWidget*> chain(QWidget* viewport);
    // Puts that chain right after the anchor (the view itself) in the window's Tab order.
    static void apply(QWidget* anchor, QWidget* viewport);
    // The viewport's child (the cell) that holds the widget; null when the widget is not under it.
    static QWidget* cellOf(QWidget* widget, QWidget* viewport);
    // Whether Tab (or Backtab) from the widget would leave the controls on screen: it is the last (first).
    static bool atEdge(QWidget* widget, QWidget* viewport, bool forward);
    // Gives the keyboard to the cell's first control (its last going backwards); false when it has none.
    static bool focusInto(QWidget* cell, QWidget* viewport, bool forward);
    // The view took the focus from Tab: it goes on to the first control; from Backtab, Tab order goes
    // on backwards past the view. False when the view keeps it (no control to go to).
    static bool passOn(QWidget* view, QWidget* viewport, bool forward);

    // The visible controls under the root that Tab stops at, in the order they stand on screen: the
    // root's children by line (top, then left), each one's controls before the next one's, and a
    // scrolling view's by its cells.
    static QList<QWidget*> screenOrder(QWidget* root);
    // Tab (or Backtab) in that order from the control that has the keyboard, round from the last to
    // the first; false when the keyboard is on none of them.
    static bool moveInScreenOrder(QWidget* root, bool forward);
};
