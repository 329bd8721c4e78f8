#pragma once

#include <QFont>
#include <QString>

// The one place that maps the type faces the theme names onto fonts Debian ships. The theme's faces
// ("HelveticaNeue", "HelveticaNeue-Medium") are not available here; both become DejaVu Sans (package
// fonts-dejavu-core), the medium face with medium weight. Sizes are in points of the screen, which
// are pixels at scale 1, so fonts are sized in pixels.
class ThemeFonts {
public:
    static QString family() { return QStringLiteral("DejaVu Sans"); }
    static QFont fontWithName(const QString& name, double size);
};
