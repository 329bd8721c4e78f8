/*
 * Pins the palette behind Colors and the arithmetic of ColorUtilities. A table of accessors with
 * expected components drives the check of values and opacity, the theme colours are looked up
 * again by their settings names, and the named colours are reached by walking their list of names.
 * The later tests feed known palette entries to the functions that pick, brighten, weigh or print
 * a colour, so a changed palette value can fail those tests as well.
 */
#include "shell/theme/Colors.h"
#include "ShellTestSupport.h"
#include "shell/theme/ColorUtilities.h"

#include <QSet>

namespace {

// Pairs an accessor with its expected components in 255ths. The accessor is held as a function
// pointer, so a colour is fetched when its row is tested and not while the table is being
// initialised. The components are doubles because Excel6 has 50.2 in two of them.
struct ColorRow {
    const char* name;
    const QColor& (*color)();
    double r, g, b;
};

// Every theme and own colour, and the named colours whose values are fixed.
const ColorRow colorRows[] = {
    {"ThemeRubyRed", &Colors::ThemeRubyRed, 144, 85, 67},
    {"ThemeLightGrey", &Colors::ThemeLightGrey, 140, 139, 138},
    {"ThemeDarkGrey", &Colors::ThemeDarkGrey, 96, 93, 92},
    {"ThemeBlue", &Colors::ThemeBlue, 0, 144, 223},
    {"ThemeRed", &Colors::ThemeRed, 220, 39, 22},
    {"ThemeGreen", &Colors::ThemeGreen, 0, 147, 59},
    {"ThemeNeonPurple", &Colors::ThemeNeonPurple, 184, 77, 144},
    {"ThemeMossGreen", &Colors::ThemeMossGreen, 94, 104, 110},
    {"ThemePurple", &Colors::ThemePurple, 107, 33, 120},
    {"ThemeMagenta", &Colors::ThemeMagenta, 221, 19, 122},
    {"ThemeTeal", &Colors::ThemeTeal, 3, 166, 165},
    {"ThemeLime", &Colors::ThemeLime, 133, 188, 45},
    {"ThemeBrown", &Colors::ThemeBrown, 170, 81, 39},
    {"ThemePink", &Colors::ThemePink, 215, 104, 156},
    {"ThemeOrange", &Colors::ThemeOrange, 231, 140, 44},
    {"ThemeWhite", &Colors::ThemeWhite, 239, 238, 238},
    {"ThemeGrey", &Colors::ThemeGrey, 185, 186, 187},
    {"Excel1", &Colors::Excel1, 60, 60, 100},
    {"Excel2", &Colors::Excel2, 60, 20, 40},
    {"Excel3", &Colors::Excel3, 100, 100, 80},
    {"Excel4", &Colors::Excel4, 80, 100, 100},
    {"Excel5", &Colors::Excel5, 40, 0, 40},
    {"Excel6", &Colors::Excel6, 100, 50.2, 50.2},
    {"Excel7", &Colors::Excel7, 0, 40, 80},
    {"Excel8", &Colors::Excel8, 80, 80, 100},
    {"BrandiesBlue", &Colors::BrandiesBlue, 0, 112, 255},
    {"Grey234", &Colors::Grey234, 234, 234, 234},
    {"cyan1", &Colors::cyan1, 0, 147, 221},
    {"TemplateBackGround", &Colors::TemplateBackGround, 229, 229, 229},
    {"slateCharcoal", &Colors::slateCharcoal, 67, 79, 86},
    {"black", &Colors::black, 0, 0, 0},
    {"white", &Colors::white, 255, 255, 255},
    {"darkBrown", &Colors::darkBrown, 101, 67, 33},
    {"blue", &Colors::blue, 0, 0, 255},
    {"officeGreen", &Colors::officeGreen, 0, 128, 0},
    {"aliceBlue", &Colors::aliceBlue, 240, 248, 255},
    {"grey", &Colors::grey, 128, 128, 128},
    {"slateGrey", &Colors::slateGrey, 112, 128, 144},
    {"red", &Colors::red, 255, 0, 0},
    {"pigmentRed", &Colors::pigmentRed, 237, 28, 36},
    {"rybRed", &Colors::rybRed, 254, 39, 18},
    {"processCyan", &Colors::processCyan, 0, 180, 247},
    {"zinnwaldite", &Colors::zinnwaldite, 235, 194, 175},
};

TEST(ColorsTest, everyFixedColourHasItsValueAndIsOpaque) {
    for (const ColorRow& row : colorRows) {
        SCOPED_TRACE(row.name);
        // A tolerance of 0.01 keeps 50.2 apart from 50, which a comparison of whole bytes would
        // not.
        EXPECT_TRUE(colorNear(row.color(), row.r, row.g, row.b, 0.01));
        EXPECT_EQ(row.color().alpha(), 255);
    }
}

// The settings name is the accessor's name without its "Theme" prefix. The luminances match the
// weights 0.2126, 0.7152 and 0.0722 for red, green and blue: Grey gives (0.2126 * 185 + 0.7152 *
// 186 + 0.0722 * 187) / 255 = 0.7289.
TEST(ColorsTest, themeColoursHaveTheirLuminanceAndAreFoundByTheirSettingsName) {
    const struct {
        const char* name;
        double luminance;
    } rows[] = {{"RubyRed", 0.3774}, {"LightGrey", 0.5456}, {"DarkGrey", 0.3669},   {"Blue", 0.4670},
                {"Red", 0.2990},     {"Green", 0.4290},     {"NeonPurple", 0.4101}, {"MossGreen", 0.4012},
                {"Purple", 0.2157},  {"Magenta", 0.2721},   {"Teal", 0.5148},       {"Lime", 0.6509},
                {"Brown", 0.3800},   {"Pink", 0.5151},      {"Orange", 0.5977},     {"White", 0.9342},
                {"Grey", 0.7289}};
    QStringList names;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QColor& color = Colors::themeColor(QString::fromLatin1(row.name));
        // Stops at an unknown name, since the luminance of an invalid colour would only hide the
        // cause.
        ASSERT_TRUE(color.isValid());
        EXPECT_NEAR(ColorUtilities::luminance(color), row.luminance, 0.0005);
        names.append(QString::fromLatin1(row.name));
    }
    // Lists compare element by element, so the order of the rows above matters, and a new theme
    // colour needs a row here at the same position as in themeColorNames().
    EXPECT_EQ(Colors::themeColorNames(), names);
    // An unknown or null name yields an invalid colour instead of some default, so callers can
    // tell a bad setting by isValid().
    EXPECT_FALSE(Colors::themeColor(QStringLiteral("Chartreuse")).isValid());
    EXPECT_FALSE(Colors::themeColor(QString()).isValid());
}

