/*
 * Writes a loaded theme into live widgets, mostly by copying a widget's palette, changing a few
 * roles and setting it back. applyStyle covers a screen's navigation bar, search bars, toolbar and
 * back button by calling the narrower methods, which can also be used alone and ignore null.
 * reloadStyle joins the two halves of the class: it recomputes the current theme, then runs
 * applyStyle over the visible navigation stack and lets each screen rebuild its own content.
 * Colours are copied into the widgets, so a new load reaches them only through another styling
 * pass.
 */
#include "shell/theme/Theme.h"

#include "core/app/VantelAppDelegate.h"
#include "platform/NavigationController.h"
#include "platform/StatusBarState.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"
#include "shell/theme/ColorUtilities.h"
#include "shell/theme/Colors.h"
#include "shell/theme/ThemedImage.h"
#include "shell/toolbar/ToolBar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMetaMethod>
#include <QPainter>
#include <QToolButton>

namespace {
// The window brush alone is not enough: Qt fills a child widget's background with it only when
// autoFillBackground is on.
void setBackground(QWidget* widget, const QBrush& brush) {
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, brush);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// The first colour serves labels, the second button titles and entry text. Other roles stay, so it
// can follow setBackground without undoing it.
void setTextColors(QWidget* widget, const QColor& text, const QColor& buttonText) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, buttonText);
    palette.setColor(QPalette::Text, buttonText);
    widget->setPalette(palette);
}

// The bar in a soft vertical gradient of its colour: the "gradient" setting's look.
QBrush gradientBrush(const QColor& color, int height) {
    // Runs from top to bottom over the given height, at least 1 so that start and end never
    // coincide. The height is that of the moment of styling; if the bar grows later, the extra
    // part continues in the bottom colour.
    QLinearGradient gradient(0, 0, 0, qMax(1, height));
    const QColor lighter = Colors::lighterColor(color);
    // A colour of brightness 0.6 starts at 0.78 at the top; one that cannot be lightened gives a
    // flat bar.
    gradient.setColorAt(0, lighter.isValid() ? lighter : color);
    gradient.setColorAt(1, color);
    return QBrush(gradient);
}

// The signature must be in Qt's normalised form, such as "setBackGround()". Only signals, slots
// and invokable methods are found; an ordinary member function is not.
bool hasMethod(const QObject* object, const char* signature) {
    return object->metaObject()->indexOfMethod(signature) >= 0;
}

// A missing property yields an invalid variant and so a null pointer, which callers may pass
// straight to qobject_cast.
QObject* objectProperty(const QObject* object, const char* name) {
    const QVariant value = object->property(name);
    return value.canConvert<QObject*>() ? value.value<QObject*>() : nullptr;
}
} // namespace

void Theme::applyStyle(ViewController* controller) {
    applyiOS7Style(controller);
}

void Theme::applyiOS7Style(ViewController* controller) {
    if (!controller || !controller->navigationController())
        return;
    NavigationController* navigation = controller->navigationController();
    // The bar comes before its back button, which gets its own font and text colours at the end.
    applyStyleToNavigatioBar(navigation->navigationBar());
    // The grid's search bar: whatever search bars the screen shows.
    if (controller->isViewLoaded()) {
        // Searches the whole widget tree below the view, so nested search bars are styled too.
        for (SearchBar* searchBar : controller->view()->findChildren<SearchBar*>())
            applyStyleForSearchBar(searchBar);
        QPalette palette = controller->view()->palette();
        // Highlight is the selection colour; children without their own setting for it inherit it
        // from the view.
        palette.setColor(QPalette::Highlight, toolbarColor_);
        controller->view()->setPalette(palette);
    }
    applyiOS7StyleForToolbar(navigation->toolbar());
    QToolButton* back = navigation->navigationBar()->backButton();
    back->setFont(buttonTitleFont_);
    setTextColors(back, buttonTitleColor_, buttonTitleColor_);
}

