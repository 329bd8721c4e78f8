#pragma once

#include <QString>

class AlertView;
class AlertViewDelegate;

// Confirmations: an alert with "Cancel" (index 0) and "Ok" (index 1) whose answer goes to a delegate.
class AlertViewHelper {
public:
    AlertViewHelper() = delete;

    // Shows the alert without waiting and returns it; it deletes itself once answered. The tag tells the
    // delegate which question was answered.
    static AlertView* showAlertWithTitle(const QString& title, const QString& message,
                                         AlertViewDelegate* delegate, int tag);
};
