/*
 * Holds a set of colours, fonts and one button image that loadStyle computes together, each
 * exposed through a generated getter and setter. The styling methods read that state and write it
 * to widgets or to the shared status bar state. A load therefore has to come before any styling,
 * and widgets styled earlier must be styled again after a new load. The static methods choose
 * which theme the application shares and refresh it in place.
 */
#pragma once

#include "shell/theme/StretchableImage.h"
#include "shell/theme/ThemeSettings.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <functional>
#include <memory>

// Declared only, since the class uses them through pointers; code that calls into these types
// includes their headers itself.
class BButton;
class NavigationBar;
class PickerWheel;
class QAbstractButton;
class QPainter;
class QWidget;
class QrSegmentedButton;
class SearchBar;
class ViewController;

// Generates a getter, a setter and a private member: BackColor gives BackColor(), setBackColor()
// and BackColor_. Each use ends in a private section, so an ordinary public declaration placed
// after one needs its own "public:". The getter returns a reference into the theme, which must not
// outlive it and shows new values after a reload. The caller's semicolon closes the member
// declaration.
#define PELLORIN_THEME_PROPERTY(Type, name, setter)                                                          \
public:                                                                                                      \
    const Type& name() const {                                                                               \
        return name##_;                                                                                      \
    }                                                                                                        \
    void setter(const Type& value) {                                                                         \
        name##_ = value;                                                                                     \
    }                                                                                                        \
                                                                                                             \
private:                                                                                                     \
    Type name##_ {}

// The one appearance of the application: colours, fonts and images computed from the settings
// ("bartheme", "imagetheme", "background", "gradient", "disablebuttonborder", "statusbar"), and the
// operations that put them on bars, search bars, switches and pickers. Screens and controls read it
// through Theme::current(). Main thread only.
class Theme {
public:
    // Text colour, font and shadow colour of button and bar titles.
    struct TextAttributes {
        // Both builders fill this struct by position, so the order of the three fields must stay
        // as it is.
        QColor color;
        QFont font;
        // Fully transparent for button titles and invalid for bar titles, so test isValid() before
        // using it.
        QColor shadowColor;
    };
    // Default goes with a light bar, LightContent with the others.
    enum class StatusBarStyle { Default, LightContent };

    // Leaves colours invalid and the border width 0 until loadStyle runs; getDefaultTheme returns
    // a theme already loaded.
    Theme() = default;

    // A theme computed from the current settings.
    static std::shared_ptr<Theme> getDefaultTheme();
    // The application's theme: the delegate's when it holds one, else the one given to setCurrent,
    // else one made from the settings on first use.
    static std::shared_ptr<Theme> current();
    // Has no visible effect while the delegate holds a style of its own, because current() asks
    // the delegate first.
    static void setCurrent(std::shared_ptr<Theme> theme);
    // Recomputes the application's theme and restyles the screens of the visible navigation stack.
    static void reloadStyle();

    // Reads the preferences afresh, so this is the call that picks up a changed setting.
    void loadStyle();
    // Overwrites all properties, including those changed by setters, and updates the shared status
    // bar. It does not restyle existing widgets.
    void loadStyle(const ThemeSettings& settings);
    // The settings of the last loadStyle.
    const ThemeSettings& settings() const { return settings_; }

    // Styling.
    void applyStyle(ViewController* controller);
    // Does nothing for a null controller or one outside a navigation controller.
    void applyiOS7Style(ViewController* controller);
    void applyStyleForToolbar(QWidget* toolbar);
    // Sets the text colours as well, where applyStyleForToolbar sets only the background.
    void applyiOS7StyleForToolbar(QWidget* toolbar);
    void applyStyleToNavigatioBar(NavigationBar* bar);
    // Acts on state shared by the whole application, so the theme that applied its style last
    // decides.
    void applyStyleToStatusBar();
    void applyStyleForSwitch(QAbstractButton* control);
    // An alternative look that paints bars from an image; applyStyle does not call it.
    void applyStyleImage(ViewController* controller);
    void applyStyleForSearchBar(SearchBar* searchBar);
    void applyStyleForPickerWheel(PickerWheel* wheel);

    // Derived values.
    QColor titleColor() const { return toolbarButtonColor_; }
    // Follows toolbarButtonColor, not the buttonTitleColor property.
    QColor labelColor() const { return titleColor(); }
    // Worked out at each call, so a colour set through setToolbarColor counts at once.
    QColor switchOnTintColor() const;
    StatusBarStyle statusBarStyle() const;

    // Builders.
    BButton* createBarButtonItemWithTitle(const QString& title, QObject* target,
                                          std::function<void()> action) const;
    // The caller takes charge of the returned control, which is given no parent.
    QrSegmentedButton* createSegmentedControlWithItems(const QStringList& items, QObject* target,
                                                       std::function<void(int)> action) const;
    TextAttributes buttonTextAttributes() const;
    TextAttributes navbarTitleTextAttributes() const;
    QImage getBackButton() const;
    QImage colorImage(const QColor& color, const QSizeF& size) const;
    // A filled rectangle with corners of radius 5, sized in points. Only half of borderWidth is
    // visible, and an empty size gives a null image.
    QImage getRectangle(const QColor& borderColor, const QColor& fillColor, const QSizeF& size,
                        float borderWidth) const;
    void drawLine(QPainter* context, const QPointF& from, const QPointF& to) const;

