#include "shell/theme/ThemeColors.h"

namespace {
QFont sized(int points, bool bold = false) {
    QFont font;
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}
} // namespace

QColor ThemeColors::BackColor() {
    return QColor(0xf2, 0xf2, 0xf2);
}
QColor ThemeColors::RowBackColor() {
    return QColor(0xff, 0xff, 0xff);
}
QColor ThemeColors::RowAlternateBackColor() {
    return QColor(0xee, 0xf1, 0xf5);
}
QColor ThemeColors::MetroRowBackColor() {
    return QColor(0xe4, 0xe8, 0xee);
}
QColor ThemeColors::RowHighLightColor() {
    return QColor(0xb9, 0xd4, 0xf0);
}
QColor ThemeColors::AnimateColor() {
    return QColor(0x7f, 0xa9, 0xd6);
}
QColor ThemeColors::toolbarColor() {
    return QColor(0x3c, 0x4a, 0x5c);
}
QColor ThemeColors::imageColor() {
    return QColor(0x3c, 0x4a, 0x5c);
}
QColor ThemeColors::buttonTitleColor() {
    return QColor(0xff, 0xff, 0xff);
}
QColor ThemeColors::RowLabelForeColor() {
    return QColor(0x20, 0x20, 0x20);
}
QColor ThemeColors::RowLabelBackColor() {
    return QColor(Qt::transparent);
}
QColor ThemeColors::RowLabelHeaderForeColor() {
    return QColor(0xff, 0xff, 0xff);
}
QColor ThemeColors::RowLabelHeaderBackColor() {
    return QColor(0x3c, 0x4a, 0x5c);
}
QColor ThemeColors::RowBorderColor() {
    return QColor(0x9a, 0xa4, 0xb0);
}
QColor ThemeColors::MetroRowLabelForeColor() {
    return QColor(0x20, 0x20, 0x20);
}
QFont ThemeColors::RowLabelFont() {
    return sized(11);
}
QFont ThemeColors::RowLabelHeaderFont() {
    return sized(11, true);
}
QFont ThemeColors::MetroRowLabelFont() {
    return sized(13);
}
QFont ThemeColors::buttonTitleFont() {
    return sized(12);
}
QFont ThemeColors::subbuttonTitleFont() {
    return sized(10);
}

double ThemeColors::luminance(const QColor& color) {
    return 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
}
