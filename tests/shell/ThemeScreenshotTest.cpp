/*
 * Renders a small themed screen between two toolbars in a shown window, saves the picture and
 * compares some of its pixels with the theme's colours. A test picks a theme and calls shoot(),
 * which builds the navigation, styles the screen, adds the bars and grabs the window. The
 * navigation and bars stay in the fixture afterwards, because the test still has to find the
 * widgets and map their rectangles into the picture. expectThemed() holds the checks that both
 * themes share.
 */
#include "ShellTestSupport.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"
#include "shell/controls/BButton.h"
#include "shell/controls/CheckMarkLabel.h"
#include "shell/controls/DisclosureView.h"
#include "shell/controls/MetroImageView.h"
#include "shell/controls/MetroLabel.h"
#include "shell/controls/MetroSubLabel.h"
#include "shell/controls/QrSegmentedButton.h"
#include "shell/controls/RowHeaderLabel.h"
#include "shell/controls/RowLabel.h"
#include "shell/theme/Colors.h"
#include "shell/theme/ThemedImage.h"
#include "shell/toolbar/ImageButton.h"
#include "shell/toolbar/ToolBar.h"

#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A plain screen with tiles, a small column grid and themed buttons, in a navigation with toolbars.
class ThemedScreen : public ViewController {
public:
    // The theme is kept as a shared pointer because loadView() and tile() read their colours from
    // it after the constructor has returned.
    explicit ThemedScreen(std::shared_ptr<Theme> theme) : theme_(std::move(theme)) {
        setTitle(QStringLiteral("Servers"));
    }

protected:
    void loadView() override {
        auto* view = new QWidget;
        // A plain child widget does not paint the Window role of its palette by itself. Without
        // this flag here and on the band, cells, accessory and tiles, the colours set below would
        // not show.
        view->setAutoFillBackground(true);
        QPalette palette = view->palette();
        // Set as a brush and not as a colour, since the theme's background can carry a texture.
        palette.setBrush(QPalette::Window, theme_->BackColor());
        view->setPalette(palette);
        auto* layout = new QVBoxLayout(view);
        auto* tiles = new QHBoxLayout;
        const char* icons[] = {"mysql", "windows", "bridge"};
        const char* names[] = {"Databases", "Services", "Bridges"};
        // Only the middle tile (i == 1) is checked, so the picture shows the highlighted and the
        // normal tile colour side by side.
        for (int i = 0; i < 3; ++i)
            tiles->addWidget(tile(QString::fromLatin1(icons[i]), QString::fromLatin1(names[i]), i == 1));
        layout->addLayout(tiles);
        auto* grid = new QGridLayout;
        // Without spacing the cells touch, so the row colours form unbroken stripes.
        grid->setSpacing(0);
        // The header row stands on a band in the header colour, as in the column grids.
        auto* band = new QWidget;
        band->setAutoFillBackground(true);
        QPalette bandPalette = band->palette();
        bandPalette.setColor(QPalette::Window, theme_->RowHeaderBackColor());
        band->setPalette(bandPalette);
        // The band spans the three columns of row 0 and shares these cells with the header labels.
        // It is added before them so that it lies below them in the stacking order.
        grid->addWidget(band, 0, 0, 1, 3);
        const QStringList headers{"Name", "State", "Size"};
        for (int column = 0; column < 3; ++column) {
            auto* header = new RowHeaderLabel;
            header->setText(headers[column]);
            header->setMinimumHeight(24);
            grid->addWidget(header, 0, column);
            for (int row = 1; row <= 3; ++row) {
                auto* cell = new RowLabel;
                cell->setText(QStringLiteral("Row %1.%2").arg(row).arg(column));
                cell->setAutoFillBackground(true);
                QPalette cellPalette = cell->palette();
                // Rows 1 and 3 take the alternate colour and row 2 the normal one. Row 0 belongs
                // to the headers, which is why the inner loop starts at 1.
                cellPalette.setColor(QPalette::Window,
                                     row % 2 ? theme_->RowAlternateBackColor() : theme_->RowBackColor());
                cell->setPalette(cellPalette);
                grid->addWidget(cell, row, column);
            }
        }
        layout->addLayout(grid);
        // Buttons on a bar, as the keyboard accessory shows them.
        auto* accessory = new QWidget;
        accessory->setAutoFillBackground(true);
        QPalette accessoryPalette = accessory->palette();
        accessoryPalette.setColor(QPalette::Window, theme_->toolbarColor());
        accessory->setPalette(accessoryPalette);
        auto* buttons = new QHBoxLayout(accessory);
        buttons->addWidget(new QrSegmentedButton({QStringLiteral("Previous"), QStringLiteral("Next")}));
        buttons->addStretch();
        buttons->addWidget(new BButton(QStringLiteral("Done")));
        layout->addWidget(accessory);
        // Takes up the height left over, so that tiles, grid and accessory keep together at the
        // top.
        layout->addStretch();
        setView(view);
    }

private:
    // Builds one tile with fixed positions instead of a layout. The image, labels, check mark and
    // disclosure get the tile as their parent and are deleted with it.
    QWidget* tile(const QString& icon, const QString& name, bool checked) {
        auto* tile = new QWidget;
        // The dark theme test finds a tile by this object name, so the two strings have to match.
        tile->setObjectName(QStringLiteral("tile"));
        tile->setAutoFillBackground(true);
        QPalette palette = tile->palette();
        palette.setColor(QPalette::Window,
                         checked ? theme_->RowHighLightColor() : theme_->MetroRowBackColor());
        tile->setPalette(palette);
        // The positions below are chosen for this size: the right-hand items end at 110 + 24 = 134
        // of 140, the sub label at 74 + 18 = 92 of 96.
        tile->setFixedSize(140, 96);
        auto* image = new MetroImageView(tile);
        image->setImage(QPixmap::fromImage(ThemedImage::themedimageNamed(icon)), icon);
        image->setGeometry(8, 8, 40, 40);
        auto* check = new CheckMarkLabel(tile);
        check->setChecked(checked);
        check->setGeometry(110, 8, 24, 24);
        auto* label = new MetroLabel(tile);
        label->setText(name);
        label->setGeometry(8, 52, 120, 22);
        auto* sub = new MetroSubLabel(tile);
        sub->setText(QStringLiteral("3 items"));
        sub->setGeometry(8, 74, 100, 18);
        auto* disclosure = new DisclosureView(tile);
        disclosure->setImage(
            QPixmap::fromImage(ThemedImage::themedimageNamed(QStringLiteral("metrodisclosuresmall"))));
        disclosure->setGeometry(110, 62, 24, 24);
        return tile;
    }

