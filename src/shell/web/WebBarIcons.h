#pragma once

#include <QColor>
#include <QIcon>

// The glyphs of the web browser's bar items, drawn in the given colour so that they follow the theme:
// left and right arrows, reload, stop and the action (share) box.
class WebBarIcons {
public:
    WebBarIcons() = delete;

    static QIcon back(const QColor& color);
    static QIcon forward(const QColor& color);
    static QIcon refresh(const QColor& color);
    static QIcon stop(const QColor& color);
    static QIcon action(const QColor& color);
};
