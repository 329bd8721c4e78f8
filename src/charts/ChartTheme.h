#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QString>

class QChart;

// One named look of a chart (Slate, Dark Gradients, Plain Black, Plain White, Stocks): a table of
// backgrounds, text and line colours and the colours slices take by default.
class ChartTheme {
public:
    static const QString Slate;
    static const QString DarkGradients;
    static const QString PlainBlack;
    static const QString PlainWhite;
    static const QString Stocks;

    QString name;
    QBrush background;
    QBrush plotAreaBackground;
    QColor titleColor;
    QColor labelColor;
    QColor lineColor;
    QList<QColor> slicePalette;

    // The theme of that name; null for a name that is none of the five.
    static const ChartTheme* named(const QString& name);
    // Stands for "apply nothing" where a theme may be handed in.
    static const ChartTheme* nullMarker();

    // Puts the backgrounds and the title and legend colours on the chart.
    void apply(QChart* chart) const;
    // The default colour of the slice or series at that index.
    QColor sliceColor(qsizetype index) const;
};