void Theme::applyStyleForToolbar(QWidget* toolbar) {
    if (!toolbar)
        return;
    // The gradient is made for the toolbar's present height, so style it after it has its size.
    if (settings_.gradient)
        setBackground(toolbar, gradientBrush(toolbarColor_, toolbar->height()));
    else
        setBackground(toolbar, QBrush(toolbarColor_));
}

void Theme::applyiOS7StyleForToolbar(QWidget* toolbar) {
    if (!toolbar)
        return;
    applyStyleForToolbar(toolbar);
    setTextColors(toolbar, buttonTitleColor_, buttonTitleColor_);
}

void Theme::applyStyleToNavigatioBar(NavigationBar* bar) {
    if (!bar)
        return;
    // Set even with the gradient on, which is then added through the palette.
    bar->setBarColor(toolbarColor_);
    if (settings_.gradient)
        setBackground(bar, gradientBrush(toolbarColor_, bar->height()));
    const TextAttributes title = navbarTitleTextAttributes();
    setTextColors(bar, title.color, buttonTitleColor_);
    // Only direct children are treated as titles; labels deeper inside the bar are not given the
    // title font here.
    for (QLabel* label : bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        label->setFont(title.font);
        setTextColors(label, title.color, title.color);
    }
}

void Theme::applyStyleToStatusBar() {
    StatusBarState& statusBar = StatusBarState::shared();
    // The setting says whether to show the status bar, the call whether to hide it, hence the
    // negation.
    statusBar.setHidden(!settings_.statusbar);
    statusBar.setStyle(statusBarStyle() == StatusBarStyle::Default ? StatusBarState::Style::Default
                                                                   : StatusBarState::Style::LightContent);
}

void Theme::applyStyleForSwitch(QAbstractButton* control) {
    if (!control)
        return;
    QPalette palette = control->palette();
    // The on-tint travels in the Highlight role, so whatever paints the switch must read it from
    // there.
    palette.setColor(QPalette::Highlight, switchOnTintColor());
    control->setPalette(palette);
}

void Theme::applyStyleImage(ViewController* controller) {
    if (!controller || !controller->navigationController())
        return;
    NavigationController* navigation = controller->navigationController();
    QList<QWidget*> bars{navigation->navigationBar(), navigation->toolbar()};
    if (controller->isViewLoaded()) {
        for (SearchBar* searchBar : controller->view()->findChildren<SearchBar*>())
            bars.append(searchBar);
    }
    // Loaded once and shared by all bars in the loop.
    const QImage image = ThemedImage::barthemedimageNamed(QStringLiteral("bg_navbar"));
    for (QWidget* bar : bars) {
        // A missing image also leads to the gradient, even with that setting off. Otherwise the
        // image is rendered at the bar's current size, at least 21 x 21: the insets take 10 + 10,
        // leaving 1 point to stretch. A bar of 320 x 0 thus gets a 320 x 21 image. Bars resized
        // later need styling again.
        if (settings_.gradient || image.isNull())
            setBackground(bar, gradientBrush(toolbarColor_, bar->height()));
        else
            setBackground(bar,
                          QBrush(ThemedImage::resizableImageWithCapInsets2(image, QMargins(10, 10, 10, 10))
                                     .rendered(bar->size().expandedTo(QSize(21, 21)))));
    }
    // Only the navigation bar's text is coloured here; toolbar and search bars keep theirs.
    setTextColors(navigation->navigationBar(), toolbarButtonColor_, toolbarButtonColor_);
}

