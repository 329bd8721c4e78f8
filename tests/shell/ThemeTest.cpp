/*
 * Checks how a theme derives its colours, brushes, fonts and button background from the bar and
 * accent settings, and how these reach widgets, the status bar and the application's registry.
 * Tests that only read values take a theme from themeFor(), while useTheme() also makes it the
 * current one. StyledScreenTest adds a navigation with a screen and a search bar, applies a theme
 * to them and mostly reads the result back from the palettes, so few tests have to draw anything.
 */
#include "ShellTestSupport.h"
#include "core/app/AppDelegateRegistry.h"
#include "core/settings/Preferences.h"
#include "platform/NavigationController.h"
#include "platform/StatusBarState.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"
#include "shell/theme/ColorUtilities.h"
#include "shell/theme/Colors.h"
#include "shell/theme/ShellTheme.h"
#include "shell/theme/ThemeFonts.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QSet>
#include <QToolButton>
#include <cmath>

namespace {

using ThemeTest = ThemedFixture;

// Pins the numbers of the default pair, so a change in the derivation shows up here first.
TEST_F(ThemeTest, defaultBlueThemeDerivesItsColoursFromTheBarColour) {
    const auto theme = themeFor(QStringLiteral("Blue"), QStringLiteral("Blue"));
    EXPECT_TRUE(colorNear(theme->toolbarColor(), 0, 144, 223));
    // The luminance is the weighted sum of the channels without gamma: 0.7152 * 144/255 + 0.0722 *
    // 223/255 = 0.404 + 0.063 = 0.467. wcagContrast() further down uses the linearised form
    // instead, so the two values must not be mixed.
    EXPECT_NEAR(ColorUtilities::luminance(theme->toolbarColor()), 0.467, 0.001);
    for (const QColor& white : {theme->toolbarButtonColor(), theme->buttonTitleColor(),
                                theme->RowLabelHeaderForeColor(), theme->titleColor(), theme->labelColor()})
        EXPECT_TRUE(sameColor(white, Colors::white()));
    // The highlight is the bar colour brightened at the same hue until blue reaches its limit: 223
    // becomes 255 and 144 becomes 144 * 255/223 = 164.7.
    EXPECT_TRUE(colorNear(theme->RowHighLightColor(), 0, 164.7, 255));
    // The animation colour is the bar colour at 0.7 of its brightness: 144 * 0.7 = 100.8 and 223 *
    // 0.7 = 156.1.
    EXPECT_TRUE(colorNear(theme->AnimateColor(), 0, 100.8, 156.1));
    EXPECT_TRUE(sameColor(theme->MetroRowLabelForeColor(), Colors::white()));
    EXPECT_TRUE(sameColor(theme->MetroRowSubLabelColor(), Colors::black()));
    EXPECT_EQ(theme->statusBarStyle(), Theme::StatusBarStyle::LightContent);
    EXPECT_TRUE(sameColor(theme->switchOnTintColor(), theme->toolbarColor()));
    EXPECT_TRUE(sameColor(theme->SearchBarColor(), theme->toolbarColor()));
    EXPECT_TRUE(sameColor(theme->RowHeaderBackColor(), theme->toolbarColor()));
    EXPECT_TRUE(sameColor(theme->dimmedToolbarColor(), Colors::darkerColor(Colors::ThemeBlue())));
}

// On the blue bar the buttons are white, which could not be seen on a white bar. The accent
// therefore takes over for buttons, titles and switches, and the status bar changes from light
// content to the default style.
TEST_F(ThemeTest, whiteBarTakesTheAccentColourForButtonsStatusBarAndSwitches) {
    const auto theme = themeFor(QStringLiteral("White"), QStringLiteral("Blue"));
    EXPECT_TRUE(sameColor(theme->toolbarButtonColor(), Colors::ThemeBlue()));
    EXPECT_TRUE(sameColor(theme->buttonTitleColor(), Colors::ThemeBlue()));
    // The accent colour is the darker one, so it is the base of the highlight.
    EXPECT_TRUE(sameColor(theme->RowHighLightColor(), Colors::lighterColor(Colors::ThemeBlue())));
    EXPECT_EQ(theme->statusBarStyle(), Theme::StatusBarStyle::Default);
    EXPECT_TRUE(sameColor(theme->switchOnTintColor(), Colors::ThemeBlue()));
}

// For these pairs the derived highlight is replaced by a fixed grey of 0.42 * 255 = 107.1. The
// animation colour is again 0.7 of the base: 107.1 * 0.7 = 75.
TEST_F(ThemeTest, highlightsTooCloseToTheTilesTurnGrey) {
    const std::pair<const char*, const char*> pairs[] = {
        {"Orange", "Orange"}, {"LightGrey", "LightGrey"}, {"White", "Teal"}};
    for (const auto& [bar, image] : pairs) {
        // Adds the pair to the message of any failure in this round. One side has to be a
        // std::string, since two character pointers cannot be joined with +.
        SCOPED_TRACE(std::string(bar) + "/" + image);
        const auto theme = themeFor(QString::fromLatin1(bar), QString::fromLatin1(image));
        EXPECT_TRUE(colorNear(theme->RowHighLightColor(), 107.1, 107.1, 107.1));
        EXPECT_TRUE(colorNear(theme->AnimateColor(), 75, 75, 75));
    }
}

// Runs through the combinations of bar and accent, because the tile text must not depend on either
// of them. Names added to Colors::themeColorNames() are covered without a change here.
TEST_F(ThemeTest, tileTextIsWhiteAndSubTextBlackForEveryPairOfSettings) {
    QStringList bars = Colors::themeColorNames();
    // Grey is removed before the list is copied, so it is missing from both lists. White is then
    // removed from the accents only and remains as a bar colour.
    bars.removeAll(QStringLiteral("Grey"));
    QStringList images = bars;
    images.removeAll(QStringLiteral("White"));
    for (const QString& bar : bars) {
        for (const QString& image : images) {
            SCOPED_TRACE(qPrintable(bar + "/" + image));
            const auto theme = themeFor(bar, image);
            EXPECT_TRUE(sameColor(theme->MetroRowBackColor(), Colors::ThemeGrey()));
            EXPECT_TRUE(sameColor(theme->MetroRowLabelForeColor(), Colors::white()));
            EXPECT_TRUE(sameColor(theme->MetroRowSubLabelColor(), Colors::black()));
            // White is the one bar colour whose button titles take the accent. The other bars have
            // white titles.
            const bool lightBar = bar == QLatin1String("White");
            EXPECT_TRUE(
                sameColor(theme->buttonTitleColor(), lightBar ? Colors::themeColor(image) : Colors::white()));
        }
    }
}

// A name that is not in the colour table must not leave the theme without a colour, so the result
// is a usable theme and not an error.
TEST_F(ThemeTest, unknownColourNamesFallBackToTheDefaultBlue) {
    const auto theme = themeFor(QStringLiteral("Chartreuse"), QString());
    EXPECT_TRUE(sameColor(theme->toolbarColor(), Colors::ThemeBlue()));
    EXPECT_TRUE(sameColor(theme->imageColor(), Colors::ThemeBlue()));
}

// Loads one Theme object again and again, so each loadStyle() has to replace the background of the
// one before it.
TEST_F(ThemeTest, backgroundSettingChoosesThePatternAndUnknownOnesFallBack) {
    const QStringList patterns{"TinyGrid", "WhiteCarbonFiber", "DiamondUpholstery", "FabricPlaid",
                               "Noisy",    "SubtleStripes",    "TexturedPaper",     "WhiteBrickWall"};
    ThemeSettings settings;
    Theme theme;
    QSet<qint64> seen;
    for (const QString& pattern : patterns) {
        settings.background = pattern;
        theme.loadStyle(settings);
        ASSERT_FALSE(theme.BackColor().textureImage().isNull()) << qPrintable(pattern);
        // The cache key identifies the image data. If two names gave the same image, the set would
        // end up smaller than the list and the size check after the loop would fail.
        seen.insert(theme.BackColor().textureImage().cacheKey());
        EXPECT_EQ(theme.SectionHeaderBackColor(), theme.BackColor());
    }
    EXPECT_EQ(seen.size(), patterns.size());
    // An unknown name still has to give a textured brush, not a plain or empty one.
    settings.background = QStringLiteral("NoSuchPattern");
    theme.loadStyle(settings);
    EXPECT_FALSE(theme.BackColor().textureImage().isNull());
}

TEST_F(ThemeTest, fontsAreMappedToOneInstalledFamilyAndKeepTheirRelativeSizes) {
    const auto theme = themeFor(QStringLiteral("Blue"), QStringLiteral("Blue"));
    // QFontInfo reports the font that is really used after matching, whereas QFont::family() would
    // only repeat the requested name.
    EXPECT_EQ(QFontInfo(theme->RowLabelFont()).family(), ThemeFonts::family());
    EXPECT_EQ(QFontInfo(theme->MetroRowLabelFont()).family(), ThemeFonts::family());
    // Sizes are compared by their order and not by value, since the heights depend on the font
    // family that is installed. The chain below runs from the tile label down to the small font.
    const auto height = [](const QFont& font) { return QFontMetricsF(font).height(); };
    EXPECT_GT(height(theme->MetroRowLabelFont()), height(theme->RowLabelHeaderFont()));
    EXPECT_GT(height(theme->RowLabelHeaderFont()), height(theme->RowLabelFont()));
    EXPECT_GT(height(theme->RowLabelFont()), height(theme->subbuttonTitleFont()));
    EXPECT_GT(height(theme->subbuttonTitleFont()), height(theme->smallFont()));
    EXPECT_EQ(theme->buttonTitleFont(), theme->inputFont());
    EXPECT_EQ(theme->labelFont(), theme->RowLabelHeaderFont1());
    EXPECT_EQ(theme->MetroRowLabelFont().weight(), QFont::Medium);
    EXPECT_EQ(theme->RowLabelFont().weight(), QFont::Normal);
}

TEST_F(ThemeTest, buttonBackgroundIsABorderedRectangleWithTenPointCaps) {
    const auto theme = themeFor(QStringLiteral("Blue"), QStringLiteral("Blue"));
    const StretchableImage& background = theme->ButtonBackGround();
    EXPECT_EQ(background.size(), QSizeF(51, 27));
    // Caps of 10 on each side leave a middle of 31 x 7 points that stretches, while the corners
    // keep their shape.
    EXPECT_EQ(background.capInsets(), QMargins(10, 10, 10, 10));
    const QImage image = background.image();
    // The positions below are in points and are multiplied by the scale to get pixels. At scale 2
    // the middle (25, 13) is pixel (50, 26).
    const qreal s = image.devicePixelRatio();
    // Corner outside the rounded rectangle, border inside, fill in the middle.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_TRUE(sameColor(image.pixelColor(int(25 * s), int(13 * s)), Colors::ThemeBlue()));
    // Half a point below the upper edge lies within the border: pixel row 1 at scale 2, row 0 at
    // scale 1.
    EXPECT_TRUE(sameColor(image.pixelColor(int(25 * s), int(0.5 * s)), Colors::white()));
}

// loadStyle() alone updates the shared status bar state, without applyStyle() or a screen. The
// second load reverses both settings, so values left over from the first one would be noticed.
TEST_F(ThemeTest, statusBarFollowsTheBarColourAndTheSetting) {
    ThemeSettings settings;
    settings.bartheme = QStringLiteral("White");
    settings.statusbar = true;
    Theme theme;
    theme.loadStyle(settings);
    EXPECT_FALSE(StatusBarState::shared().isHidden());
    EXPECT_EQ(StatusBarState::shared().style(), StatusBarState::Style::Default);
    settings.bartheme = QStringLiteral("Purple");
    settings.statusbar = false;
    theme.loadStyle(settings);
    EXPECT_TRUE(StatusBarState::shared().isHidden());
    EXPECT_EQ(StatusBarState::shared().style(), StatusBarState::Style::LightContent);
}

// The settings are written through a Preferences object of the test and read back by
// getDefaultTheme(), so the two meet only in the stored preferences.
TEST_F(ThemeTest, settingsOfTheUserReachTheDefaultTheme) {
    Preferences preferences;
    preferences.setBartheme(QStringLiteral("Purple"));
    preferences.setImagetheme(QStringLiteral("Lime"));
    preferences.setGradient(true);
    const auto theme = Theme::getDefaultTheme();
    EXPECT_TRUE(sameColor(theme->toolbarColor(), Colors::ThemePurple()));
    EXPECT_TRUE(sameColor(theme->imageColor(), Colors::ThemeLime()));
    EXPECT_TRUE(theme->settings().gradient);
}

// Changing the preference is followed by reloadStyle(), which recomputes the colours in the
// existing object.
TEST_F(ThemeTest, reloadStyleRecomputesTheCurrentThemeInPlace) {
    const auto theme = useTheme(QStringLiteral("Blue"), QStringLiteral("Blue"));
    Preferences().setBartheme(QStringLiteral("Red"));
    Theme::reloadStyle();
    // The pointer has to stay the same, so that code holding the theme sees the new colours
    // without fetching it again.
    EXPECT_EQ(Theme::current(), theme);
    EXPECT_TRUE(sameColor(theme->toolbarColor(), Colors::ThemeRed()));
}

TEST_F(ThemeTest, registrationMakesThemesAndColoursForTheDelegate) {
    registerShellTheme();
    ASSERT_TRUE(AppDelegateRegistry::themeFactory());
    // The first call fetches the registered factory, the second runs it. The cast is not checked
    // at run time and relies on the factory making a Theme.
    const auto made = std::static_pointer_cast<Theme>(AppDelegateRegistry::themeFactory()());
    ASSERT_TRUE(made);
    EXPECT_TRUE(sameColor(made->toolbarColor(), Colors::ThemeBlue()));
    EXPECT_TRUE(
        sameColor(AppDelegateRegistry::themeColorLookup()(QStringLiteral("Teal")), Colors::ThemeTeal()));
    // The registry is shared by the whole process, so the hooks are taken out again before other
    // tests run.
    AppDelegateRegistry::resetForTesting();
}

// Holds a navigation whose root screen has a search bar, so that applying a style has bars, a
// title and a search field to colour.
class StyledScreenTest : public ThemedFixture {
protected:
    void SetUp() override {
        ThemedFixture::SetUp();
        navigation_.resize(400, 300);
        screen_ = new ViewController;
        searchBar_ = new SearchBar(screen_->view());
        navigation_.setRootViewController(screen_);
    }
    // Reads the brush from the palette and not from pixels, so the widgets need not be shown.
    QColor windowColor(QWidget* widget) const { return widget->palette().brush(QPalette::Window).color(); }

