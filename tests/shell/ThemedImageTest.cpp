/*
 * Checks how images are found by name for the current theme, how they are recoloured, and the
 * helpers that combine, mask, resize and stretch them. Most tests draw tiny pictures in memory,
 * and the lookup tests register them under invented names such as "zzBlack", so the order of the
 * lookup can be tested one step at a time. The registered pictures are shared static state, which
 * the fixture clears after each test.
 */
#include "shell/theme/ThemedImage.h"
#include "ShellTestSupport.h"
#include "core/settings/Preferences.h"
#include "shell/theme/Colors.h"

#include <QPainter>

namespace {

// A 4 x 4 point master at scale 2: black ink on the left half, transparent on the right.
QImage halfInkMaster(const QColor& ink = Qt::black) {
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so that the painter works in points: the 2 x 4 rectangle
    // below covers 4 x 8 of the 8 x 8 pixels.
    image.setDevicePixelRatio(2);
    // A new QImage has undefined contents, so the half without ink has to be cleared explicitly.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRectF(0, 0, 2, 4), ink); // points: the image has scale 2
    return image;
}

QImage solid(const QColor& color, int size = 4) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

class ThemedImageTest : public ThemedFixture {
protected:
    // Starts each test with blue for both the bar and the accent, so the expected colours do not
    // depend on the test before.
    void SetUp() override {
        ThemedFixture::SetUp();
        useTheme(QStringLiteral("Blue"), QStringLiteral("Blue"));
        Preferences().setImagetheme(QStringLiteral("Blue"));
    }
    void TearDown() override {
        // Without this a picture registered by one test would be found by the next, for example
        // "zz" hiding "zzBlack".
        ThemedImage::removeImagesForTesting();
        ThemedFixture::TearDown();
    }
    // Pixel colour at a point of an image, in points.
    static QColor at(const QImage& image, qreal x, qreal y) {
        const qreal s = image.devicePixelRatio();
        return image.pixelColor(int(x * s), int(y * s));
    }
};

// Registers the candidates from the lower ranks upwards and looks up "zz" after each step, so each
// new image has to win over those already there.
TEST_F(ThemedImageTest, lookupTakesVariantThenPlainThenBlackThenRedThenUnknown) {
    const QImage variant = solid(Qt::green), plain = solid(Qt::yellow);
    ThemedImage::addImageForTesting(QStringLiteral("zzBlackRed"), halfInkMaster(Qt::red));
    ThemedImage::addImageForTesting(QStringLiteral("zzBlack"), halfInkMaster());
    ThemedImage::addImageForTesting(QStringLiteral("zzRed"), halfInkMaster(Qt::red));

    // Black master recoloured in the accent blue; its transparent half stays transparent.
    QImage image = ThemedImage::themedimageNamed(QStringLiteral("zz"));
    EXPECT_TRUE(sameColor(at(image, 1, 1), Colors::ThemeBlue()));
    EXPECT_EQ(at(image, 3, 1).alpha(), 0);

    ThemedImage::addImageForTesting(QStringLiteral("zz"), plain);
    // Comparing whole images shows that a plain image comes back as it is. If it were recoloured,
    // the yellow would have turned blue.
    EXPECT_EQ(ThemedImage::themedimageNamed(QStringLiteral("zz")), plain);
    // The variant's name is the requested name followed by the name of the accent colour.
    ThemedImage::addImageForTesting(QStringLiteral("zzBlue"), variant);
    EXPECT_EQ(ThemedImage::themedimageNamed(QStringLiteral("zz")), variant);

    // A red master is recoloured too.
    ThemedImage::addImageForTesting(QStringLiteral("yyRed"), halfInkMaster(Qt::red));
    image = ThemedImage::themedimageNamed(QStringLiteral("yy"));
    EXPECT_TRUE(sameColor(at(image, 1, 1), Colors::ThemeBlue()));
}

// An icon that does not exist gives a visible placeholder and not a null image, so callers always
// have something to draw.
TEST_F(ThemedImageTest, missingIconsShowTheUnknownMasterInTheAccentColour) {
    const QImage image = ThemedImage::themedimageNamed(QStringLiteral("noSuchIconAnywhere"));
    ASSERT_FALSE(image.isNull());
    const QImage unknown = ThemedImage::imageNamed(QStringLiteral("unknownBlack"));
    EXPECT_EQ(image.size(), unknown.size());
    // Where the master has ink the result has the accent colour.
    bool found = false;
    // Looks only at fully opaque pixels of the master, since half-covered edges would not give the
    // pure accent. One match is enough and ends both loops.
    for (int y = 0; y < image.height() && !found; ++y)
        for (int x = 0; x < image.width() && !found; ++x)
            found =
                qAlpha(unknown.pixel(x, y)) == 255 && sameColor(image.pixelColor(x, y), Colors::ThemeBlue());
    EXPECT_TRUE(found);
}

TEST_F(ThemedImageTest, accentFollowsTheSettingAtEachCall) {
    ThemedImage::addImageForTesting(QStringLiteral("zzBlack"), halfInkMaster());
    useTheme(QStringLiteral("Blue"), QStringLiteral("Orange"));
    EXPECT_TRUE(
        sameColor(at(ThemedImage::themedimageNamed(QStringLiteral("zz")), 1, 1), Colors::ThemeOrange()));
    // A colour passed by the caller takes priority over the accent, which is orange at this point.
    const QImage explicitColour = ThemedImage::themedimageNamed1(QStringLiteral("zz"), Colors::ThemeLime());
    EXPECT_TRUE(sameColor(at(explicitColour, 1, 1), Colors::ThemeLime()));
}

// Bar images take their suffix from the bar setting, not from the accent. Unlike icons they have
// no placeholder, so an unknown name gives a null image.
TEST_F(ThemedImageTest, barImageTakesTheBarVariantThenThePlainImage) {
    Preferences().setBartheme(QStringLiteral("White"));
    const QImage plain = ThemedImage::imageNamed(QStringLiteral("bg_navbar"));
    ASSERT_FALSE(plain.isNull());
    EXPECT_EQ(ThemedImage::barthemedimageNamed(QStringLiteral("bg_navbar")), plain);
    const QImage white = solid(Qt::white);
    ThemedImage::addImageForTesting(QStringLiteral("bg_navbarWhite"), white);
    EXPECT_EQ(ThemedImage::barthemedimageNamed(QStringLiteral("bg_navbar")), white);
    EXPECT_TRUE(ThemedImage::barthemedimageNamed(QStringLiteral("nothingLikeThis")).isNull());
}

// Only the colour is replaced: the alpha values 0 and 128 stay, while the 10, 20, 30 of the source
// disappear. The small tolerances leave room for rounding.
TEST_F(ThemedImageTest, maskingKeepsTransparencyAndOpacity) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(10, 20, 30, 0));
    image.setPixel(1, 0, qRgba(10, 20, 30, 128));
    const QImage tinted = ThemedImage::maskUIImage(image, Qt::red);
    EXPECT_EQ(tinted.pixelColor(0, 0).alpha(), 0);
    const QColor half = tinted.pixelColor(1, 0);
    EXPECT_NEAR(half.alpha(), 128, 1);
    EXPECT_NEAR(half.red(), 255, 2);
    EXPECT_EQ(half.green(), 0);
    EXPECT_TRUE(ThemedImage::maskImage(QStringLiteral("noSuchImage"), Qt::red).isNull());
    EXPECT_TRUE(ThemedImage::maskImageWithWhite(QStringLiteral("noSuchImage"), Qt::red).isNull());
}

