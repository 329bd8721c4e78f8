// The axis ranges and intervals as tables of values in and range out, the faulty inputs included: no
// points, one bar of 0 or less, equal values.
#include "charts/ChartRanges.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Expected values such as 10 - 20.0 / 3 have no exact binary form, so both parts are compared
// within a small tolerance.
void expectRange(const ChartRange& actual, double location, double length) {
    EXPECT_NEAR(actual.location, location, 1e-9);
    EXPECT_NEAR(actual.length, length, 1e-9);
}

// Finiteness is checked apart from the sign because an infinite length would pass the last check.
void expectUsable(const ChartRange& range) {
    EXPECT_TRUE(std::isfinite(range.location));
    EXPECT_TRUE(std::isfinite(range.length));
    EXPECT_GT(range.length, 0);
}

// The length is the largest value, but at least 0, with 5 added when that is below 80. So 79 gives
// 84, 80 stays 80, and 0 with -4 gives 0 + 5. The NaN is passed over: the 20 beside it gives 25.
TEST(ChartRangesTest, coloredBarYRangeAddsFiveBelowEightyAndStartsAtZero) {
    const struct {
        QList<double> values;
        double length;
    } cases[] = {
        {{10, 79}, 84}, {{80}, 80}, {{3, 120.5}, 120.5}, {{0, -4}, 5},
        {{-10}, 5},     {{}, 5},    {{79.9}, 84.9},      {{std::numeric_limits<double>::quiet_NaN(), 20}, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        expectRange(ChartRanges::coloredBarYRange(c.values), 0, c.length);
    }
}

// Span here means highest minus lowest, divided by the number of bars, and it is added at both
// ends. For 10, 20, 30 that is 20 / 3, so the range starts at 3.33 and is 33.33 long. A single
// value or equal values have no span: the range runs between 0 and the value, widened by 5%, as 7
// gives 7.35 and -4 gives -4.2 to 0.
TEST(ChartRangesTest, barChartYRangeLeavesOneSpanPerBarAroundTheValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        QList<double> values;
        double location;
        double length;
    } cases[] = {
        {"three bars", {10, 20, 30}, 10 - 20.0 / 3, 20 + 40.0 / 3},
        {"negative start kept", {-5, 5}, -10, 20},
        // Start 1 - 9 / 2 = -3.5 below 0 with no negative value: from 0, 3.5 shorter than 9 + 9.
        {"clipped at zero", {1, 10}, 0, 18 - 3.5},
        {"one bar", {7}, 0, 7.35},
        {"one bar of zero", {0}, 0, 5},
        {"one negative bar", {-4}, -4.2, 4.2},
        {"equal values", {7, 7, 7}, 0, 7.35},
        {"equal zeros", {0, 0}, 0, 5},
        {"no points", {}, 0, 5},
        {"only non-numbers", {nan}, 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ChartRange range = ChartRanges::barChartYRange(c.values);
        expectRange(range, c.location, c.length);
        // Holds for every row whatever its numbers, so a new row with a mistaken expectation such
        // as a length of 0 still fails.
        expectUsable(range);
    }
}

// For the fallback rows the range comes from barChartYRange: equal sevens give 7.35, a fifth of
// that is 1.47, and the next step up is 2. For one bar of -4 it is 4.2 / 5 = 0.84, which goes up
// to 1.
TEST(ChartRangesTest, barChartMajorIntervalIsTheValueOrTheSpanPerBarAndNeverZero) {
    const struct {
        const char* name;
        QList<double> values;
        double interval;
    } cases[] = {
        {"one bar", {7}, 7},
        {"span per bar", {10, 20, 30}, 20.0 / 3},
        {"negative", {-5, 5}, 5},
        // The broken ones fall back on a fifth of the range, rounded to 1, 2 or 5.
        {"one bar of zero", {0}, 1},
        {"one negative bar", {-4}, 1},
        {"equal values", {7, 7}, 2},
        {"no points", {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double interval = ChartRanges::barChartMajorInterval(c.values);
        EXPECT_NEAR(interval, c.interval, 1e-9);
        EXPECT_GT(interval, 0);
    }
}

TEST(ChartRangesTest, barXRangeEnclosesTheBarsWidenedAboutItsMiddle) {
    const struct {
        qsizetype count;
        double location;
        double length;
    } cases[] = {
        {3, 1 - 2.75 * 1.05 / 2, 2.75 * 1.05},
        {1, -0.75 * 1.05 / 2, 0.75 * 1.05},
        // No bars keep the room of one rather than a reversed range.
        {0, -0.75 * 1.05 / 2, 0.75 * 1.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        expectRange(ChartRanges::barXRange(c.count, 0.75, 1.05), c.location, c.length);
    }
}

// The range runs from the smallest to the largest value: 3, -1, 8 start at -1 with length 9. When
// all values are equal it gets length 1 around them, so 4 gives 3.5 to 4.5, and without values it
// is 0 to 1.
TEST(ChartRangesTest, fittedRangeSpansTheValuesAndNeverCollapses) {
    const struct {
        const char* name;
        QList<double> values;
        double location;
        double length;
    } cases[] = {
        {"spread", {3, -1, 8}, -1, 9},
        {"one point", {4}, 3.5, 1},
        {"equal points", {2, 2}, 1.5, 1},
        {"no points", {}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectRange(ChartRanges::fitted(c.values), c.location, c.length);
    }
    // Widening by 1.15 keeps the middle.
    expectRange(ChartRanges::fitted({0, 10}).expanded(1.15), 5 - 5.75, 11.5);
}

// The length divided by the ticks is rounded up, never to the nearest step: 84 / 8 = 10.5 gives
// 20, while 80 / 8 = 10 stays 10. Likewise 0.3 / 8 = 0.0375 gives 0.05. A length that is zero,
// negative or infinite gives 1, so an axis is not asked for a step of zero.
TEST(ChartRangesTest, niceTickIntervalsAreOneTwoOrFiveTimesAPowerOfTen) {
    const struct {
        double length;
        int ticks;
        double interval;
    } cases[] = {
        {84, 8, 20},    {80, 8, 10}, {5, 8, 1},  {1000, 8, 200},
        {0.3, 8, 0.05}, {0, 8, 1},   {-3, 8, 1}, {std::numeric_limits<double>::infinity(), 8, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_NEAR(ChartRanges::niceTickInterval(c.length, c.ticks), c.interval, 1e-12);
    }
}

} // namespace
