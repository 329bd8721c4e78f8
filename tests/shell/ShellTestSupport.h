/*
 * Gives shell tests colour comparisons with a tolerance, a way to build a theme from bar and image
 * names, and a fixture that isolates the settings and the current theme. A test derives from the
 * fixture and calls useTheme() before it creates widgets that read the theme.
 */
#pragma once

#include "platform/UserDefaults.h"
#include "shell/theme/Theme.h"
#include "support/PrivateHome.h"

#include <QColor>
#include <gtest/gtest.h>
#include <memory>

// Components out of 255, as the colour tables give them.
inline ::testing::AssertionResult colorNear(const QColor& actual, double r, double g, double b,
                                            double tolerance = 0.6) {
    // Converted first, so that a colour held as HSV is compared by its RGB parts. Fractions are
    // kept: 127.5 against 128 passes the default tolerance of 0.6, a whole step does not.
    const QColor rgb = actual.toRgb();
    const double ar = rgb.redF() * 255.0, ag = rgb.greenF() * 255.0, ab = rgb.blueF() * 255.0;
    if (std::abs(ar - r) <= tolerance && std::abs(ag - g) <= tolerance && std::abs(ab - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << ar << ", " << ag << ", " << ab << ") is not (" << r
                                         << ", " << g << ", " << b << ")";
}

inline ::testing::AssertionResult sameColor(const QColor& actual, const QColor& expected) {
    const QColor e = expected.toRgb();
    return colorNear(actual, e.redF() * 255.0, e.greenF() * 255.0, e.blueF() * 255.0);
}

// Only builds the theme; useTheme() also makes it current.
inline std::shared_ptr<Theme> themeFor(const QString& bar, const QString& image, bool gradient = false,
                                       bool disableButtonBorder = true) {
    ThemeSettings settings;
    settings.bartheme = bar;
    settings.imagetheme = image;
    settings.gradient = gradient;
    settings.disablebuttonborder = disableButtonBorder;
    auto theme = std::make_shared<Theme>();
    theme->loadStyle(settings);
    return theme;
}

// Settings of the test's own, and a current theme that the test chose; both undone afterwards.
class ThemedFixture : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::standard().resetForTesting(); }
    void TearDown() override {
        Theme::setCurrent(nullptr);
        UserDefaults::standard().resetForTesting();
    }
    std::shared_ptr<Theme> useTheme(const QString& bar, const QString& image, bool gradient = false,
                                    bool disableButtonBorder = true) {
        auto theme = themeFor(bar, image, gradient, disableButtonBorder);
        Theme::setCurrent(theme);
        return theme;
    }

    // As a member it exists before SetUp() resets the settings and outlasts TearDown().
    PrivateHome home_;
};
