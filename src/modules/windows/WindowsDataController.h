#pragma once

#include "forms/modules/SavedConnectionList.h"

// The saved Windows machines: the first screen after a bridge log-on. Checks and saves a machine and logs
// on to the tapped one, which opens its management menu.
class WindowsDataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WindowsDataController(QObject* parent = nullptr);
};