    std::shared_ptr<Theme> theme_;
};

// Keeps the widgets of the last shoot() alive until the test ends, so that their positions can
// still be compared with the picture.
class ThemeScreenshotTest : public ThemedFixture {
protected:
    // Shows the themed screen and returns its picture, saved under screenshots/ beside the test binary.
    QImage shoot(const QString& file, const std::shared_ptr<Theme>& theme) {
        navigation_ = std::make_unique<NavigationController>();
        navigation_->resize(520, 420);
        auto* screen = new ThemedScreen(theme);
        // The screen has to be in the navigation before applyStyle(), because the bars to be
        // coloured belong to the navigation and are reached through the screen.
        navigation_->setRootViewController(screen);
        theme->applyStyle(screen);
        bottom_ = std::make_unique<ToolBar>(nullptr);
        // Seven bits are set here, and both tests expect exactly seven buttons in the bottom
        // toolbar. Change the two together.
        bottom_->setButtonBits(bits({12, 4, 1, 2, 3, 7, 9}));
        bottom_->ShowToolBar(screen);
        top_ = std::make_unique<ToolBar>(nullptr);
        top_->setButtonBits(bits({28}));
        top_->showTopBar(screen);
        navigation_->show();
        // EXPECT is used because the ASSERT macros return without a value and so do not compile in
        // a function that returns an image.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(navigation_.get(), 5000));
        const QImage shot = navigation_->grab().toImage();
        const QString folder =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screenshots"));
        // Saving does not create folders, so the path is made first. An existing folder counts as
        // success.
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(QDir(folder).filePath(file)));
        return shot;
    }
    static BitManager bits(std::initializer_list<quint32> list) {
        BitManager set(BitManager::ButtonCount);
        for (quint32 bit : list)
            set.setBit(bit);
        return set;
    }
    // Whether any pixel of the area has the colour.
    static bool areaHas(const QImage& image, const QRect& area, const QColor& color) {
        // QRect::bottom() and right() are the last row and column inside the rectangle, hence the
        // <= in both loops. The search ends at the first match.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (colorNear(image.pixelColor(x, y), color.red(), color.green(), color.blue(), 3))
                    return true;
        return false;
    }
    // Maps a widget at any depth to the navigation's coordinates, which the tests then use as
    // positions in the grabbed picture.
    QRect inNavigation(QWidget* widget) const {
        return QRect(widget->mapTo(navigation_.get(), QPoint(0, 0)), widget->size());
    }

    // Members are destroyed in reverse order, so both toolbar objects go before the navigation
    // they were shown in.
    std::unique_ptr<NavigationController> navigation_;
    std::unique_ptr<ToolBar> bottom_;
    std::unique_ptr<ToolBar> top_;
};

