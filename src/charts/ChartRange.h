#pragma once

// A stretch of one plot axis: where it starts and how long it is (a reversed range has a negative length).
struct ChartRange {
    double location = 0;
    double length = 0;

    double end() const { return location + length; }
    double midPoint() const { return location + length / 2; }
    // The same midpoint with the length times the factor.
    ChartRange expanded(double factor) const {
        const double grown = length * factor;
        return {midPoint() - grown / 2, grown};
    }
    bool operator==(const ChartRange&) const = default;
};
