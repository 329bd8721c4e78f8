/*
 * Derives title sizes, margins and the pie radius from the surface size alone, so a resize only
 * needs the calls repeated.
 */
#include "charts/ChartGeometry.h"

#include <algorithm>
#include <cmath>

double ChartGeometry::titleFontSize(QSizeF bounds) {
    return std::round(bounds.height() / 25);
}

double ChartGeometry::titleDisplacement(QSizeF bounds) {
    return std::round(bounds.height() / 18);
}

QMarginsF ChartGeometry::defaultPadding(QSizeF bounds) {
    const double p = std::round(bounds.width() / 20);
    const double displacement = titleDisplacement(bounds);
    // The order is left, top, right, bottom. A height below 9 rounds the displacement to 0, and
    // the top then falls back to p.
    return {p, displacement > 0 ? 2 * displacement : p, p, p};
}

QMarginsF ChartGeometry::piePadding(QSizeF bounds) {
    const double side = bounds.width() / 20;
    return {side, 2 * pieTitleDisplacement(bounds), side, side};
}

// A surface 300 wide and 360 high has margins of 15 and 40, so the candidates are 115.5 and 77,
// and the radius is 77.
double ChartGeometry::pieRadius(QSizeF bounds) {
    const QMarginsF padding = piePadding(bounds);
    const double radius =
        std::min(0.35 * (bounds.height() - 2 * padding.left()), 0.35 * (bounds.width() - 2 * padding.top()));
    return std::max(radius, 0.0);
}