// Compares addresses, not values: the accessors return references, and repeated calls must lead to
// the same object. The lookup by name has to hand out the accessor's own object too, not an equal
// copy.
TEST(ColorsTest, eachOperationReturnsOneCachedObject) {
    EXPECT_EQ(&Colors::blue(), &Colors::blue());
    EXPECT_EQ(&Colors::themeColor(QStringLiteral("Grey")), &Colors::ThemeGrey());
    EXPECT_EQ(&Colors::Excel3(), &Colors::Excel3());
}

TEST(ColorsTest, threeHundredSixDistinctNamedColoursFromAliceBlueToZinnwaldite) {
    const QStringList names = Colors::namedColorNames();
    // Fatal, because first() and last() must not be called on an empty list.
    ASSERT_EQ(names.size(), 306);
    EXPECT_EQ(names.first(), "aliceBlue");
    EXPECT_EQ(names.last(), "zinnwaldite");
    // Building a set drops duplicates, so a name listed twice would leave fewer than 306 entries.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 306);
    for (const QString& name : names) {
        // Looks each listed name up again, which proves that the list and the lookup agree.
        // Components must lie on whole 255ths: a value such as 50.2 would be 0.2 away from the
        // nearest whole number and fail.
        const QColor color = Colors::namedColor(name);
        ASSERT_TRUE(color.isValid()) << qPrintable(name);
        EXPECT_EQ(color.alpha(), 255) << qPrintable(name);
        // Whole 255ths.
        EXPECT_NEAR(color.redF() * 255, std::round(color.redF() * 255), 0.01) << qPrintable(name);
    }
    EXPECT_FALSE(Colors::namedColor(QStringLiteral("noSuchColour")).isValid());
}

