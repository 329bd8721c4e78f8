#pragma once

class QWidget;

// Keeps the keyboard inside an overlay (a popover, a popup) that lies in the window's root view over the
// screen. While the overlay is held, the root view's other children are disabled, so neither Tab nor a
// focus set from code reaches the screen behind it; release enables exactly what hold disabled. An
// overlay shown over another holds it too, and an overlay deleted while held is released.
class OverlayFocus {
public:
    OverlayFocus() = delete;

    // The overlay, a child of the root view, is shown: the keyboard moves to its first control (unless it
    // is inside already) and the rest of the root view is disabled. Where the overlay's content took the
    // keyboard itself while it was shown, previous names the control that had it before, to get it back.
    static void hold(QWidget* overlay, QWidget* previous = nullptr);
    // Enables what hold disabled and gives the keyboard back to the control that had it, when that one
    // can take it again.
    static void release(QWidget* overlay);
    static bool isHeld(const QWidget* overlay);
    // The control the keyboard goes back to from the widget: for a widget inside a held overlay, the one
    // that overlay gives it back to (followed on through the overlays it lies in); else the widget.
    static QWidget* returnsTo(QWidget* widget);
    // The overlays that hold the widget give the keyboard, once they have closed, to that control
    // instead: the one they came from went with a screen left from inside them.
    static void handBackTo(QWidget* inside, QWidget* to);

    // Tab (next) or Backtab inside the scope: the keyboard goes to the following control of the scope in
    // screen order, round from its last to its first, and never leaves it; from a control just disabled,
    // to its nearest neighbour. For the scope's focusNextPrevChild.
    static bool moveWithin(QWidget* scope, bool next);
};
