#pragma once

#include "forms/modules/SavedConnectionList.h"

// The saved Visual Studio PCs. Logging on to one points every later call at that PC, tells it which
// bridge and session to use, then asks it for the connection token and opens the workspace.
class VisualStudioDataController : public SavedConnectionList {
    Q_OBJECT
public:
    Q_INVOKABLE explicit VisualStudioDataController(QObject* parent = nullptr);
};
