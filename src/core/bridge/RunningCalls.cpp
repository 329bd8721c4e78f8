/*
 * Keeps one list of requests for the whole process, created on first use. A request stays in it
 * from add() until remove() is called with the same pointer, so a completion that skips remove()
 * would make contains() go on reporting the call.
 */
#include "core/bridge/RunningCalls.h"

#include <algorithm>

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
                            const QVariantList& sentParameters, bool leadingOnly) {
    for (const BridgeRequestPtr& call : running()) {
        if (call->delegate.data() != delegate || call->bridgeType != type || call->bridgeMethod != method)
            continue;
        const QVariantList& sent = call->methodParameters;
        // With leadingOnly, a call sent with (7, "a", true) matches (7, "a"), and an empty list
        // matches whatever was sent. The size test must come first, or std::equal would read past
        // the end of the shorter list.
        if (leadingOnly ? sent.size() >= sentParameters.size() &&
                              std::equal(sentParameters.begin(), sentParameters.end(), sent.begin())
                        : sent == sentParameters)
            return true;
    }
    return false;
}

qsizetype RunningCalls::count() {
    return running().size();
}
