/*
 * Hands the application delegate colour lookup and theme creation as callbacks; the theme travels
 * as a shared_ptr<void> that Theme::current() casts back.
 */
#include "shell/theme/ShellTheme.h"

#include "core/app/AppDelegateRegistry.h"
#include "shell/theme/Colors.h"
#include "shell/theme/Theme.h"

void registerShellTheme() {
    AppDelegateRegistry::setThemeColorLookup([](const QString& name) { return Colors::themeColor(name); });
    AppDelegateRegistry::setThemeFactory([]() -> std::shared_ptr<void> { return Theme::getDefaultTheme(); });
}
