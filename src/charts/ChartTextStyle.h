#pragma once

#include <QColor>
#include <QFont>

// The font and colour of a chart text (titles, tick labels, data labels).
struct ChartTextStyle {
    QFont font;
    QColor color;
};