// One pixel near the left end of the navigation bar and one near the right end of the toolbar
// stand for the bar backgrounds, so both spots have to stay free of titles and icons.
void expectThemed(const QImage& shot, const Theme& theme, const QRect& bar, const QRect& toolbar,
                  const QRect& firstButton) {
    // Bars in the bar colour, toolbar icons in the button colour.
    EXPECT_TRUE(sameColor(shot.pixelColor(bar.left() + 2, bar.center().y()), theme.toolbarColor()));
    EXPECT_TRUE(sameColor(shot.pixelColor(toolbar.right() - 3, toolbar.center().y()), theme.toolbarColor()));
    // Searches the whole button, since the exact place of the icon's strokes is not fixed and
    // their blended edges do not have the pure colour.
    const auto near = [&](const QColor& c) {
        for (int y = firstButton.top(); y <= firstButton.bottom(); ++y)
            for (int x = firstButton.left(); x <= firstButton.right(); ++x)
                if (colorNear(shot.pixelColor(x, y), c.red(), c.green(), c.blue(), 3))
                    return true;
        return false;
    };
    EXPECT_TRUE(near(theme.buttonTitleColor().toRgb()));
}

TEST_F(ThemeScreenshotTest, darkThemeShowsPurpleBarsWithWhiteIconsAndOrangeTileIcons) {
    const auto theme = useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"));
    const QImage shot = shoot(QStringLiteral("theme-dark.png"), theme);
    const QList<ImageButton*> buttons = navigation_->toolbar()->findChildren<ImageButton*>();
    // Has to stop the test on failure, because buttons.first() below must not be called on an
    // empty list.
    ASSERT_EQ(buttons.size(), 7);
    expectThemed(shot, *theme, inNavigation(navigation_->navigationBar()),
                 inNavigation(navigation_->toolbar()), inNavigation(buttons.first()));
    const QWidget* tile = navigation_->findChild<QWidget*>(QStringLiteral("tile"));
    ASSERT_TRUE(tile);
    // The tile's own background is grey or the highlight colour, so the orange has to come from
    // what is drawn on it.
    EXPECT_TRUE(areaHas(shot, inNavigation(const_cast<QWidget*>(tile)), Colors::ThemeOrange()));
}

// With a white bar the button title colour is the accent, so the shared check looks for blue icons
// here where the dark theme needs white ones.
TEST_F(ThemeScreenshotTest, lightThemeShowsWhiteBarsWithAccentColouredIcons) {
    const auto theme = useTheme(QStringLiteral("White"), QStringLiteral("Blue"));
    const QImage shot = shoot(QStringLiteral("theme-light.png"), theme);
    const QList<ImageButton*> buttons = navigation_->toolbar()->findChildren<ImageButton*>();
    ASSERT_EQ(buttons.size(), 7);
    expectThemed(shot, *theme, inNavigation(navigation_->navigationBar()),
                 inNavigation(navigation_->toolbar()), inNavigation(buttons.first()));
    EXPECT_TRUE(sameColor(theme->buttonTitleColor(), Colors::ThemeBlue()));
    // The settings button of the top bar is in the accent colour too.
    QWidget* right = navigation_->navigationBar()->rightItem();
    ASSERT_TRUE(right);
    EXPECT_TRUE(areaHas(shot, inNavigation(right), Colors::ThemeBlue()));
}

} // namespace
