#pragma once

class AlertView;

// Told which button of an alert was chosen; the alert's tag says which question it was.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void clickedButtonAtIndex(AlertView* alertView, int buttonIndex) = 0;
};
