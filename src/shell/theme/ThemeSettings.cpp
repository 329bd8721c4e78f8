/*
 * Lays the stored preferences over the struct's defaults: an empty name keeps its default, so a
 * theme has names to look up, while the three switches are copied as the preferences return them.
 */
#include "shell/theme/ThemeSettings.h"

#include "core/settings/Preferences.h"

ThemeSettings ThemeSettings::fromPreferences() {
    const Preferences preferences;
    ThemeSettings settings;
    if (const QString bar = preferences.bartheme(); !bar.isEmpty())
        settings.bartheme = bar;
    if (const QString image = preferences.imagetheme(); !image.isEmpty())
        settings.imagetheme = image;
    if (const QString background = preferences.background(); !background.isEmpty())
        settings.background = background;
    settings.gradient = preferences.gradient();
    settings.disablebuttonborder = preferences.disablebuttonborder();
    settings.statusbar = preferences.statusbar();
    return settings;
}
