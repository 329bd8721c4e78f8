#pragma once

#include "framework/screens/BridgeScreenData.h"
#include "framework/screens/Parent.h"

#include <QString>

// Defines the shared file-browser screens, and is the fallback for ids that no module claims.
class BridgeScreenFactory {
public:
    BridgeScreenFactory() = delete;

    // A new record carrying the calling screen's application and the id, filled when the id is one of
    // the file browsers; never null.
    static BridgeScreenDataPtr GetScreen(const QString& screenId, const ParentPtr& parent);
};
