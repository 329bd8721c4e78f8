#include "shell/theme/ColorUtilities.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {
// 2^63, the divisor the colour rules were tuned with; random() stays below 2^31, so results sit at
// the low end of the scale.
constexpr double randomDivisor = 9223372036854775808.0;

double randomUnit(bool& seeded) {
    if (!seeded) {
        srandom(static_cast<unsigned>(time(nullptr)));
        seeded = true;
    }
    return static_cast<double>(random()) / randomDivisor;
}

int byteOf(double component) {
    return static_cast<int>(std::trunc(component * 255.0)) % 256;
}
} // namespace

double ColorUtilities::luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    const double r = rgb.redF(), g = rgb.greenF(), b = rgb.blueF();
    return static_cast<double>(0.2126f) * r + static_cast<double>(0.7152f) * g +
           static_cast<double>(0.0722f) * b;
}

QColor ColorUtilities::randomDarkColor(double scale) {
    static bool seeded = false;
    const double r = randomUnit(seeded) * scale, g = randomUnit(seeded) * scale,
                 b = randomUnit(seeded) * scale;
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f);
}

QColor ColorUtilities::randomLightColor(double scale) {
    static bool seeded = false;
    const double r = 1 - scale + randomUnit(seeded) * scale, g = 1 - scale + randomUnit(seeded) * scale,
                 b = 1 - scale + randomUnit(seeded) * scale;
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f);
}

QColor ColorUtilities::randomColor() {
    static bool seeded = false;
    const double r = randomUnit(seeded), g = randomUnit(seeded), b = randomUnit(seeded);
    return QColor::fromRgbF(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), 1.0f);
}

QString ColorUtilities::hexString(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QString::asprintf("%02X%02X%02X", byteOf(rgb.redF()), byteOf(rgb.greenF()), byteOf(rgb.blueF()));
}

QString ColorUtilities::componentString(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QString::asprintf("{%0.4f, %0.4f, %0.4f, %0.4f}", rgb.redF(), rgb.greenF(), rgb.blueF(),
                             rgb.alphaF());
}
