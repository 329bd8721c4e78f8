#pragma once

// Fonts as the desktop hands them to the program, for tests that must hold there too.
#include <QFont>
#include <QString>

namespace desktop_fonts {

// The fixed font as the X11 desktop gives it (QFontDatabase::FixedFont there): "monospace" at 9 points
// with the typewriter hint, which is DejaVu Sans Mono, 12 pixels. Named outright, so that the tests get
// it whichever font the machine takes "monospace" for.
inline QFont fixedFontOfTheDesktop() {
    QFont font(QStringLiteral("DejaVu Sans Mono"), 9);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

// The font the application's query studio and source pages set on their editors: DejaVu Sans, 13 pixels.
inline QFont fontOfTheAppsEditors() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    return font;
}

} // namespace desktop_fonts
