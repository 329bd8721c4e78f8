#pragma once

class SimplePopupViewController;

// What a simple popup tells the object that opened it.
class SimplePopoverControllerDelegate {
public:
    virtual ~SimplePopoverControllerDelegate() = default;

    // After the popup's view has left the screen.
    virtual void SimplePopoverControllerDidDismissPopover(SimplePopupViewController* popup) { (void)popup; }
};
