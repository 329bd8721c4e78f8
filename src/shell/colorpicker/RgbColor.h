#pragma once

#include <QtGlobal>

// A colour's red, green and blue as bytes (0 to 255) and as the colour's own components (0 to 1).
struct RgbColor {
    qint32 redValue = 0;
    qint32 greenValue = 0;
    qint32 blueValue = 0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};
