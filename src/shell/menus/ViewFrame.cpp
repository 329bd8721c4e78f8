/*
 * Shifts or resizes a widget by a signed amount rounded half away from zero (-2.5 becomes -3),
 * ignoring null.
 */
#include "shell/menus/ViewFrame.h"

#include <QWidget>
#include <cmath>

void ViewFrame::moveByHeight(QWidget* view, double d) {
    if (view)
        view->move(view->x(), view->y() + static_cast<int>(std::lround(d)));
}

void ViewFrame::changeHeight(QWidget* view, double d) {
    if (view)
        view->resize(view->width(), view->height() + static_cast<int>(std::lround(d)));
}
