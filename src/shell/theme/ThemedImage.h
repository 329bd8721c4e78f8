#pragma once

#include <QPixmap>
#include <QString>

// Images by name in the current theme's colour. Until the image sets are in, a name gives a plain
// drawn badge (arrows for the disclosure names), so grids show where their images go.
class ThemedImage {
public:
    static QPixmap themedimageNamed(const QString& name);
};
