// The charts' texts, the cursor's snapping and the size rules as tables of cases on pure functions.
#include "charts/ChartColors.h"
#include "charts/ChartCursor.h"
#include "charts/ChartGeometry.h"
#include "charts/ChartLabels.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// The limit counts the dots: 16 characters at 15 keep 13 and gain two dots, 15 in all. A text
// exactly as long as the limit stays whole.
TEST(ChartTextsTest, trimLabelKeepsNMinusTwoCharactersAndTwoDots) {
    const struct {
        QString text;
        int n;
        QString trimmed;
    } cases[] = {
        {"ABCDEFGHIJKLMNOP", 15, "ABCDEFGHIJKLM.."},
        {"ABCDEFGHIJKLMNO", 15, "ABCDEFGHIJKLMNO"},
        {"Short", 18, "Short"},
        {"", 15, ""},
        {"ABCDEFGHIJKLMNOPQRS", 18, "ABCDEFGHIJKLMNOP.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ChartLabels::trimLabel(c.text, c.n), c.trimmed);
    }
}

// Values may arrive as numbers or as text and are rounded to whole numbers: 33.4 gives 33 and
// "66.6" gives 67. An empty variant or a text that is no number counts as 0.
TEST(ChartTextsTest, dataLabelsOfSlicesAndBars) {
    EXPECT_EQ(ChartLabels::pieSliceLabel(33.4), QStringLiteral("33%"));
    EXPECT_EQ(ChartLabels::pieSliceLabel(QStringLiteral("66.6")), QStringLiteral("67%"));
    EXPECT_EQ(ChartLabels::pieSliceLabel(QVariant()), QStringLiteral("0%"));
    EXPECT_EQ(ChartLabels::coloredBarLabel(QStringLiteral("Failed"), 12.4), QStringLiteral("Failed (12)"));
    EXPECT_EQ(ChartLabels::coloredBarLabel(QStringLiteral("Passed"), QStringLiteral("7.6")),
              QStringLiteral("Passed (8)"));
    EXPECT_EQ(ChartLabels::coloredBarLabel(QStringLiteral("Odd"), QStringLiteral("n/a")),
              QStringLiteral("Odd (0)"));
    // The name is cut to 18 characters, 16 of its own and two dots, when the last argument is
    // false. With true it stays whole.
    EXPECT_EQ(
        ChartLabels::barChartLabel(QStringLiteral("A very long project name"), QStringLiteral("12"), false),
        QStringLiteral("(A very long proj.., 12)"));
    EXPECT_EQ(
        ChartLabels::barChartLabel(QStringLiteral("A very long project name"), QStringLiteral("12"), true),
        QStringLiteral("(A very long project name, 12)"));
    EXPECT_EQ(ChartLabels::pointLabel(QStringLiteral("Mon"), QStringLiteral("4")), QStringLiteral("(Mon,4)"));
}

// Three states: nothing selected (-1) gives the name cut to 18 characters, the selected slice
// gives the full name with its value, and any other slice gives an empty title.
TEST(ChartTextsTest, pieLegendTitlesFollowTheSelection) {
    const struct {
        int selected;
        int index;
        const char* title;
    } cases[] = {
        {-1, 0, "A rather long sl.."},
        {2, 2, "A rather long slice name, 40"},
        {2, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ChartLabels::pieLegendTitle(QStringLiteral("A rather long slice name"),
                                              QStringLiteral("40"), c.selected, c.index),
                  QString::fromUtf8(c.title));
    }
}

// The digits are an upper limit, not a fixed count: 12.0 with three digits is "12", without
// trailing zeros, while 12.6 with none rounds to "13".
TEST(ChartTextsTest, axisNumbersHaveAtMostTheAskedFractionDigits) {
    const struct {
        double value;
        int digits;
        QString text;
    } cases[] = {
        {12.345, 2, "12.35"}, {12.6, 0, "13"}, {12.0, 3, "12"}, {0.1, 1, "0.1"}, {-3.24, 1, "-3.2"},
    };
    // A default-constructed QLocale takes the current default, so this keeps it for restoring at
    // the end. The default holds for the whole process, and the C locale set next fixes the
    // decimal point that the expected texts use.
    const QLocale previous;
    QLocale::setDefault(QLocale::c());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ChartLabels::axisNumber(c.value, c.digits), c.text);
    }
    QLocale::setDefault(previous);
}

