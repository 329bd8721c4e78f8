/*
 * Builds each font in the one family, taking only the weight from the name's ending; sizes round
 * to at least one pixel.
 */
#include "shell/theme/ThemeFonts.h"

#include <QtMath>

QFont ThemeFonts::fontWithName(const QString& name, double size) {
    QFont font(family());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(qMax(1, qRound(size)));
    if (name.endsWith(QLatin1String("-Medium")))
        font.setWeight(QFont::Medium);
    else if (name.endsWith(QLatin1String("-Bold")))
        font.setWeight(QFont::Bold);
    return font;
}
