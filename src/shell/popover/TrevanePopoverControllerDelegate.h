#pragma once

class TrevanePopoverController;

// What a popover tells the object that opened it; every operation is optional.
class TrevanePopoverControllerDelegate {
public:
    virtual ~TrevanePopoverControllerDelegate() = default;

    // After the popover's view has left the screen.
    virtual void popoverControllerDidDismissPopover(TrevanePopoverController* popover) { (void)popover; }
    // Another popover was just shown while this one is up.
    virtual void presentedNewPopoverController(TrevanePopoverController* newPopover,
                                               TrevanePopoverController* visiblePopover) {
        (void)newPopover;
        (void)visiblePopover;
    }
    // The Close button, before the popover closes itself.
    virtual void closebuttonClicked(TrevanePopoverController* popover) { (void)popover; }
    // The window crossed to the other idiom (phone or tablet) while the popover shows. True when the
    // delegate took the popover's content to show it that idiom's way; otherwise the popover leaves as
    // its Close button (or, without one, a press outside) would take it.
    virtual bool popoverControllerIdiomChanged(TrevanePopoverController* popover) {
        (void)popover;
        return false;
    }
};
