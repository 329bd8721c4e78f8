#pragma once

#include "platform/AlertPresenter.h"

// The desktop's alerts: one message box per alert, opened without a nested event loop, so several may
// stack and the caller goes on at once.
class MessageBoxAlertPresenter : public AlertPresenter {
public:
    void present(AlertView* alert) override;
    // The text as the box shows it: runs too long to wrap get invisible break marks between characters.
    static QString breakableText(const QString& text);

private:
    // An input dialog with a password echo field, opened the same way.
    static void presentSecureInput(AlertView* alert);
};
