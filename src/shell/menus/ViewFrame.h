#pragma once

class QWidget;

// Small frame changes the editors make to their views.
class ViewFrame {
public:
    ViewFrame() = delete;

    // Moves the view down by d points; x, width and height stay.
    static void moveByHeight(QWidget* view, double d);
    // Grows the view's height by d points; x, y and width stay.
    static void changeHeight(QWidget* view, double d);
};
