#pragma once

#include "core/messages/MessageHelper.h"

#include <exception>
#include <functional>

// Every handler of the query studio and its pages that a person or a reply triggers runs guarded: an
// exception raised inside is logged, its reason shown in an error alert, and the handler ends.
class QueryGuard {
public:
    QueryGuard() = delete;

    // Called with the handler's name as each guarded handler starts; tests raise faults there.
    using FaultHook = std::function<void(const char* handler)>;
    static void setFaultHookForTesting(FaultHook hook);

    template <typename Action> static void run(const char* handler, Action&& action) {
        try {
            enter(handler);
            action();
        } catch (const std::exception& error) {
            MessageHelper::ShowException(error);
        }
    }

private:
    static void enter(const char* handler);
};