    PELLORIN_THEME_PROPERTY(QBrush, BackColor, setBackColor);
    PELLORIN_THEME_PROPERTY(QColor, MetroRowBackColor, setMetroRowBackColor);
    // Derived from the darker of bar and accent colour, or replaced by a random one when it would
    // not stand out from the tiles or their text.
    PELLORIN_THEME_PROPERTY(QColor, RowHighLightColor, setRowHighLightColor);
    PELLORIN_THEME_PROPERTY(QColor, AnimateColor, setAnimateColor);
    PELLORIN_THEME_PROPERTY(QFont, MetroRowLabelFont, setMetroRowLabelFont);
    PELLORIN_THEME_PROPERTY(QColor, MetroRowLabelBackColor, setMetroRowLabelBackColor);
    PELLORIN_THEME_PROPERTY(QColor, MetroRowLabelForeColor, setMetroRowLabelForeColor);
    PELLORIN_THEME_PROPERTY(QFont, RowLabelHeaderFont, setRowLabelHeaderFont);
    PELLORIN_THEME_PROPERTY(QColor, RowLabelHeaderBackColor, setRowLabelHeaderBackColor);
    PELLORIN_THEME_PROPERTY(QColor, RowLabelHeaderForeColor, setRowLabelHeaderForeColor);
    PELLORIN_THEME_PROPERTY(QFont, RowLabelFont, setRowLabelFont);
    PELLORIN_THEME_PROPERTY(QColor, RowLabelBackColor, setRowLabelBackColor);
    PELLORIN_THEME_PROPERTY(QColor, RowLabelForeColor, setRowLabelForeColor);
    PELLORIN_THEME_PROPERTY(QColor, DetailRowLabelBackColor, setDetailRowLabelBackColor);
    PELLORIN_THEME_PROPERTY(QColor, DetailRowLabelForeColor, setDetailRowLabelForeColor);
    PELLORIN_THEME_PROPERTY(QColor, RowBorderColor, setRowBorderColor);
    PELLORIN_THEME_PROPERTY(QFont, DetailRowLabelFont, setDetailRowLabelFont);
    PELLORIN_THEME_PROPERTY(QFont, SectionHeaderFont, setSectionHeaderFont);
    PELLORIN_THEME_PROPERTY(QBrush, SectionHeaderBackColor, setSectionHeaderBackColor);
    PELLORIN_THEME_PROPERTY(QColor, SectionHeaderForeColor, setSectionHeaderForeColor);
    PELLORIN_THEME_PROPERTY(float, RowBorderWidth, setRowBorderWidth);
    PELLORIN_THEME_PROPERTY(QColor, toolbarColor, setToolbarColor);
    PELLORIN_THEME_PROPERTY(QColor, RowHeaderBackColor, setRowHeaderBackColor);
    PELLORIN_THEME_PROPERTY(QColor, RowBackColor, setRowBackColor);
    PELLORIN_THEME_PROPERTY(QColor, RowAlternateBackColor, setRowAlternateBackColor);
    PELLORIN_THEME_PROPERTY(QColor, SearchBarColor, setSearchBarColor);
    PELLORIN_THEME_PROPERTY(StretchableImage, ButtonBackGround, setButtonBackGround);
    // The bar colour at 0.7 of its brightness, computed at load; setToolbarColor does not update
    // it.
    PELLORIN_THEME_PROPERTY(QColor, dimmedToolbarColor, setDimmedToolbarColor);
    PELLORIN_THEME_PROPERTY(QColor, imageColor, setImageColor);
    // Equal to toolbarButtonColor after a load, but set separately. Toolbars, search bars and the
    // back button read this one.
    PELLORIN_THEME_PROPERTY(QColor, buttonTitleColor, setButtonTitleColor);
    PELLORIN_THEME_PROPERTY(QFont, buttonTitleFont, setButtonTitleFont);
    PELLORIN_THEME_PROPERTY(QFont, inputFont, setInputFont);
    PELLORIN_THEME_PROPERTY(QFont, labelFont, setLabelFont);
    PELLORIN_THEME_PROPERTY(QFont, RowLabelHeaderFont1, setRowLabelHeaderFont1);
    PELLORIN_THEME_PROPERTY(QFont, subbuttonTitleFont, setSubbuttonTitleFont);
    PELLORIN_THEME_PROPERTY(QFont, popupMenuFont, setPopupMenuFont);
    PELLORIN_THEME_PROPERTY(QFont, smallFont, setSmallFont);
    // The source of titleColor() and labelColor(), and so of the navigation bar's title. Changing
    // it by setter leaves buttonTitleColor as it was.
    PELLORIN_THEME_PROPERTY(QColor, toolbarButtonColor, setToolbarButtonColor);
    PELLORIN_THEME_PROPERTY(QColor, MetroRowSubLabelColor, setMetroRowSubLabelColor);

private:
    // The styling methods read the gradient and status bar switches from this copy, so a changed
    // preference has no effect until the next load.
    ThemeSettings settings_;
};

#undef PELLORIN_THEME_PROPERTY