    NavigationController navigation_;
    ViewController* screen_ = nullptr;
    SearchBar* searchBar_ = nullptr;
};

TEST_F(StyledScreenTest, applyStyleColoursBarsSearchBarAndTitles) {
    const auto theme = useTheme(QStringLiteral("Green"), QStringLiteral("Orange"));
    theme->applyStyle(screen_);
    EXPECT_TRUE(sameColor(windowColor(navigation_.navigationBar()), Colors::ThemeGreen()));
    EXPECT_TRUE(sameColor(windowColor(navigation_.toolbar()), Colors::ThemeGreen()));
    EXPECT_TRUE(sameColor(windowColor(searchBar_), Colors::ThemeGreen()));
    EXPECT_TRUE(sameColor(searchBar_->field()->palette().color(QPalette::Base), Colors::white()));
    EXPECT_TRUE(
        sameColor(navigation_.navigationBar()->palette().color(QPalette::WindowText), theme->labelColor()));
    // The gradient setting is off here, so the bar has to be one flat colour.
    // gradientSettingDrawsTheBarsAsAGradient covers the other case.
    EXPECT_EQ(navigation_.toolbar()->palette().brush(QPalette::Window).style(), Qt::SolidPattern);
}

// Contrast of two colours as the accessibility guidelines define it.
double wcagContrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& colour) {
        const auto channel = [](double c) {
            // Turns the stored sRGB value into linear light: a straight line near black, a power
            // curve above it.
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        const QColor rgb = colour.toRgb();
        return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The brighter colour is put on top, so the order of the arguments does not matter and the
    // result is at least 1. Black and white give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Tries 16 bar colours with 15 accents, 240 pairs in all, with White as a bar only. The text is
// judged by the pixels that are drawn as well as by the palette.
TEST_F(StyledScreenTest, searchBarCancelReadsOnTheBarInEveryThemeColourChoice) {
    const QStringList accents{"RubyRed", "LightGrey",  "DarkGrey",  "Blue",   "Red",
                              "Green",   "NeonPurple", "MossGreen", "Purple", "Magenta",
                              "Teal",    "Lime",       "Brown",     "Pink",   "Orange"};
    const QStringList bars = accents + QStringList{"White"};
    searchBar_->resize(400, 44);
    navigation_.show();
    QToolButton* cancel = searchBar_->cancelButton();
    searchBar_->setShowsCancelButton(true);
    for (const QString& bar : bars) {
        for (const QString& accent : accents) {
            SCOPED_TRACE((bar + " / " + accent).toStdString());
            const auto theme = themeFor(bar, accent);
            // The same search bar is styled anew in each round, so a colour left over from the
            // previous pair would make the checks fail.
            theme->applyStyleForSearchBar(searchBar_);
            // What is drawn: the most common colour is the button's background, the colour furthest from
            // it the text's.
            const QImage shot = cancel->grab().toImage();
            QHash<QRgb, int> counts;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    ++counts[shot.pixel(x, y)];
            QRgb background = 0;
            int most = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
                if (it.value() > most) {
                    most = it.value();
                    background = it.key();
                }
            }
            // Starts at 1, the lowest contrast there is, which is also the result if the button
            // shows a single colour and no text.
            double contrast = 1;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                contrast = std::max(contrast, wcagContrast(QColor(it.key()), QColor(background)));
            EXPECT_TRUE(sameColor(QColor(background), theme->toolbarColor())); // the bar's colour
            // 4.5 is the minimum the guidelines set for text of normal size.
            EXPECT_GE(contrast, 4.5);
            EXPECT_GE(wcagContrast(cancel->palette().color(QPalette::ButtonText), theme->toolbarColor()),
                      4.5);
        }
    }
}

// The third argument of useTheme() switches the gradient on. Apart from that the theme is the one
// of the flat colour test.
TEST_F(StyledScreenTest, gradientSettingDrawsTheBarsAsAGradient) {
    const auto theme = useTheme(QStringLiteral("Green"), QStringLiteral("Orange"), true);
    theme->applyStyle(screen_);
    EXPECT_EQ(navigation_.toolbar()->palette().brush(QPalette::Window).style(), Qt::LinearGradientPattern);
    EXPECT_EQ(navigation_.navigationBar()->palette().brush(QPalette::Window).style(),
              Qt::LinearGradientPattern);
}

// The brush style tells the two sources apart: a texture comes from a picture, a linear gradient
// from the setting, which takes priority.
TEST_F(StyledScreenTest, imageStyleUsesTheBarPictureUnlessGradientIsOn) {
    auto theme = useTheme(QStringLiteral("Green"), QStringLiteral("Orange"));
    theme->applyStyleImage(screen_);
    EXPECT_EQ(navigation_.toolbar()->palette().brush(QPalette::Window).style(), Qt::TexturePattern);
    theme = useTheme(QStringLiteral("Green"), QStringLiteral("Orange"), true);
    theme->applyStyleImage(screen_);
    EXPECT_EQ(navigation_.toolbar()->palette().brush(QPalette::Window).style(), Qt::LinearGradientPattern);
}

// A controller outside a navigation has no bars to colour, and the controller may also be null.
// These calls have no result to check; the test only needs them to return.
TEST_F(ThemeTest, controllersWithoutNavigationAndSwitchesAreStyledSafely) {
    const auto theme = useTheme(QStringLiteral("White"), QStringLiteral("Magenta"));
    ViewController loose;
    theme->applyStyle(&loose);
    theme->applyStyleImage(&loose);
    theme->applyStyle(nullptr);
    QCheckBox toggle;
    theme->applyStyleForSwitch(&toggle);
    // With a white bar the switch takes the accent, here magenta, through the Highlight role of
    // its palette.
    EXPECT_TRUE(sameColor(toggle.palette().color(QPalette::Highlight), Colors::ThemeMagenta()));
}

} // namespace