// The argument picks the colour by its remainder after division by seven, so equal numbers give
// equal colours: 6 leads to Excel7, 7 wraps to Excel1 and 8 to Excel2. Excel8 stays outside the
// cycle.
TEST(ColorsTest, chartColoursCycleThroughTheFirstSeven) {
    EXPECT_EQ(Colors::GetRandomColor(0), Colors::Excel1());
    EXPECT_EQ(Colors::GetRandomColor(6), Colors::Excel7());
    EXPECT_EQ(Colors::GetRandomColor(7), Colors::Excel1());
    EXPECT_EQ(Colors::GetRandomColor(8), Colors::Excel2());
    for (quint64 n = 0; n < 100; ++n)
        EXPECT_NE(Colors::GetRandomColor(n), Colors::Excel8()) << n;
}

TEST(ColorsTest, lighterAndDarkerChangeOnlyTheBrightness) {
    const QColor blue = Colors::ThemeBlue();
    const QColor darker = Colors::darkerColor(blue);
    const QColor lighter = Colors::lighterColor(blue);
    // ThemeBlue is (0, 144, 223). Darker keeps 0.7 of the brightness: 144 * 0.7 = 100.8 and 223 *
    // 0.7 = 156.1. Lighter stops at full brightness, so blue reaches 255 and green grows by the
    // same ratio: 144 * 255 / 223 = 164.7.
    EXPECT_TRUE(colorNear(darker, 0, 100.8, 156.1));
    EXPECT_TRUE(colorNear(lighter, 0, 164.7, 255));
    EXPECT_NEAR(darker.toHsv().hsvHueF(), blue.toHsv().hsvHueF(), 0.002);
    EXPECT_NEAR(darker.toHsv().hsvSaturationF(), blue.toHsv().hsvSaturationF(), 0.002);
    // 223 / 255 = 0.8745 is the brightness of ThemeBlue, and 0.7 of it is 0.612.
    EXPECT_NEAR(darker.toHsv().valueF(), 0.612, 0.001);
    // White is already at full brightness and comes back unchanged; an invalid colour stays
    // invalid in both directions.
    EXPECT_TRUE(sameColor(Colors::lighterColor(Colors::white()), Colors::white()));
    EXPECT_FALSE(Colors::lighterColor(QColor()).isValid());
    EXPECT_FALSE(Colors::darkerColor(QColor()).isValid());
}

// The weights apply to the stored components as they are. Undoing the sRGB curve first would bring
// ThemeGrey down from 0.729 to about 0.49.
TEST(ColorsTest, luminanceUsesTheUnlinearisedWeights) {
    EXPECT_NEAR(ColorUtilities::luminance(Colors::ThemeWhite()), 0.934, 0.001);
    EXPECT_NEAR(ColorUtilities::luminance(Colors::ThemeGrey()), 0.729, 0.001);
    EXPECT_NEAR(ColorUtilities::luminance(Colors::white()), 1.0, 1e-6);
    EXPECT_EQ(ColorUtilities::luminance(Colors::black()), 0.0);
    // These two bracket the limit of isLight(): it lies somewhere between 0.729 and 0.934.
    EXPECT_TRUE(ColorUtilities::isLight(Colors::ThemeWhite()));
    EXPECT_FALSE(ColorUtilities::isLight(Colors::ThemeGrey()));
}

TEST(ColorsTest, textsOfAColourTruncateBytes) {
    EXPECT_EQ(ColorUtilities::hexString(Colors::ThemeBlue()), "0090DF");
    // 0.999 * 255 is about 254.7, which truncates to FE; rounding would give FF.
    EXPECT_EQ(ColorUtilities::hexString(QColor::fromRgbF(0.999f, 0.0f, 1.0f)), "FE00FF");
    // Here the components are fractions with four decimals and alpha comes last: 144 / 255 =
    // 0.5647 and 223 / 255 = 0.8745. An unknown name gives an empty text.
    EXPECT_EQ(Colors::themeRGBString(QStringLiteral("Blue")), "{0.0000, 0.5647, 0.8745, 1.0000}");
    EXPECT_TRUE(Colors::themeRGBString(QStringLiteral("Nope")).isEmpty());
}

TEST(ColorsTest, randomColoursAreBlackAndGreyInEffect) {
    EXPECT_TRUE(colorNear(ColorUtilities::randomDarkColor(0.5), 0, 0, 0, 0.01));
    // 153 is 0.6 * 255, the share of full brightness that 0.4 leaves.
    EXPECT_TRUE(colorNear(ColorUtilities::randomLightColor(0.4), 153, 153, 153, 0.01));
    EXPECT_TRUE(colorNear(ColorUtilities::randomColor(), 0, 0, 0, 0.01));
}

} // namespace
