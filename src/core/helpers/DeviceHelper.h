#pragma once

#include <QPointF>
#include <QRectF>
#include <QString>

// Device questions the layout code asks: which kind of device, how large the screen is, which
// orientation, how large the safe area is. Safe to ask from the background pool.
class DeviceHelper {
public:
    DeviceHelper() = delete;

    // Device::Orientation's values.
    using Orientation = int;

    static bool isIPAD();
    static bool isIPHONE();
    // The screen's bounds in points for the current orientation.
    static QRectF getScreenSize();
    static bool isPortrait();
    static Orientation getCurrentOrientation();
    static QString deviceName();

    // Every supported system is newer than both.
    static bool isIOS7() { return true; }
    static bool isIOS8() { return true; }

    // Phones and pads told apart by the screen height in points.
    static bool isIPHONE6();
    static bool isIPHONE6PLUS();
    static bool isIPHONEX();
    static bool isIPHONEXSMAX();
    // Either orientation of the same phone.
    static bool isIPHONEX1();
    static bool isIPHONEXSMAX1();
    static bool isIPADPRO();
    // A phone whose top safe-area inset is taller than a plain status bar.
    static bool isIPHONENOTCH();

    // How much taller the screen is than the layout the nibs were drawn for.
    static double getHeightDiff();
    // The left (x) and top (y) safe-area insets.
    static QPointF safeArea();

    // Shows the indicator and ignores user input until hideNetworkActivityIndicator.
    static void showNetworkActivityIndicator();
    static void hideNetworkActivityIndicator();
};
