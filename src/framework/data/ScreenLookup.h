#pragma once

#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QString>

// Screen definitions by id, through the application delegate's screen lookup.
class ScreenLookup {
public:
    // The definition of that id built under the link; null when there is no delegate or no such screen.
    static ScreenDataPtr lookupScreen(const QString& id, const ParentPtr& parent);
};
