/*
 * Keeps four replaceable functions in one process-wide object, which setters fill and getters hand
 * out by reference. There is no locking, so access has to stay on one thread.
 */
#include "core/app/AppDelegateRegistry.h"

namespace {
struct Registry {
    AppDelegateRegistry::ScreenLookup screenLookup;
    AppDelegateRegistry::ThemeFactory themeFactory;
    AppDelegateRegistry::ThemeColorLookup themeColorLookup;
    AppDelegateRegistry::ShareMenuFactory shareMenuFactory;
};

Registry& registry() {
    // Built on first use, so a registration made during static initialisation also finds it ready.
    static Registry instance;
    return instance;
}
} // namespace

void AppDelegateRegistry::setScreenLookup(ScreenLookup lookup) {
    registry().screenLookup = std::move(lookup);
}
const AppDelegateRegistry::ScreenLookup& AppDelegateRegistry::screenLookup() {
    // The function is empty until one is registered, and calling an empty std::function throws, so
    // callers test it first.
    return registry().screenLookup;
}

void AppDelegateRegistry::setThemeFactory(ThemeFactory factory) {
    registry().themeFactory = std::move(factory);
}
const AppDelegateRegistry::ThemeFactory& AppDelegateRegistry::themeFactory() {
    return registry().themeFactory;
}

void AppDelegateRegistry::setThemeColorLookup(ThemeColorLookup lookup) {
    registry().themeColorLookup = std::move(lookup);
}
const AppDelegateRegistry::ThemeColorLookup& AppDelegateRegistry::themeColorLookup() {
    return registry().themeColorLookup;
}

void AppDelegateRegistry::setShareMenuFactory(ShareMenuFactory factory) {
    registry().shareMenuFactory = std::move(factory);
}
const AppDelegateRegistry::ShareMenuFactory& AppDelegateRegistry::shareMenuFactory() {
    return registry().shareMenuFactory;
}

void AppDelegateRegistry::resetForTesting() {
    // Empties all four slots in place; references handed out earlier stay valid but now see empty
    // functions.
    registry() = Registry();
}
