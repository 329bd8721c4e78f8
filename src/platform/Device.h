#pragma once

#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>

// What kind of device the app behaves as, taken from the main window: narrower than 768 points is a
// phone, wider than tall is landscape. Safe to ask from the background pool.
class Device {
public:
    enum class Idiom { Phone, Pad };
    // Numbered as the phone toolkit numbers interface orientations, so stored values keep their meaning.
    enum class Orientation {
        Unknown = 0,
        Portrait = 1,
        PortraitUpsideDown = 2,
        LandscapeRight = 3,
        LandscapeLeft = 4
    };
    static constexpr double PhoneWidthLimit = 768.0;

    static Idiom idiom();
    // Posted (object: the main window) once the window turned from one idiom to the other and every
    // view inside has its new size: what a screen chose by idiom when it was built follows then.
    static QString idiomDidChangeNotification() { return QStringLiteral("DeviceIdiomDidChange"); }
    static bool isPhone() { return idiom() == Idiom::Phone; }
    static bool isPad() { return idiom() == Idiom::Pad; }

    // In points: the main window's size, or before it exists the primary screen's available size.
    static QSizeF screenSize();

    // Landscape when the screen is wider than tall; a window has no upside-down or left-hand variant.
    static Orientation orientation();

    // The desktop has no notch or home indicator: zero unless a test simulates one.
    static QMarginsF safeAreaInsets();

    // The name the user gave this machine.
    static QString deviceName();

    // The simulated status bar's network activity indicator.
    static bool isNetworkActivityIndicatorVisible();
    static void setNetworkActivityIndicatorVisible(bool visible);

    // Nested: user input (mouse, touch, wheel, keys) is dropped until every begin has had its end. An end
    // without a begin does nothing.
    static void beginIgnoringInteractionEvents();
    static void endIgnoringInteractionEvents();
    static bool isIgnoringInteractionEvents();

    // Kept current by the main window; nullopt when it is gone.
    static void setMainWindowSize(std::optional<QSizeF> size);

    // Lets tests run as any device: the size, and the idiom when it should not follow the width.
    static void setOverrideForTesting(QSizeF size, std::optional<Idiom> idiom = std::nullopt);
    static void setSafeAreaInsetsForTesting(QMarginsF insets);
    // Also clears simulated safe-area insets.
    static void clearOverrideForTesting();
};