// The 2 x 2 image is stretched to 10 x 10, so each of its pixels covers 5 x 5. Blue fills 0 to 4
// in both directions and includes (2, 2), while at (7, 7) the transparent part lets the white
// through.
TEST_F(ThemedImageTest, drawImagesStretchesTheSecondImage) {
    const QImage big = solid(Qt::white, 10);
    QImage small(2, 2, QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    small.setPixelColor(0, 0, Qt::blue);
    const QImage drawn = ThemedImage::drawImages(big, small);
    EXPECT_EQ(drawn.size(), big.size());
    EXPECT_EQ(drawn.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(7, 7), QColor(Qt::white));
}

TEST_F(ThemedImageTest, replaceColorClearsPixelsWithinTheTolerance) {
    QImage image(3, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(100, 100, 100));
    image.setPixel(1, 0, qRgb(110, 100, 100));
    image.setPixel(2, 0, qRgb(111, 100, 100));
    const QColor grey(100, 100, 100);
    QImage exact = ThemedImage::replaceColor(grey, image, 0);
    EXPECT_EQ(exact.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(exact.pixelColor(1, 0).alpha(), 255);
    // Half the tolerance is the largest difference that is cleared: with 20, a red value of 110
    // against 100 goes, and 111 stays.
    QImage loose = ThemedImage::replaceColor(grey, image, 20);
    EXPECT_EQ(loose.pixelColor(1, 0).alpha(), 0);
    EXPECT_EQ(loose.pixelColor(2, 0).alpha(), 255);
}

TEST_F(ThemedImageTest, maskColorPaintsTheColourWhereTheSearchedColoursWere) {
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgb(250, 250, 250));
    image.setPixel(1, 0, qRgb(0, 0, 0));
    // The six numbers are the lowest and highest value for each channel. 250 lies within 240 to
    // 255 and is painted green, 0 lies outside and stays black.
    const QImage masked = ThemedImage::maskColor(image, {240, 255, 240, 255, 240, 255}, Qt::green);
    EXPECT_EQ(masked.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(masked.pixelColor(1, 0), QColor(Qt::black));
}

TEST_F(ThemedImageTest, solidResizedAndStretchableImages) {
    const QImage filled = ThemedImage::imageWithColor(Qt::red, QSizeF(5, 3));
    // Sizes are given in points, so they are compared independently of the scale of the image.
    EXPECT_EQ(filled.deviceIndependentSize(), QSizeF(5, 3));
    EXPECT_EQ(filled.pixelColor(4, 2), QColor(Qt::red));
    EXPECT_TRUE(ThemedImage::imageWithColor(Qt::red, QSizeF(0, 3)).isNull());
    const QImage resized = ThemedImage::resizeImageNamed(QStringLiteral("home"), QSizeF(20, 10));
    EXPECT_EQ(resized.deviceIndependentSize(), QSizeF(20, 10));
    EXPECT_TRUE(ThemedImage::resizeImageNamed(QStringLiteral("noSuchImage"), QSizeF(20, 10)).isNull());

    QImage framed(30, 30, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::red);
    // The painter is a temporary and ends with this statement, so the drawing is finished before
    // the image is used. Blue fills pixels 10 to 19 in both directions.
    QPainter(&framed).fillRect(10, 10, 10, 10, Qt::blue);
    const StretchableImage stretchable =
        ThemedImage::resizableImageWithCapInsets2(framed, QMargins(10, 10, 10, 10));
    // The caps keep their 10 pixels and the middle grows from 10 to 80, so blue reaches from x =
    // 10 to 89. The samples at 5, 50 and 95 hit the left cap, the middle and the right cap.
    const QImage wide = stretchable.rendered(QSize(100, 30));
    EXPECT_EQ(wide.pixelColor(5, 15), QColor(Qt::red));
    EXPECT_EQ(wide.pixelColor(50, 15), QColor(Qt::blue));
    EXPECT_EQ(wide.pixelColor(95, 15), QColor(Qt::red));
}

} // namespace
