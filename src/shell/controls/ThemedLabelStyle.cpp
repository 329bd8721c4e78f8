/*
 * Styles a label through its palette; an invalid background leaves the present one and its filling
 * alone.
 */
#include "shell/controls/ThemedLabelStyle.h"

#include <QLabel>

void styleLabel(QLabel* label, const QColor& background, const QColor& text, const QFont& font) {
    QPalette palette = label->palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        // A fully transparent background turns filling off.
        label->setAutoFillBackground(background.alpha() > 0);
    }
    palette.setColor(QPalette::WindowText, text);
    label->setPalette(palette);
    label->setFont(font);
}