// The touch is first rounded to a whole x and kept within the first and last point; then the
// nearest point to that x is taken. So 2.6 becomes 3, which is as far from 2 as from 4, and the
// earlier one, index 1, wins. A touch at 42 is held at 8. The cursor's x may therefore lie between
// points while the index names a real one.
TEST(ChartTextsTest, cursorSnapsToTheNearestPointTheEarlierOnATie) {
    const QList<double> xs{1, 2, 4, 8};
    const struct {
        const char* name;
        double touch;
        double x;
        int index;
    } cases[] = {
        {"left of the first point", -3.2, 1, 0},
        {"right of the last point", 42, 8, 3},
        {"on a point", 4.2, 4, 2},
        {"between, nearer the second", 2.6, 3, 1},
        {"tie between 4 and 8 takes 4", 5.6, 6, 2},
        {"halves go away from zero", 1.5, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ChartCursor::Snap> snap = ChartCursor::snap(xs, c.touch);
        ASSERT_TRUE(snap.has_value());
        EXPECT_EQ(snap->x, c.x);
        EXPECT_EQ(snap->index, c.index);
    }
    // With no points or a touch that is not a number there is nothing to snap to, so callers have
    // to expect an empty result.
    EXPECT_FALSE(ChartCursor::snap({}, 3).has_value());
    EXPECT_FALSE(ChartCursor::snap(xs, std::numeric_limits<double>::quiet_NaN()).has_value());
    // One point takes every touch.
    EXPECT_EQ(ChartCursor::snap({5}, -100), (ChartCursor::Snap{5, 0}));
}

// In the first two rows the top padding is twice the title displacement, 2 x 17 = 34 and 2 x 43 =
// 86. In the last row that would be 0, less than the side margin of 5.
TEST(ChartTextsTest, titleAndPaddingFollowTheSurfaceSize) {
    const struct {
        QSizeF size;
        double titleSize;
        double displacement;
        QMarginsF padding;
    } cases[] = {
        {{400, 300}, 12, 17, {20, 34, 20, 20}},
        {{1024, 768}, 31, 43, {51, 86, 51, 51}},
        // A view too low for a title: the top takes the side margin.
        {{100, 8}, 0, 0, {5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.width());
        EXPECT_EQ(ChartGeometry::titleFontSize(c.size), c.titleSize);
        EXPECT_EQ(ChartGeometry::titleDisplacement(c.size), c.displacement);
        EXPECT_EQ(ChartGeometry::defaultPadding(c.size), c.padding);
    }
}

// One rule limits the pie by the height, the other by the width. At 10 x 10 the second decides
// with 0.35 x 7.78 = 2.72. At 400 x 10 the first gives 0.35 x (10 - 40), below zero, so the radius
// is held at 0.
TEST(ChartTextsTest, simplePieRadiusIsTheSmallerOfTheTwoRulesAndNeverNegative) {
    const struct {
        QSizeF size;
        double radius;
    } cases[] = {
        // 0.35 x (300 - 40) = 91 against 0.35 x (400 - 66.67) = 116.67.
        {{400, 300}, 91},
        // 0.35 x (1000 - 40) = 336 against 0.35 x (400 - 222.2) = 62.2.
        {{400, 1000}, 0.35 * (400 - 4 * 1000 / 18.0)},
        {{10, 10}, 0.35 * (10 - 40 / 18.0)},
        {{400, 10}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size.height());
        EXPECT_NEAR(ChartGeometry::pieRadius(c.size), c.radius, 1e-9);
    }
}

// The hue uses the first number modulo 256, the other two use theirs modulo 128 and add a half. In
// the last row 320 leaves 64, a hue of 0.25; 129 leaves 1, a saturation of 0.5 + 1 / 256; and the
// largest number leaves 127, a brightness of 0.996.
TEST(ChartTextsTest, randomColoursStayAtHalfSaturationAndBrightnessOrAbove) {
    const struct {
        quint32 a, b, c;
        float hue, saturation, brightness;
    } cases[] = {
        {0, 0, 0, 0, 0.5f, 0.5f},
        {255, 127, 127, 255 / 256.0f, 0.99609375f, 0.99609375f},
        {256 + 64, 128 + 1, 0xFFFFFFFFu, 64 / 256.0f, 0.5f + 1 / 256.0f, 0.99609375f},
    };
    for (const auto& c : cases) {
        const QColor colour = ChartColors::colorFrom(c.a, c.b, c.c);
        // QColor stores its parts as scaled integers, so the values read back differ slightly from
        // those put in.
        EXPECT_NEAR(colour.hsvHueF(), c.hue, 1e-3);
        EXPECT_NEAR(colour.hsvSaturationF(), c.saturation, 1e-3);
        EXPECT_NEAR(colour.valueF(), c.brightness, 1e-3);
    }
    // The fixed seed makes the 500 colours the same on every run. The generator is a local, so it
    // has to be taken out of ChartColors again before the test returns.
    QRandomGenerator generator(7);
    ChartColors::setGeneratorForTesting(&generator);
    for (int i = 0; i < 500; ++i) {
        const QColor colour = ChartColors::randomColor();
        // The small allowance is for QColor's rounding, which could put an exact half just below
        // it.
        EXPECT_GE(colour.hsvSaturationF(), 0.5f - 1e-3);
        EXPECT_GE(colour.valueF(), 0.5f - 1e-3);
    }
    ChartColors::setGeneratorForTesting(nullptr);
}

} // namespace
