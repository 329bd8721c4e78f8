// The colour picker's conversions between colours, bytes, hue-saturation-brightness and hex text.
#include "shell/colorpicker/ColorPickerController.h"

#include <cmath>

namespace {

// Colours keep 16 bits a component, so c x 255 of a whole byte can land a hair under it; the nudge
// is far below the 1/257 that separates any stored component from the next whole byte.
qint32 toByte(double component) {
    return static_cast<qint32>(component * 255.0 + 1e-6);
}

// To the nearest whole number in single precision, halves away from zero.
qint32 roundSingle(double value) {
    return static_cast<qint32>(std::round(static_cast<float>(value)));
}

// The leading hexadecimal digits of the text, 0 when there are none.
int leadingHex(const QString& text) {
    int value = 0;
    for (const QChar c : text) {
        const int digit = QStringView(ColorPickerController::hexadecimalCharacters).indexOf(c.toUpper());
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

} // namespace

RgbColor ColorPickerController::rgbColorFromColor(const QColor& color) {
    const QColor rgb = color.toRgb();
    RgbColor result;
    result.red = rgb.redF();
    result.green = rgb.greenF();
    result.blue = rgb.blueF();
    result.redValue = toByte(result.red);
    result.greenValue = toByte(result.green);
    result.blueValue = toByte(result.blue);
    return result;
}

HsvColor ColorPickerController::hsvColorFromRgbColor(const RgbColor& rgb) {
    const double r = rgb.red, g = rgb.green, b = rgb.blue;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    HsvColor hsv;
    if (max != min) {
        const double range = max - min;
        // Red wins a tie for the maximum, then green.
        if (r == max) {
            hsv.hueValue = roundSingle((g - b) * 60.0 / range);
            if (hsv.hueValue < 0)
                hsv.hueValue += 360;
        } else if (g == max) {
            hsv.hueValue = roundSingle((b - r) * 60.0 / range + 120.0);
        } else {
            hsv.hueValue = roundSingle((r - g) * 60.0 / range + 240.0);
        }
    }
    hsv.saturationValue = max == 0.0 ? 0 : roundSingle((1.0 - min / max) * 100.0);
    hsv.brightnessValue = roundSingle(max * 100.0);
    hsv.hue = static_cast<float>(hsv.hueValue) / 360.0f;
    hsv.saturation = static_cast<float>(hsv.saturationValue) / 100.0f;
    hsv.brightness = static_cast<float>(hsv.brightnessValue) / 100.0f;
    return hsv;
}

HsvColor ColorPickerController::hsvColorFromColor(const QColor& color) {
    return hsvColorFromRgbColor(rgbColorFromColor(color));
}

QString ColorPickerController::hexValueFromRgbColor(const RgbColor& rgb) {
    return QString::asprintf("%02X%02X%02X", rgb.redValue, rgb.greenValue, rgb.blueValue);
}

QString ColorPickerController::hexValueFromColor(const QColor& color) {
    return hexValueFromRgbColor(rgbColorFromColor(color));
}

QColor ColorPickerController::colorFromHexValue(const QString& hex) {
    const float r = static_cast<float>(leadingHex(hex.mid(0, 2)));
    const float g = static_cast<float>(leadingHex(hex.mid(2, 2)));
    const float b = static_cast<float>(leadingHex(hex.mid(4, 2)));
    return QColor::fromRgbF(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
}

bool ColorPickerController::isValidHexValue(const QString& hex) {
    const QString trimmed = hex.trimmed();
    return trimmed.size() == 6 && stringIsValid(trimmed, hexadecimalCharacters);
}

bool ColorPickerController::stringIsValid(const QString& text, const QString& characterSet) {
    for (const QChar c : text) {
        if (!characterSet.contains(c))
            return false;
    }
    return true;
}
