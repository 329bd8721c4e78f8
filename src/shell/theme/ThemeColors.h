#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>

// The colours and fonts the grid screens read, taken from the application's Theme at each call, so a
// reloaded theme reaches the next drawing.
class ThemeColors {
public:
    static QBrush BackColor();
    static QColor RowBackColor();
    static QColor RowAlternateBackColor();
    static QColor MetroRowBackColor();
    static QColor RowHighLightColor();
    static QColor AnimateColor();
    static QColor toolbarColor();
    static QColor imageColor();
    static QColor buttonTitleColor();
    static QColor RowLabelForeColor();
    static QColor RowLabelBackColor();
    static QFont RowLabelFont();
    static QFont RowLabelHeaderFont();
    static QFont buttonTitleFont();
    static QFont subbuttonTitleFont();
    // Luminance 0.2126 R + 0.7152 G + 0.0722 B over components from 0 to 1.
    static double luminance(const QColor& color);
};
