#pragma once

#include "core/bridge/BridgeRequest.h"

#include <QList>

// The calls sent from the main thread without waiting whose completion has not come yet: a press that
// would send one of them again can tell, and send nothing. Main thread only.
class RunningCalls {
public:
    RunningCalls() = delete;

    static void add(const BridgeRequestPtr& request);
    static void remove(const BridgeRequest* request);
    // A call for that delegate, of that type and method, whose parameters as sent begin with exactly
    // those (all of them when it has no more), is under way.
    static bool contains(const QObject* delegate, const QString& type, const QString& method,
                         const QVariantList& sentParameters, bool leadingOnly = false);
    static qsizetype count();
};
