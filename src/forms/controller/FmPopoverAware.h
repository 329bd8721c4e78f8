#pragma once

class TrevanePopoverController;

// A controller that a form shows in a popover from one of its rows and that wants to know that popover
// (null once it is gone), so that it can close it itself. Optional: a controller answers by deriving.
class FmPopoverAware {
public:
    virtual ~FmPopoverAware() = default;
    virtual void setPopoverBeingPresented(TrevanePopoverController* popover) = 0;
};
