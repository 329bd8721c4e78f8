#pragma once

#include "platform/MessageBoxAlertPresenter.h"
#include "platform/RecordingAlertPresenter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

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

// The box that holds the keyboard once one does; nullptr when none does within the wait.
inline QMessageBox* activeBox(int waitMs) {
    QMessageBox* box = nullptr;
    const bool found = QTest::qWaitFor(
        [&] {
            box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isActiveWindow();
        },
        waitMs);
    return found ? box : nullptr;
}
