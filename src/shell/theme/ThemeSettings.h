#pragma once

#include <QString>

// The settings a theme is computed from, read in one go so that a theme can also be computed from
// given values.
struct ThemeSettings {
    QString bartheme = QStringLiteral("Blue");
    QString imagetheme = QStringLiteral("Blue");
    QString background = QStringLiteral("TinyGrid");
    bool gradient = false;
    bool disablebuttonborder = true;
    bool statusbar = false;

    // The current values of the settings (defaults for unset keys).
    static ThemeSettings fromPreferences();
};
