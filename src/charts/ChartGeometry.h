#pragma once

#include <QMarginsF>
#include <QSizeF>

// Title sizes, margins and the simple pie's radius as pure functions of the drawing surface's size.
class ChartGeometry {
public:
    ChartGeometry() = delete;

    // The default title: its point size (height / 25) and how far it stands above the plot (height / 18),
    // each to the nearest whole number.
    static double titleFontSize(QSizeF bounds);
    static double titleDisplacement(QSizeF bounds);
    // The default graph margins: width / 20 all round, the top twice the title's displacement when that
    // is positive.
    static QMarginsF defaultPadding(QSizeF bounds);
    // The simple pie: title of height / 20 points, standing height / 18 above the plot.
    static double pieTitleFontSize(QSizeF bounds) { return bounds.height() / 20; }
    static double pieTitleDisplacement(QSizeF bounds) { return bounds.height() / 18; }
    // Its margins: width / 20 at left, right and bottom, twice the title's displacement at the top.
    static QMarginsF piePadding(QSizeF bounds);
    // Its radius: the smaller of 0.35 x (height - 2 x left margin) and 0.35 x (width - 2 x top margin),
    // never below 0.
    static double pieRadius(QSizeF bounds);
};