void Theme::applyStyleForSearchBar(SearchBar* searchBar) {
    if (!searchBar)
        return;
    // Uses the flat bar colour whatever the gradient setting says.
    setBackground(searchBar, QBrush(toolbarColor_));
    setTextColors(searchBar, buttonTitleColor_, buttonTitleColor_);
    // The field needs its own colours: the bar's Text role now holds the title colour, and an
    // inherited white would vanish on the white field.
    QPalette field = searchBar->field()->palette();
    field.setColor(QPalette::Base, Colors::white());
    field.setColor(QPalette::Text, QColor(Qt::black));
    searchBar->field()->setPalette(field);
    // The buttons stand on the bar in its colour, their titles in the bar's tint unless that would not
    // read on the bar (white on a mid-tone bar, an accent colour on the white bar).
    const QColor title = ColorUtilities::readableTextColor(toolbarColor_, buttonTitleColor_);
    for (QToolButton* button : {searchBar->cancelButton(), searchBar->bookmarkButton()}) {
        button->setFont(buttonTitleFont_);
        QPalette palette = button->palette();
        palette.setColor(QPalette::Button, toolbarColor_);
        palette.setColor(QPalette::Window, toolbarColor_);
        button->setPalette(palette);
        button->setAutoFillBackground(true);
        // Starts from the palette just set, so the button keeps its background colours.
        setTextColors(button, title, title);
    }
}

void Theme::applyStyleForPickerWheel(PickerWheel* wheel) {
    if (!wheel)
        return;
    // The insets run left, top, right, bottom: the background keeps 5 points at top and bottom,
    // the glass below keeps 1 at each side.
    const StretchableImage background = ThemedImage::resizableImageWithCapInsets2(
        ThemedImage::maskImage(QStringLiteral("wheelBackground"), toolbarColor_), QMargins(0, 5, 0, 5));
    const StretchableImage glass = ThemedImage::resizableImageWithCapInsets2(
        ThemedImage::maskImage(QStringLiteral("stretchableGlass"), toolbarColor_), QMargins(1, 0, 1, 0));
    const QImage shadow = ThemedImage::maskImage(QStringLiteral("shadowOverlay"), buttonTitleColor_);
    PickerWheel::Look look;
    // The callbacks capture their images by value because they run after this method has returned.
    // A wheel therefore keeps its look until it is styled again.
    look.background = [background](QPainter* painter, const QRect& rect) { background.draw(painter, rect); };
    look.glass = [glass](QPainter* painter, const QRect& rect) { glass.draw(painter, rect); };
    // The shadow has no insets and is stretched whole over the rectangle.
    look.shadow = [shadow](QPainter* painter, const QRect& rect) {
        painter->drawImage(QRectF(rect), shadow);
    };
    look.cornerRadius = 3;
    look.borderColor = buttonTitleColor_;
    look.borderWidth = 0.5;
    wheel->setLook(std::move(look));
}

// Reloads the shared theme object in place, so code already holding it sees the new values.
// Without a visible screen in a navigation controller, it stops after the theme and status bar.
void Theme::reloadStyle() {
    const std::shared_ptr<Theme> theme = current();
    theme->loadStyle();
    theme->applyStyleToStatusBar();
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    auto* visible = delegate ? qobject_cast<ViewController*>(delegate->currentViewController()) : nullptr;
    NavigationController* navigation = visible ? visible->navigationController() : nullptr;
    if (!navigation)
        return;
    navigation->update();
    // Covers the whole stack, not just the top screen, so going back does not reveal old colours.
    // Each screen is styled before its own rebuild operations run.
    for (ViewController* controller : navigation->viewControllers()) {
        theme->applyStyle(controller);
        // Screens rebuild what they drew in the old colours through their own operations.
        if (hasMethod(controller, "setBackGround()"))
            QMetaObject::invokeMethod(controller, "setBackGround");
        // Both operations are optional; checking first avoids Qt's warning about invoking a method
        // that does not exist.
        if (hasMethod(controller, "reloadRowViewController()"))
            QMetaObject::invokeMethod(controller, "reloadRowViewController");
        // Screens offer their bars through the "toolBar" and "toptoolBar" properties; where one is
        // absent or not a ToolBar, the step is skipped.
        if (auto* bottom = qobject_cast<ToolBar*>(objectProperty(controller, "toolBar")))
            bottom->ShowToolBar(controller);
        if (auto* top = qobject_cast<ToolBar*>(objectProperty(controller, "toptoolBar")))
            top->showTopBar(controller);
    }
}
