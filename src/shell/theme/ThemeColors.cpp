/*
 * Forwards each colour and font request to the theme that Theme::current() returns at that moment.
 * Nothing is cached and results are returned by value, so callers keep an old value until they ask
 * again after a reload.
 */
#include "shell/theme/ThemeColors.h"

#include "shell/theme/Theme.h"

namespace {
const Theme& theme() {
    static const Theme fallback;
    const std::shared_ptr<Theme> current = Theme::current();
    return current ? *current : fallback;
}
} // namespace

QBrush ThemeColors::BackColor() {
    return theme().BackColor();
}
QColor ThemeColors::RowBackColor() {
    return theme().RowBackColor();
}
QColor ThemeColors::RowAlternateBackColor() {
    return theme().RowAlternateBackColor();
}
QColor ThemeColors::MetroRowBackColor() {
    return theme().MetroRowBackColor();
}
QColor ThemeColors::RowHighLightColor() {
    return theme().RowHighLightColor();
}
QColor ThemeColors::AnimateColor() {
    return theme().AnimateColor();
}
QColor ThemeColors::toolbarColor() {
    return theme().toolbarColor();
}
QColor ThemeColors::imageColor() {
    return theme().imageColor();
}
QColor ThemeColors::buttonTitleColor() {
    return theme().buttonTitleColor();
}
QColor ThemeColors::RowLabelForeColor() {
    return theme().RowLabelForeColor();
}
QColor ThemeColors::RowLabelBackColor() {
    return theme().RowLabelBackColor();
}
QFont ThemeColors::RowLabelFont() {
    return theme().RowLabelFont();
}
QFont ThemeColors::RowLabelHeaderFont() {
    return theme().RowLabelHeaderFont();
}
QFont ThemeColors::buttonTitleFont() {
    return theme().buttonTitleFont();
}
QFont ThemeColors::subbuttonTitleFont() {
    return theme().subbuttonTitleFont();
}

// The weights add up to 1, so black gives 0 and white 1; the "Blue" theme colour (0, 0.5647,
// 0.8745) gives 0.404 + 0.063 = 0.467. Components are used as stored, without linearising them.
double ThemeColors::luminance(const QColor& color) {
    return 0.2126 * color.redF() + 0.7152 * color.greenF() + 0.0722 * color.blueF();
}
