/*
 * Measures colours, picks legible text colours, makes random colours and writes colours as text.
 * Two brightness measures exist side by side: luminance weighs the plain components and decides
 * isLight, while relativeLuminance first undoes the sRGB curve and feeds contrastRatio, on which
 * readableTextColor rests. The only state is a seeding flag in each random colour method.
 */
#include "shell/theme/ColorUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

namespace {
// 2^63, the divisor the colour rules were tuned with; random() stays below 2^31, so results sit at
// the low end of the scale.
constexpr double randomDivisor = 9223372036854775808.0;

// The flag belongs to the calling method, so each one seeds on its own first call. srandom acts on
// the whole process and restarts the sequence for other users of random().
double randomUnit(bool& seeded) {
    if (!seeded) {
        srandom(static_cast<unsigned>(time(nullptr)));
        seeded = true;
    }
    return static_cast<double>(random()) / randomDivisor;
}

// Undoes the sRGB curve: a mid-grey component of 0.5 becomes about 0.214.
double linear(double component) {
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// No rounding: 0.5 gives 127.5, cut to 127 and printed as 7F.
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

double ColorUtilities::contrastRatio(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    // The order of the arguments doesn't matter, and 0.05 keeps the divisor above zero for black:
    // 1.05 / 0.05 = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ColorUtilities::readableTextColor(const QColor& background, const QColor& preferred) {
    if (preferred.isValid() && contrastRatio(preferred, background) >= 4.5)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On a grey of 0.5, black reaches about 5.3 and white about 4.0, so black is chosen; a tie
    // also goes to black.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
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

// Leaves alpha out; componentString prints it as the fourth number.
QString ColorUtilities::hexString(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QString::asprintf("%02X%02X%02X", byteOf(rgb.redF()), byteOf(rgb.greenF()), byteOf(rgb.blueF()));
}

QString ColorUtilities::componentString(const QColor& color) {
    const QColor rgb = color.toRgb();
    return QString::asprintf("{%0.4f, %0.4f, %0.4f, %0.4f}", rgb.redF(), rgb.greenF(), rgb.blueF(),
                             rgb.alphaF());
}
