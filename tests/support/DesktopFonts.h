// The fonts the X11 desktop gives, for tests that run on the offscreen platform, whose own differ.
#pragma once

#include <QFont>
#include <QString>

namespace desktop_fonts {

// The fixed-pitch font as the X11 desktop's QFontDatabase::FixedFont: "monospace" at 9 points with the
// typewriter style hint, which the offscreen platform's leaves out, named by the family the desktop finds
// for it (12 pixels), so that it stays that font whatever other fixed-pitch fonts are installed. It lacks
// some characters (a zero-width space, a joiner), which another font draws.
inline QFont desktopFixedFont() {
    QFont font(QStringLiteral("DejaVu Sans Mono"), 9);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

} // namespace desktop_fonts
