#pragma once

class QWidget;
class SarvikKeyboardControls;

// Told when the keyboard accessory moved the focus or ended editing; both optional.
class SarvikKeyboardControlsDelegate {
public:
    virtual ~SarvikKeyboardControlsDelegate() = default;
    // direction: 0 previous, 1 next; the field is the one that is now active.
    virtual void keyboardControlsPreviousNextPressed(SarvikKeyboardControls* controls, int direction,
                                                     QWidget* activeTextField) {
        (void)controls;
        (void)direction;
        (void)activeTextField;
    }
    virtual void keyboardControlsDonePressed(SarvikKeyboardControls* controls) { (void)controls; }
};
