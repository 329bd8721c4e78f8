#pragma once

#include <QColor>
#include <QFont>

// The colours and fonts the grids read. Fixed neutral values until the theme is in; every reader goes
// through here so the theme can take over in one place.
class ThemeColors {
public:
    static QColor BackColor();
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
    static QColor RowLabelHeaderForeColor();
    static QColor RowLabelHeaderBackColor();
    static QColor RowBorderColor();
    static QColor MetroRowLabelForeColor();
    static QFont RowLabelFont();
    static QFont RowLabelHeaderFont();
    static QFont MetroRowLabelFont();
    static QFont buttonTitleFont();
    static QFont subbuttonTitleFont();
    // Luminance 0.2126 R + 0.7152 G + 0.0722 B over components from 0 to 1.
    static double luminance(const QColor& color);
};
