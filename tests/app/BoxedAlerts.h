#pragma once

#include "platform/MessageBoxAlertPresenter.h"
#include "platform/RecordingAlertPresenter.h"

// Alerts recorded for the test to read, and shown as the desktop shows them: boxes that hold the keyboard
// until they are answered. Stands in for the current presenter while it lives.
class BoxedAlerts : public AlertPresenter {
public:
    explicit BoxedAlerts(RecordingAlertPresenter& record) : record_(record), previous_(setCurrent(this)) {}
    ~BoxedAlerts() override { setCurrent(previous_); }
    BoxedAlerts(const BoxedAlerts&) = delete;
    BoxedAlerts& operator=(const BoxedAlerts&) = delete;

    void present(AlertView* alert) override {
        record_.present(alert);
        MessageBoxAlertPresenter().present(alert);
    }

private:
    RecordingAlertPresenter& record_;
    AlertPresenter* previous_;
};
