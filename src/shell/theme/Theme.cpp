/*
 * Computes a whole appearance from two colour names and a background name, then serves it to the
 * application. loadStyle derives the values in sequence: bar and accent colour first, then the
 * button, tile and highlight colours that depend on them, then the fonts, and last the shared
 * status bar. Luminance comparisons decide where white, dark or accent colours are used. current()
 * finds the theme in use through the delegate or a single static fallback, and the remaining
 * methods build controls and images from the computed values.
 */
#include "shell/theme/Theme.h"

#include "core/app/VantelAppDelegate.h"
#include "shell/controls/BButton.h"
#include "shell/controls/QrSegmentedButton.h"
#include "shell/theme/ColorUtilities.h"
#include "shell/theme/Colors.h"
#include "shell/theme/ThemeFonts.h"
#include "shell/theme/ThemedImage.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// Threshold of the luminance rules in loadStyle; the bar and switch rules use the single-precision one.
constexpr double lightLimit = 0.8;
// 0.8f widened to double is about 0.800000012, a hair above lightLimit, so a luminance between the
// two counts as light in loadStyle but not for the bar and switch rules.
constexpr double lightLimitSingle = static_cast<double>(0.8f);

double L(const QColor& color) {
    return ColorUtilities::luminance(color);
}

// Subtracts in double and rounds the result to single precision, so the closeness tests in
// loadStyle compare a float distance without sign.
float singleDifference(double a, double b) {
    return std::fabs(static_cast<float>(a - b));
}

// The one slot shared by current() and setCurrent(). It starts empty and is filled on demand.
std::shared_ptr<Theme>& fallbackTheme() {
    static std::shared_ptr<Theme> theme;
    return theme;
}

// Tries the named pattern, then "TinyGrid", then a plain colour, so a missing image still leaves a
// usable background.
QBrush patternBrush(const QString& name) {
    QImage pattern = ThemedImage::imageNamed(name);
    if (pattern.isNull())
        pattern = ThemedImage::imageNamed(QStringLiteral("TinyGrid"));
    if (pattern.isNull())
        return QBrush(Colors::TemplateBackGround());
    return QBrush(pattern);
}

QColor themeColorOr(const QString& name, const QColor& fallback) {
    const QColor color = Colors::themeColor(name);
    return color.isValid() ? color : fallback;
}
} // namespace

// Every call makes a separate theme. Loading it also sets the shared status bar, so creating a
// theme is visible outside the object.
std::shared_ptr<Theme> Theme::getDefaultTheme() {
    auto theme = std::make_shared<Theme>();
    theme->loadStyle();
    return theme;
}

// The delegate holds its style as shared_ptr<void>, and the static cast checks nothing: whatever
// is stored there must have started as a shared_ptr<Theme>, as the factory in registerShellTheme
// supplies.
std::shared_ptr<Theme> Theme::current() {
    if (const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate()) {
        if (std::shared_ptr<void> style = delegate->currentStyle())
            return std::static_pointer_cast<Theme>(style);
    }
    std::shared_ptr<Theme>& fallback = fallbackTheme();
    if (!fallback)
        fallback = getDefaultTheme();
    return fallback;
}

// Passing null empties the slot, and the next current() that needs it builds a new theme from the
// settings.
void Theme::setCurrent(std::shared_ptr<Theme> theme) {
    fallbackTheme() = std::move(theme);
}

void Theme::loadStyle() {
    loadStyle(ThemeSettings::fromPreferences());
}

