/*
 * Defines shared colour constants, finds them by name and derives lighter and darker variants.
 * NamedColorTable.inc is included twice with different meanings of X, once for the lookup table
 * and once for the accessor bodies, so the two stay in step; the theme colours are listed by hand
 * in both places. The tables hold accessor functions, and each colour is built when its accessor
 * is first called. Lookups are case-sensitive, and an unknown name gives an invalid colour.
 */
#include "shell/theme/Colors.h"

#include "shell/theme/ColorUtilities.h"

#include <QHash>
#include <algorithm>

namespace {
// Takes doubles because a component may be fractional, as in Excel6 with 50.2; 144 becomes about
// 0.5647.
QColor rgb255(double r, double g, double b) {
    return QColor::fromRgbF(static_cast<float>(r / 255.0), static_cast<float>(g / 255.0),
                            static_cast<float>(b / 255.0), 1.0f);
}

struct ThemeEntry {
    const char* name;
    const QColor& (*color)();
};

// A new theme colour needs a row here as well as its accessor, or themeColor won't find it. Keys
// leave out the Theme prefix, and themeColorNames returns them in this order.
const ThemeEntry themeEntries[] = {
    {"RubyRed", &Colors::ThemeRubyRed},
    {"LightGrey", &Colors::ThemeLightGrey},
    {"DarkGrey", &Colors::ThemeDarkGrey},
    {"Blue", &Colors::ThemeBlue},
    {"Red", &Colors::ThemeRed},
    {"Green", &Colors::ThemeGreen},
    {"NeonPurple", &Colors::ThemeNeonPurple},
    {"MossGreen", &Colors::ThemeMossGreen},
    {"Purple", &Colors::ThemePurple},
    {"Magenta", &Colors::ThemeMagenta},
    {"Teal", &Colors::ThemeTeal},
    {"Lime", &Colors::ThemeLime},
    {"Brown", &Colors::ThemeBrown},
    {"Pink", &Colors::ThemePink},
    {"Orange", &Colors::ThemeOrange},
    {"White", &Colors::ThemeWhite},
    {"Grey", &Colors::ThemeGrey},
};

struct NamedEntry {
    const char* name;
    const QColor& (*color)();
};

// X turns the accessor's own name into the key and ignores the numbers. It is undefined afterwards
// because the second include gives it another meaning.
const NamedEntry namedEntries[] = {
#define X(name, r, g, b) {#name, &Colors::name},
#include "shell/theme/NamedColorTable.inc"
#undef X
};

// Scales only the HSV value and caps it at 1, keeping hue, saturation and alpha: 0.5 x 1.3 gives
// 0.65, while 0.9 x 1.3 = 1.17 becomes 1. A grey has no hue; Qt reports -1 for it and fromHsvF
// accepts that.
QColor withBrightness(const QColor& color, double factor) {
    if (!color.isValid())
        return QColor();
    const QColor hsv = color.toHsv();
    if (!hsv.isValid())
        return QColor();
    float hue = 0, saturation = 0, value = 0, alpha = 0;
    hsv.getHsvF(&hue, &saturation, &value, &alpha);
    const float brightness = std::min(static_cast<float>(value * factor), 1.0f);
    return QColor::fromHsvF(hue, saturation, brightness, alpha).toRgb();
}
} // namespace

// The local static is built once, at the first call, and lives until the program ends, so callers
// may keep the reference.
#define PELLORIN_CACHED_COLOR(name, r, g, b)                                                                 \
    const QColor& Colors::name() {                                                                           \
        static const QColor color = rgb255(r, g, b);                                                         \
        return color;                                                                                        \
    }

#define X(name, r, g, b) PELLORIN_CACHED_COLOR(name, r, g, b)
#include "shell/theme/NamedColorTable.inc"
#undef X

