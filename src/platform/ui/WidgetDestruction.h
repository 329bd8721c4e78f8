#pragma once

class QObject;

// Whether a widget's destructor has begun. A widget leaves the accessibility cache by the destroyed()
// it sends early in its destructor, yet goes on sending focus and enter/leave events after it: an
// interface a factory made for it then would stay cached for a widget that is gone.
bool widgetIsBeingDestroyed(const QObject* object);
