/*
 * Settles a touch in two stages: it rounds and clamps the x, then looks for an exact match before
 * falling back to the nearest point.
 */
#include "charts/ChartCursor.h"

#include <algorithm>
#include <cmath>

std::optional<ChartCursor::Snap> ChartCursor::snap(const QList<double>& xValues, double plotX) {
    if (xValues.isEmpty() || !std::isfinite(plotX))
        return std::nullopt;
    // std::round takes halves away from zero.
    double x = std::round(plotX);
    // The points may run in either direction, and std::clamp needs its lower bound first.
    const double low = std::min(xValues.first(), xValues.last());
    const double high = std::max(xValues.first(), xValues.last());
    x = std::clamp(x, low, high);
    int index = -1;
    for (int i = 0; i < xValues.size(); ++i) {
        if (xValues.at(i) == x) {
            index = i;
            break;
        }
    }
    // With points at 0, 2 and 5, a touch at 3.4 becomes x 3 and picks index 1. The x stays 3; it
    // does not move to the point.
    if (index < 0) {
        double best = 0;
        for (int i = 0; i < xValues.size(); ++i) {
            const double distance = std::abs(x - xValues.at(i));
            if (index < 0 || distance < best) {
                index = i;
                best = distance;
            }
        }
    }
    return Snap{x, std::min(index, int(xValues.size()) - 1)};
}
