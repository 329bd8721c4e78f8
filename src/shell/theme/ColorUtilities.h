#pragma once

#include <QColor>
#include <QString>

// Colour arithmetic the theme rules and the report code rely on: luminance, random colours and the
// texts of a colour.
class ColorUtilities {
public:
    // 0.2126 R + 0.7152 G + 0.0722 B on components 0 to 1, no gamma linearisation; the weights are
    // single precision, the sum double.
    static double luminance(const QColor& color);
    // True when the luminance exceeds 0.8.
    static bool isLight(const QColor& color) { return luminance(color) > 0.8; }
    // Legibility of text on a background as the accessibility guidelines measure it (sRGB components
    // linearised): 1 for equal colours up to 21 for black on white.
    static double contrastRatio(const QColor& first, const QColor& second);
    // `preferred` when it reads at 4.5:1 or better on the background, else black or white, whichever
    // reads better (one of them always reaches 4.5:1).
    static QColor readableTextColor(const QColor& background, const QColor& preferred);

    // Each component random() x scale / 2^63: black in effect.
    static QColor randomDarkColor(double scale);
    // Each component 1 - scale + random() x scale / 2^63: a grey of 1 - scale in effect.
    static QColor randomLightColor(double scale);
    static QColor randomColor();

    // "0090DF": each byte is the component x 255 truncated.
    static QString hexString(const QColor& color);
    // "{0.0000, 0.5647, 0.8745, 1.0000}".
    static QString componentString(const QColor& color);
};
