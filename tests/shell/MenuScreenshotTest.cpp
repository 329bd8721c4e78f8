/*
 * Draws a tab strip, a pager menu and a menu bar with its drop-down into picture files, then
 * samples those same pictures for the colours of the current theme, so no stored reference
 * pictures are needed. A test sets the device or window size, builds its screen, waits for tabs or
 * fades to finish, and then takes the picture. Tear-down resets shared state such as the device
 * override, the current theme and the status bar, which would otherwise carry over into later
 * tests.
 */
#include "GridScreenFixture.h"
#include "PopoverTestSupport.h"
#include "ShellTestSupport.h"
#include "platform/Device.h"
#include "platform/StatusBarState.h"
#include "platform/ui/CollectionViewCell.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/menus/MenuBarView.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/popover/TrevanePopoverController.h"
#include "shell/tabs/MultiTabView.h"
#include "support/ReviewPictures.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// Writes pictures of menus and the tab strip next to the test binary, for review.
class MenuScreenshotTest : public ThemedFixture {
protected:
    void SetUp() override {
        ThemedFixture::SetUp();
        theme_ = useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"));
    }
    void TearDown() override {
        Device::clearOverrideForTesting();
        ThemedFixture::TearDown();
    }

    // Saves the widget's picture and checks that something was drawn.
    static QImage save(QWidget* widget, const QString& file) {
        const QImage picture = writeReviewPicture(widget, file);
        // Every third pixel in both directions is enough to tell a drawn screen from a blank one:
        // a widget filled with a single colour leaves one entry in the set, while at least 5 are
        // needed.
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                colours.insert(picture.pixel(x, y));
        // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros need a function that
        // returns void. The picture is handed back even when this check fails.
        EXPECT_GT(colours.size(), 4) << file.toStdString();
        return picture;
    }

    std::shared_ptr<Theme> theme_;
};

TEST_F(MenuScreenshotTest, writesAFourTabStripInBothIdioms) {
    struct Look {
        Device::Idiom idiom;
        QSize size;
        const char* file;
    };
    for (const Look& look : {Look{Device::Idiom::Phone, {390, 300}, "tabs-phone.png"},
                             Look{Device::Idiom::Pad, {1024, 300}, "tabs-pad.png"}}) {
        SCOPED_TRACE(look.file);
        // Set before the screen is built, so that code asking for the idiom during construction
        // sees this look. The second look replaces the first, and TearDown clears what is left.
        Device::setOverrideForTesting(QSizeF(look.size), look.idiom);
        BaseViewController screen;
        screen.view()->resize(look.size);
        screen.view()->show();
        auto* strip = new MultiTabView(&screen);
        for (int i = 1; i <= 4; ++i)
            strip->addPage(new PopupContent(QStringLiteral("Results of query %1").arg(i)),
                           QStringLiteral("Query %1").arg(i));
        // Pages are numbered from 1 but tabs from 0, so index 3 is "Query 4", the last one added.
        // Waiting for it keeps a late switch to the newest tab from undoing selectTab(1).
        ASSERT_TRUE(QTest::qWaitFor([&] { return strip->currentIndex() == 3; }, 2000));
        strip->selectTab(1);
        const QImage picture = save(screen.view(), QString::fromLatin1(look.file));
        // The shown tab stands out in the bar colour; the others are dimmed.
        const QPoint shown = strip->cellForItem(1)->geometry().center() + strip->geometry().topLeft();
        // Row 27 lies below rows 5 to 24, where the title is looked for, so the sample meets the
        // tab's background and not a letter. Widget points serve directly as pixel positions,
        // which holds while the picture has one pixel per point.
        EXPECT_TRUE(sameColor(picture.pixelColor(shown.x(), 27), theme_->toolbarColor()));
        const QPoint other = strip->cellForItem(0)->geometry().center() + strip->geometry().topLeft();
        EXPECT_TRUE(sameColor(picture.pixelColor(other.x(), 27), theme_->dimmedToolbarColor()));
        // Its title is drawn in the label colour.
        int titlePixels = 0;
        // Covers 80 columns by 20 rows around the tab's centre, 1600 pixels, of which more than 20
        // must be close to white.
        for (int x = shown.x() - 40; x < shown.x() + 40; ++x)
            for (int y = 5; y < 25; ++y)
                titlePixels += colorNear(picture.pixelColor(x, y), 255, 255, 255, 30) ? 1 : 0;
        EXPECT_GT(titlePixels, 20);
    }
}

// Pictures of a grid's pager menu over its button and of a menu bar with an open drop-down.
class MenuPopupScreenshotTest : public GridScreenFixture {
protected:
    // The two theme names are stored before the default theme is fetched, so that a theme built
    // from the defaults can pick them up.
    void SetUp() override {
        GridScreenFixture::SetUp();
        StatusBarState::shared().setHidden(true);
        UserDefaults::standard().setObject(QStringLiteral("bartheme"), QStringLiteral("Purple"));
        UserDefaults::standard().setObject(QStringLiteral("imagetheme"), QStringLiteral("Orange"));
        Theme::setCurrent(Theme::getDefaultTheme());
        definitions.insert(QStringLiteral("SCREEN_PAGED"), [] {
            return tableScreenWithButtons(QStringLiteral("SCREEN_PAGED"), {4, 7, 30});
        });
    }
    void TearDown() override {
        GridScreenFixture::TearDown();
        Theme::setCurrent(nullptr);
        StatusBarState::shared().setHidden(false);
    }

