/*
 * Keeps one hook for the whole program and calls it, when set, inside the try block of run.
 */
#include "query/QueryGuard.h"

namespace {
QueryGuard::FaultHook& faultHook() {
    static QueryGuard::FaultHook hook;
    return hook;
}
} // namespace

void QueryGuard::setFaultHookForTesting(FaultHook hook) {
    faultHook() = std::move(hook);
}

void QueryGuard::enter(const char* handler) {
    if (const FaultHook& hook = faultHook())
        hook(handler);
}
