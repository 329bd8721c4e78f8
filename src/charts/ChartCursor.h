#pragma once

#include <QList>
#include <optional>

// Where the line chart's cursor settles for a touch: a pure function of the points' x values.
class ChartCursor {
public:
    ChartCursor() = delete;

    struct Snap {
        // The touch's x, to the nearest whole number and kept between the first and the last point.
        double x = 0;
        // The point at that x, else the nearest one (the earliest on a tie).
        int index = 0;
        bool operator==(const Snap&) const = default;
    };

    // None when there are no points or the touch is no number.
    static std::optional<Snap> snap(const QList<double>& xValues, double plotX);
};