    // Takes the picture at once and waits for nothing. Callers first wait for fadeFinished, since
    // a half-faded popup would show mixed colours.
    QImage settled(const QString& file) { return writeReviewPicture(window.get(), file); }

    // Pixels near the colour inside the widget's frame in the window.
    int pixelsNear(const QImage& picture, QWidget* widget, const QColor& colour) {
        // QRect's bottom() and right() are the last row and column inside the frame, hence <= in
        // the loops: a top of 10 and a height of 30 give a bottom of 39. The frame is not clipped,
        // so the widget has to lie within the picture.
        const QRect frame(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
        int found = 0;
        for (int y = frame.top(); y <= frame.bottom(); ++y)
            for (int x = frame.left(); x <= frame.right(); ++x)
                found += colorNear(picture.pixelColor(x, y), colour.red(), colour.green(), colour.blue(), 20)
                             ? 1
                             : 0;
        return found;
    }
};

TEST_F(MenuPopupScreenshotTest, writesThePagerMenuOverItsButtonInBothIdioms) {
    rowCount = 30;
    totalPages = 3;
    for (const QSize size : {kPhone, kPad}) {
        const QString file =
            size == kPad ? QStringLiteral("menu-pager-pad.png") : QStringLiteral("menu-pager-phone.png");
        SCOPED_TRACE(file.toStdString());
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_PAGED"), size);
        grid->showPagerPopup();
        TrevanePopoverController* popover = grid->popupController;
        ASSERT_NE(popover, nullptr);
        // The spy can only attach once the popover exists, so the fade must end after
        // showPagerPopup() has returned; wait() runs the event loop that lets it do so.
        QSignalSpy faded(popover, &TrevanePopoverController::fadeFinished);
        ASSERT_TRUE(faded.wait(3000));
        const QImage picture = settled(file);
        auto* menu = qobject_cast<VerticalMenuViewController*>(popover->viewController());
        ASSERT_NE(menu, nullptr);
        // The list on the bar colour, its texts and images in the button title colour.
        const std::shared_ptr<Theme> theme = Theme::current();
        EXPECT_GT(pixelsNear(picture, menu->collectionView(), theme->toolbarColor()), 1000);
        EXPECT_GT(pixelsNear(picture, menu->collectionView(), theme->buttonTitleColor()), 200);
        // The panel sits above the pager button.
        QWidget* button = grid->viewForButton(7);
        EXPECT_LE(popover->contentView()->geometry().bottom(),
                  button->mapTo(window->rootView(), QPoint(0, 0)).y());
        // Drops this window before the loop opens one in the other size; the grid, popover and
        // button pointers must not be used after this.
        window.reset();
    }
}

TEST_F(MenuPopupScreenshotTest, writesAMenuBarWithItsDropDown) {
    // An editor screen: a menu bar over an empty page.
    Device::setOverrideForTesting(QSizeF(kPad));
    window = std::make_unique<MainWindow>();
    window->resize(kPad);
    auto* editor = new BaseViewController;
    editor->setTitle(QStringLiteral("Solution Explorer"));
    window->navigationController()->setRootViewController(editor);
    window->show();
    QCoreApplication::processEvents();
    QList<MenuItemPtr> items;
    for (const char* title : {"Solution", "View", "Project", "Build"})
        items.append(MenuItem::create(QString::fromLatin1(title)));
    // Children are what make a click on "Solution" open a drop-down. The third child has no image,
    // so the picture shows entries with and without one.
    items[0]->addchildWithText(QStringLiteral("Open"), QStringLiteral("open"));
    items[0]->addchildWithText(QStringLiteral("Save"), QStringLiteral("save"));
    items[0]->addchildWithText(QStringLiteral("Add Folder"));
    items[3]->image = QStringLiteral("start");
    auto* bar = new MenuBarView(editor, items, Theme::current()->toolbarColor());
    QTest::mouseClick(bar->cellForItem(0), Qt::LeftButton);
    SimplePopupViewController* popup = bar->popover();
    ASSERT_NE(popup, nullptr);
    QSignalSpy faded(popup, &SimplePopupViewController::fadeFinished);
    ASSERT_TRUE(faded.wait(3000));
    const QImage picture = settled(QStringLiteral("menubar-pad.png"));
    const std::shared_ptr<Theme> theme = Theme::current();
    EXPECT_GT(pixelsNear(picture, bar, theme->buttonTitleColor()), 50);
    EXPECT_GT(pixelsNear(picture, popup->contentView(), theme->buttonTitleColor()), 50);
}

} // namespace
