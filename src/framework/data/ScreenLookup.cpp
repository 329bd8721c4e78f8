#include "framework/data/ScreenLookup.h"

#include "core/app/VantelAppDelegate.h"

ScreenDataPtr ScreenLookup::lookupScreen(const QString& id, const ParentPtr& parent) {
    VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    if (!delegate)
        return nullptr;
    // The delegate hands definitions around untyped; only the framework makes and reads them.
    return std::static_pointer_cast<ScreenData>(delegate->GetScreen(id, parent));
}