// Reassigns every property, so values put in through the setters last only until the next load.
// The order matters: later rules read members set by earlier ones.
void Theme::loadStyle(const ThemeSettings& settings) {
    settings_ = settings;
    BackColor_ = patternBrush(settings.background);

    // Names the settings form never offers fall back to the default colour.
    const QColor bar = themeColorOr(settings.bartheme, Colors::ThemeBlue());
    const QColor image = themeColorOr(settings.imagetheme, Colors::ThemeBlue());
    toolbarColor_ = bar;
    SearchBarColor_ = bar;
    dimmedToolbarColor_ = Colors::darkerColor(bar);
    imageColor_ = image;

    // Buttons are white unless the bar is light. On a bar of luminance 0.9, an accent of 0.5 is
    // used as it is, while one of exactly 0.8 is not dark enough and a random dark colour replaces
    // it, so reloading the same settings may change the result.
    if (L(bar) > lightLimit)
        toolbarButtonColor_ = L(image) < lightLimit ? image : ColorUtilities::randomDarkColor(0.5);
    else
        toolbarButtonColor_ = Colors::white();

    // The insets of 10 contain the corner radius of 5, so corners keep their shape; the 31 x 7
    // points between them stretch.
    ButtonBackGround_ = ThemedImage::resizableImageWithCapInsets2(
        getRectangle(toolbarButtonColor_, toolbarColor_, QSizeF(51, 27), 2.5f), QMargins(10, 10, 10, 10));

    MetroRowBackColor_ = Colors::ThemeGrey();
    MetroRowLabelBackColor_ = QColor(Qt::transparent);

    // The darker of bar and accent colour; equal luminance takes the bar colour.
    const QColor base = L(toolbarColor_) > L(imageColor_) ? imageColor_ : toolbarColor_;
    // A base of brightness 0.5 gives a highlight of 0.65 and an animation colour of 0.35.
    RowHighLightColor_ = Colors::lighterColor(base);
    AnimateColor_ = Colors::darkerColor(base);

    // Picks tile text that contrasts with the tile: white on a darker tile, and on a light one a
    // dark colour taken from the base where possible. The base itself is used only when the
    // highlight came out darker than it.
    if (L(MetroRowBackColor_) <= lightLimit)
        MetroRowLabelForeColor_ = Colors::white();
    else if (L(base) >= lightLimit)
        MetroRowLabelForeColor_ = ColorUtilities::randomDarkColor(0.5);
    else if (L(base) <= L(RowHighLightColor_))
        MetroRowLabelForeColor_ = Colors::darkerColor(base);
    else
        MetroRowLabelForeColor_ = base;

    // Counts as too light when the highlight is light and so is the tile or its text, even if they
    // differ by 0.08 or more.
    const bool tooLight = L(RowHighLightColor_) > lightLimit &&
                          (L(MetroRowBackColor_) > lightLimit || L(MetroRowLabelForeColor_) > lightLimit);
    // d1 is the distance from highlight to tile text, d2 from highlight to tile. A highlight of
    // 0.75 on a tile of 0.80 gives d2 = 0.05 and is replaced.
    const float d1 = singleDifference(L(RowHighLightColor_), L(MetroRowLabelForeColor_));
    const float d2 = singleDifference(L(RowHighLightColor_), L(MetroRowBackColor_));
    // A highlight too close to the tiles or their text would hide the selection: use grey instead.
    if (d1 < 0.08 || d2 < 0.08 || tooLight) {
        // The animation colour is derived again because the earlier one came from the base colour;
        // the tile text keeps the colour chosen above.
        RowHighLightColor_ = Colors::darkerColor(ColorUtilities::randomLightColor(0.4));
        AnimateColor_ = Colors::darkerColor(RowHighLightColor_);
    }

    // Must follow the choice of toolbarButtonColor_, which titleColor() returns.
    buttonTitleColor_ = titleColor();
    RowHeaderBackColor_ = toolbarColor_;
    RowLabelHeaderForeColor_ = buttonTitleColor_;

    const QString regular = QStringLiteral("HelveticaNeue");
    const QString medium = QStringLiteral("HelveticaNeue-Medium");
    MetroRowLabelFont_ = ThemeFonts::fontWithName(medium, 17);
    RowLabelHeaderFont_ = ThemeFonts::fontWithName(medium, 14);
    RowLabelHeaderBackColor_ = QColor(Qt::transparent);
    RowLabelHeaderFont1_ = ThemeFonts::fontWithName(regular, 14);
    RowBackColor_ = QColor::fromRgbF(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f);
    RowAlternateBackColor_ = Colors::white();
    RowLabelFont_ = ThemeFonts::fontWithName(regular, 13);
    RowLabelBackColor_ = QColor(Qt::transparent);
    RowLabelForeColor_ = QColor(Qt::black);
    RowBorderWidth_ = 0.25f;
    RowBorderColor_ = Colors::darkBrown();
    DetailRowLabelFont_ = ThemeFonts::fontWithName(medium, 15);
    DetailRowLabelForeColor_ = Colors::black();
    DetailRowLabelBackColor_ = Colors::white();
    SectionHeaderFont_ = ThemeFonts::fontWithName(medium, 15);
    SectionHeaderBackColor_ = BackColor_;
    SectionHeaderForeColor_ = Colors::black();
    buttonTitleFont_ = ThemeFonts::fontWithName(regular, 13);
    subbuttonTitleFont_ = ThemeFonts::fontWithName(regular, 11);
    inputFont_ = ThemeFonts::fontWithName(regular, 13);
    labelFont_ = ThemeFonts::fontWithName(regular, 14);
    popupMenuFont_ = ThemeFonts::fontWithName(medium, 13);
    smallFont_ = ThemeFonts::fontWithName(regular, 10);

    const QColor k = Colors::black();
    // Black is kept for the second text line only at a distance of 0.25 or more from both
    // highlight and tile; at 0.2 from either, it takes the tile label's colour.
    if (singleDifference(L(k), L(RowHighLightColor_)) < 0.25f ||
        singleDifference(L(k), L(MetroRowBackColor_)) < 0.25f)
        MetroRowSubLabelColor_ = MetroRowLabelForeColor_;
    else
        MetroRowSubLabelColor_ = k;

    // Comes last because it reads settings_ and the new toolbar colour.
    applyStyleToStatusBar();
}

