#pragma once

#include <QtGlobal>

// A colour's hue (whole degrees 0 to 359), saturation and brightness (0 to 100), and the same as
// fractions 0 to 1 computed in single precision from the whole numbers.
struct HsvColor {
    qint32 hueValue = 0;
    qint32 saturationValue = 0;
    qint32 brightnessValue = 0;
    double hue = 0.0;
    double saturation = 0.0;
    double brightness = 0.0;
};
