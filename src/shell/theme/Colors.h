#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The application's colours by name: named colours, the theme colours the settings choose, chart
// colours and a few of our own. Each operation returns one cached object, made on first use, so grids
// and charts may call them per cell. Main thread only.
class Colors {
public:
#define X(name, r, g, b) static const QColor& name();
#include "shell/theme/NamedColorTable.inc"
#undef X

    // Theme colours; the settings name them without the "Theme" prefix.
    static const QColor& ThemeRubyRed();
    static const QColor& ThemeLightGrey();
    static const QColor& ThemeDarkGrey();
    static const QColor& ThemeBlue();
    static const QColor& ThemeRed();
    static const QColor& ThemeGreen();
    static const QColor& ThemeNeonPurple();
    static const QColor& ThemeMossGreen();
    static const QColor& ThemePurple();
    static const QColor& ThemeMagenta();
    static const QColor& ThemeTeal();
    static const QColor& ThemeLime();
    static const QColor& ThemeBrown();
    static const QColor& ThemePink();
    static const QColor& ThemeOrange();
    static const QColor& ThemeWhite();
    static const QColor& ThemeGrey();

    // Chart colours and our own.
    static const QColor& Excel1();
    static const QColor& Excel2();
    static const QColor& Excel3();
    static const QColor& Excel4();
    static const QColor& Excel5();
    static const QColor& Excel6();
    static const QColor& Excel7();
    static const QColor& Excel8();
    static const QColor& BrandiesBlue();
    static const QColor& Grey234();
    static const QColor& cyan1();
    static const QColor& TemplateBackGround();
    static const QColor& slateCharcoal();

    // The theme colour named by a setting ("Blue", "White", ...), the same object as its operation's;
    // an invalid colour for an unknown name.
    static const QColor& themeColor(const QString& name);
    // The component text of that theme colour, "{0.0000, 0.5647, 0.8745, 1.0000}" for "Blue".
    static QString themeRGBString(const QString& name);
    // The seventeen theme colour names in table order.
    static QStringList themeColorNames();
    // A named colour by its operation name; invalid when there is none.
    static QColor namedColor(const QString& name);
    static QStringList namedColorNames();

    // Chart colour n: Excel1 ... Excel7 in turn (n modulo 7; Excel8 is never returned).
    static QColor GetRandomColor(quint64 n);

    // Same hue, saturation and alpha with brightness x 1.3 (capped at 1) or x 0.7; invalid when the
    // colour has no hue-saturation-brightness form.
    static QColor lighterColor(const QColor& color);
    static QColor darkerColor(const QColor& color);
};