// A switch tinted with a light bar colour would hardly show, so the accent colour stands in for
// it.
QColor Theme::switchOnTintColor() const {
    return L(toolbarColor_) > lightLimitSingle ? imageColor_ : toolbarColor_;
}

Theme::StatusBarStyle Theme::statusBarStyle() const {
    return L(toolbarColor_) > lightLimitSingle ? StatusBarStyle::Default : StatusBarStyle::LightContent;
}

// No parent is passed, so the caller has to place the button or delete it. With a target, Qt drops
// the connection when the target is destroyed; without one, the button is its own context. An
// empty action connects nothing.
BButton* Theme::createBarButtonItemWithTitle(const QString& title, QObject* target,
                                             std::function<void()> action) const {
    auto* button = new BButton(title);
    if (action)
        QObject::connect(button, &BButton::clicked, target ? target : button, [action] { action(); });
    return button;
}

// Follows the same ownership and target rules as createBarButtonItemWithTitle; the action receives
// the index that valueChanged reports.
QrSegmentedButton* Theme::createSegmentedControlWithItems(const QStringList& items, QObject* target,
                                                          std::function<void(int)> action) const {
    auto* control = new QrSegmentedButton(items);
    if (action)
        QObject::connect(control, &QrSegmentedButton::valueChanged, target ? target : control,
                         [action](int index) { action(index); });
    return control;
}

Theme::TextAttributes Theme::buttonTextAttributes() const {
    return {buttonTitleColor_, buttonTitleFont_, QColor(Qt::transparent)};
}

// Takes its colour from toolbarButtonColor_ through labelColor(), so setButtonTitleColor alone
// leaves bar titles unchanged. The shadow colour is invalid here, not transparent as for buttons.
Theme::TextAttributes Theme::navbarTitleTextAttributes() const {
    return {labelColor(), MetroRowLabelFont_, QColor()};
}

QImage Theme::getBackButton() const {
    return ThemedImage::maskImage(QStringLiteral("bg_navbar_button"), buttonTitleColor_);
}

QImage Theme::colorImage(const QColor& color, const QSizeF& size) const {
    return ThemedImage::imageWithColor(color, size);
}

QImage Theme::getRectangle(const QColor& borderColor, const QColor& fillColor, const QSizeF& size,
                           float borderWidth) const {
    const qreal scale = ThemedImage::screenScale();
    // The size is in points: 51 x 27 at scale 2 makes 102 x 54 pixels. An empty result returns a
    // null image before any painter is opened.
    const QSize pixels = (size * scale).toSize();
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), 5, 5);
    // The path is the clip too, so only the inner half of the border shows.
    painter.setClipPath(path);
    painter.fillPath(path, fillColor);
    // Stroked after the fill, which would otherwise cover the border. Of a width of 2.5, the clip
    // leaves 1.25 visible.
    painter.strokePath(path, QPen(borderColor, borderWidth));
    painter.end();
    return image;
}

// Draws with whatever pen the painter already has; a null painter is ignored.
void Theme::drawLine(QPainter* context, const QPointF& from, const QPointF& to) const {
    if (context)
        context->drawLine(from, to);
}
