#pragma once

#include <QRectF>

// Device questions the layout code asks: which kind of device, how large the screen is.
class DeviceHelper {
public:
    static bool isIPHONE();
    // The screen's bounds in points for the current orientation.
    static QRectF getScreenSize();
};
