#pragma once

#include <QSizeF>
#include <optional>

// What kind of device the app behaves as, taken from the main window: narrower than 768 points is a
// phone. Safe to ask from the background pool.
class Device {
public:
    enum class Idiom { Phone, Pad };
    static constexpr double PhoneWidthLimit = 768.0;

    static Idiom idiom();
    static bool isPhone() { return idiom() == Idiom::Phone; }
    static bool isPad() { return idiom() == Idiom::Pad; }

    // In points: the main window's size, or before it exists the primary screen's available size.
    static QSizeF screenSize();

    // Kept current by the main window; nullopt when it is gone.
    static void setMainWindowSize(std::optional<QSizeF> size);

    // Lets tests run as any device: the size, and the idiom when it should not follow the width.
    static void setOverrideForTesting(QSizeF size, std::optional<Idiom> idiom = std::nullopt);
    static void clearOverrideForTesting();
};
