/*
 * Computes axis ranges and tick steps from plain numbers. Most ranges end in mended, which
 * guarantees a finite start and a positive length, so a chart with no spread in its data still
 * gets an axis that can be drawn. The bar chart's interval falls back on its own y range when the
 * data gives no usable step.
 */
#include "charts/ChartRanges.h"

#include <algorithm>
#include <cmath>

namespace {
bool isUsable(double length) {
    return std::isfinite(length) && length > 0;
}
} // namespace

// Replaces an unusable range by one of length 1 around its middle: start 3 with length 0 becomes
// 2.5 to 3.5. If the middle is not finite either, the result is 0 to 1.
ChartRange ChartRanges::mended(ChartRange range) {
    if (isUsable(range.length) && std::isfinite(range.location))
        return range;
    const double middle = range.midPoint();
    if (!std::isfinite(middle))
        return {0, 1};
    return {middle - 0.5, 1};
}

ChartRange ChartRanges::coloredBarYRange(const QList<double>& values) {
    double m = 0;
    for (double value : values)
        if (std::isfinite(value))
            m = std::max(m, value);
    // The 5 units of headroom apply only below 80: a maximum of 50 gives 0 to 55, while 80 gives 0
    // to 80. Negative values do not lower the start.
    return mended({0, m < 80 ? m + 5 : m});
}

ChartRange ChartRanges::barXRange(qsizetype count, double barWidth, double factor) {
    // No bars still gives the room of one.
    const double last = double(std::max<qsizetype>(count, 1) - 1);
    // Runs from the first bar's left edge to the last one's right edge, half a bar width beyond
    // each centre.
    const ChartRange enclosing{-barWidth / 2, last + barWidth};
    return mended(enclosing.expanded(factor));
}

ChartRange ChartRanges::barChartYRange(const QList<double>& values) {
    QList<double> finite;
    for (double value : values)
        if (std::isfinite(value))
            finite.append(value);
    if (finite.isEmpty())
        return {0, 5};
    const auto [low, high] = std::minmax_element(finite.begin(), finite.end());
    const double min = *low;
    const double max = *high;
    const double span = max - min;
    if (finite.size() == 1 || span <= 0) {
        // One bar (or bars of one height) stand from 0 to 1.05 times the value, below 0 for a negative
        // one; a bar of 0 gets the coloured bar chart's empty range.
        const double top = 1.05 * min;
        if (top > 0)
            return {0, top};
        if (top < 0)
            return {top, -top};
        return {0, 5};
    }
    // Pads each side by span / n. Values 1, 4 and 7 give -1 to 9 at first; as none is negative,
    // the start moves to 0 and the length shrinks from 10 to 9, which leaves the top at 9.
    const double n = double(finite.size());
    ChartRange range{min - span / n, span + 2 * span / n};
    if (range.location < 0 && min >= 0) {
        range.length += range.location;
        range.location = 0;
    }
    return mended(range);
}

double ChartRanges::barChartMajorInterval(const QList<double>& values) {
    double interval = 0;
    if (values.size() == 1) {
        interval = values.first();
    } else if (!values.isEmpty()) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        interval = (*high - *low) / double(values.size());
    }
    // Values 1, 4 and 7 give 6 / 3 = 2. Equal values give 0 and take the fallback: two bars of 4
    // have a range of 4.2, which leads to a step of 1.
    if (isUsable(interval))
        return interval;
    return niceTickInterval(barChartYRange(values).length, 5);
}

ChartRange ChartRanges::fitted(const QList<double>& values) {
    double min = 0;
    double max = 0;
    bool any = false;
    for (double value : values) {
        if (!std::isfinite(value))
            continue;
        // The first finite value replaces the initial 0, which would otherwise pull the range
        // towards zero.
        min = any ? std::min(min, value) : value;
        max = any ? std::max(max, value) : value;
        any = true;
    }
    if (!any)
        return {0, 1};
    return mended({min, max - min});
}

// Rounds the raw step up to 1, 2, 5 or 10 times a power of ten. A length of 37 with 5 ticks gives
// 7.4, so the step is 10; a length of 12 gives 2.4, so it is 5. The early return keeps zero and
// negative lengths away from the logarithm.
double ChartRanges::niceTickInterval(double length, int preferredTicks) {
    if (!isUsable(length))
        return 1;
    const double raw = length / double(std::max(preferredTicks, 1));
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double scaled = raw / power;
    const double step = scaled <= 1 ? 1 : scaled <= 2 ? 2 : scaled <= 5 ? 5 : 10;
    return step * power;
}
