#pragma once

class QWidget;

// Whether a modal window of the application stands over the widget now, so that it takes no click and no
// key: a window the modal one does not hold (its own, those it opened) under an application-modal window,
// the windows it was opened from under a window-modal one. Popups and tool tips are never held, as Qt lets
// the mouse reach them too.
bool blockedByModal(const QWidget* widget);
