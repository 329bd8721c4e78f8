#pragma once

#include "platform/AlertSink.h"

class AlertView;

// Shows alerts. There is one current presenter: the desktop's message boxes by default; tests put in one
// that records the alerts and answers them.
class AlertPresenter {
public:
    virtual ~AlertPresenter();

    // Called on the main thread; shows the alert and returns without waiting for its answer.
    virtual void present(AlertView* alert) = 0;

    static AlertPresenter* current();
    // Returns the presenter it replaced; null puts the default back.
    static AlertPresenter* setCurrent(AlertPresenter* presenter);

    // Points AlertSink at alert views, so the core's alerts go through the current presenter.
    static void installIntoAlertSink();
};
