#pragma once

#include "framework/screens/Parent.h"
#include "framework/screens/ScreenData.h"

#include <QString>

// How framework code asks for a screen definition: through the application delegate when there is one
// (so the delegate stays the one place screens come from), else straight from the screen factory.
class Screens {
public:
    Screens() = delete;

    // The delegate's answer when a lookup is registered with it (a test may answer null); otherwise the
    // factory's, which is never null.
    static ScreenDataPtr GetScreen(const QString& screenId, const ParentPtr& parent);

    // Start-up: points the application delegate's screen lookup at the screen factory.
    static void registerFrameworkScreens();
};
