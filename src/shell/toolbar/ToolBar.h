#pragma once

#include "core/containers/BitManager.h"

#include <QObject>
#include <QPointer>

class ViewController;

// A screen's buttons chosen by its button bits. Minimal for now: it builds no buttons and so hides the
// navigation controller's toolbar; the full toolbar replaces it.
class ToolBar {
public:
    explicit ToolBar(QObject* delegate) : delegate_(delegate) {}

    BitManager buttonBits;
    QObject* delegate() const { return delegate_.data(); }

    // Builds the buttons into the controller's toolbar, or hides the toolbar when there are none.
    void ShowToolBar(ViewController* controller);
    // The buttons in the navigation bar.
    void showTopBar(ViewController* controller);

private:
    QPointer<QObject> delegate_;
};
