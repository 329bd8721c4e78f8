#include "core/bridge/RunningCalls.h"

namespace {

QList<BridgeRequestPtr>& running() {
    static QList<BridgeRequestPtr> calls;
    return calls;
}

} // namespace

void RunningCalls::add(const BridgeRequestPtr& request) {
    if (request)
        running().append(request);
}

void RunningCalls::remove(const BridgeRequest* request) {
    running().removeIf([request](const BridgeRequestPtr& call) { return call.get() == request; });
}

bool RunningCalls::contains(const QObject* delegate, const QString& type, const QString& method,
                            const QVariantList& sentParameters) {
    for (const BridgeRequestPtr& call : running())
        if (call->delegate.data() == delegate && call->bridgeType == type && call->bridgeMethod == method &&
            call->methodParameters == sentParameters)
            return true;
    return false;
}

qsizetype RunningCalls::count() {
    return running().size();
}