PELLORIN_CACHED_COLOR(ThemeRubyRed, 144, 85, 67)
PELLORIN_CACHED_COLOR(ThemeLightGrey, 140, 139, 138)
PELLORIN_CACHED_COLOR(ThemeDarkGrey, 96, 93, 92)
PELLORIN_CACHED_COLOR(ThemeBlue, 0, 144, 223)
PELLORIN_CACHED_COLOR(ThemeRed, 220, 39, 22)
PELLORIN_CACHED_COLOR(ThemeGreen, 0, 147, 59)
PELLORIN_CACHED_COLOR(ThemeNeonPurple, 184, 77, 144)
PELLORIN_CACHED_COLOR(ThemeMossGreen, 94, 104, 110)
PELLORIN_CACHED_COLOR(ThemePurple, 107, 33, 120)
PELLORIN_CACHED_COLOR(ThemeMagenta, 221, 19, 122)
PELLORIN_CACHED_COLOR(ThemeTeal, 3, 166, 165)
PELLORIN_CACHED_COLOR(ThemeLime, 133, 188, 45)
PELLORIN_CACHED_COLOR(ThemeBrown, 170, 81, 39)
PELLORIN_CACHED_COLOR(ThemePink, 215, 104, 156)
PELLORIN_CACHED_COLOR(ThemeOrange, 231, 140, 44)
PELLORIN_CACHED_COLOR(ThemeWhite, 239, 238, 238)
PELLORIN_CACHED_COLOR(ThemeGrey, 185, 186, 187)

PELLORIN_CACHED_COLOR(Excel1, 60, 60, 100)
PELLORIN_CACHED_COLOR(Excel2, 60, 20, 40)
PELLORIN_CACHED_COLOR(Excel3, 100, 100, 80)
PELLORIN_CACHED_COLOR(Excel4, 80, 100, 100)
PELLORIN_CACHED_COLOR(Excel5, 40, 0, 40)
PELLORIN_CACHED_COLOR(Excel6, 100, 50.2, 50.2)
PELLORIN_CACHED_COLOR(Excel7, 0, 40, 80)
PELLORIN_CACHED_COLOR(Excel8, 80, 80, 100)
PELLORIN_CACHED_COLOR(BrandiesBlue, 0, 112, 255)
PELLORIN_CACHED_COLOR(Grey234, 234, 234, 234)
PELLORIN_CACHED_COLOR(cyan1, 0, 147, 221)
PELLORIN_CACHED_COLOR(TemplateBackGround, 229, 229, 229)
PELLORIN_CACHED_COLOR(slateCharcoal, 67, 79, 86)

#undef PELLORIN_CACHED_COLOR

const QColor& Colors::themeColor(const QString& name) {
    for (const ThemeEntry& entry : themeEntries) {
        if (name == QLatin1String(entry.name))
            return entry.color();
    }
    // Static because the method returns a reference, which must outlive the call.
    static const QColor none;
    return none;
}

QString Colors::themeRGBString(const QString& name) {
    const QColor color = themeColor(name);
    // "Blue" (0, 144, 223) gives "{0.0000, 0.5647, 0.8745, 1.0000}"; an unknown name gives an
    // empty string.
    return color.isValid() ? ColorUtilities::componentString(color) : QString();
}

QStringList Colors::themeColorNames() {
    QStringList names;
    for (const ThemeEntry& entry : themeEntries)
        names.append(QLatin1String(entry.name));
    return names;
}

QColor Colors::namedColor(const QString& name) {
    // Built once, at the first lookup. It stores accessors, so filling it creates no colours.
    static const QHash<QString, const QColor& (*)()> byName = [] {
        QHash<QString, const QColor& (*)()> table;
        for (const NamedEntry& entry : namedEntries)
            table.insert(QLatin1String(entry.name), entry.color);
        return table;
    }();
    const auto found = byName.constFind(name);
    return found == byName.constEnd() ? QColor() : (*found)();
}

QStringList Colors::namedColorNames() {
    QStringList names;
    for (const NamedEntry& entry : namedEntries)
        names.append(QLatin1String(entry.name));
    return names;
}

// Nothing random happens: the same number gives the same colour. 0 gives Excel1, 6 gives Excel7
// and 7 starts again at Excel1.
QColor Colors::GetRandomColor(quint64 n) {
    const QColor* chart[] = {&Excel1(), &Excel2(), &Excel3(), &Excel4(),
                             &Excel5(), &Excel6(), &Excel7(), &Excel8()};
    // Seven, not eight: the last chart colour is listed but never handed out.
    return *chart[n % 7];
}

// Excel1 (60, 60, 100) becomes about (78, 78, 130).
QColor Colors::lighterColor(const QColor& color) {
    return withBrightness(color, 1.3);
}

// Excel1 becomes about (42, 42, 70). This doesn't undo lighterColor, since 1.3 x 0.7 = 0.91.
QColor Colors::darkerColor(const QColor& color) {
    return withBrightness(color, 0.7);
}
