#include "framework/factory/Screens.h"

#include "core/app/AppDelegateRegistry.h"
#include "core/app/VantelAppDelegate.h"
#include "framework/factory/ScreenFactory.h"

ScreenDataPtr Screens::GetScreen(const QString& screenId, const ParentPtr& parent) {
    // Core carries screens as opaque pointers; the registered lookup is the framework's own, so the
    // pointer it gives back is a ScreenData.
    VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    if (delegate && AppDelegateRegistry::screenLookup())
        return std::static_pointer_cast<ScreenData>(
            delegate->GetScreen(screenId, std::static_pointer_cast<void>(parent)));
    return ScreenFactory::GetScreen(screenId, parent);
}

void Screens::registerFrameworkScreens() {
    AppDelegateRegistry::setScreenLookup([](const QString& screenId, const std::shared_ptr<void>& parent) {
        return std::static_pointer_cast<void>(
            ScreenFactory::GetScreen(screenId, std::static_pointer_cast<Parent>(parent)));
    });
}
