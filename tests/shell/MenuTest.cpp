/*
 * Tests menu trees, the vertical menu's sizes, images, cells and choosing, the menu bar with its
 * drop-down, and the helpers that move or resize a view. The parameterized tests take the device
 * idiom as their parameter, and a derived fixture adds a main window with a bar for the drop-down
 * tests. Item handlers append to one shared log, and the tests compare it as a whole, so a
 * missing, extra or misplaced call shows up. Expected sizes are worked out from texts measured in
 * the theme's own fonts, which keeps them independent of the fonts installed.
 */
#include "IdiomTestSupport.h"
#include "ShellTestSupport.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/StatusBarState.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/menus/MenuBarView.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/menus/ViewFrame.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/theme/ThemeFonts.h"
#include "shell/theme/ThemedImage.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>

namespace {

// A solid square master of that many points at scale 2.
QImage square(int points) {
    // The pixel size is doubled and the ratio set to 2, so square(32) holds 64 by 64 pixels but
    // counts as 32 points wide. The black fill lets a test see that tinting replaced the colour.
    QImage image(points * 2, points * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::black);
    return image;
}

// The part of an image that is not transparent, in points.
QRectF inkBounds(const QImage& image) {
    // Starts as an empty rectangle, which adds nothing to a union, so the first visible pixel
    // alone sets the box and a fully transparent image ends with zero size. At scale 2, ink in
    // pixel columns 10 to 49 comes out as x 5 and width 20.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    const qreal scale = image.devicePixelRatio();
    return QRectF(ink.x() / scale, ink.y() / scale, ink.width() / scale, ink.height() / scale);
}

// A screen that closes its popup when a menu asks, and says so.
class ClosingMenuScreen : public BaseViewController {
public:
    // The log is borrowed, not owned, and has to outlive the screen. Sharing the fixture's log
    // puts "dismiss" in sequence with the handlers' entries.
    explicit ClosingMenuScreen(QStringList* log) : log_(log) {}
    void dismissPopup() override { log_->append(QStringLiteral("dismiss")); }

private:
    QStringList* log_;
};

class MenuTest : public ThemedFixture, public ::testing::WithParamInterface<Device::Idiom> {
protected:
    void SetUp() override {
        ThemedFixture::SetUp();
        theme_ = useTheme(QStringLiteral("Purple"), QStringLiteral("Orange"));
        const bool phone = GetParam() == Device::Idiom::Phone;
        Device::setOverrideForTesting(phone ? QSizeF(390, 700) : QSizeF(1024, 768), GetParam());
        // One master is larger than the 30-point image box and the other smaller than the 20-point
        // limit of the menu, so shrinking and leaving alone are both exercised.
        ThemedImage::addImageForTesting(QStringLiteral("bigicon"), square(32));
        ThemedImage::addImageForTesting(QStringLiteral("smallicon"), square(8));
    }
    void TearDown() override {
        ThemedImage::removeImagesForTesting();
        Device::clearOverrideForTesting();
        ThemedFixture::TearDown();
    }

    // The text logged is that of the item passed to the handler, so a menu that hands over the
    // wrong item is noticed. The handler keeps a pointer to the fixture and must not run after the
    // test has ended.
    MenuItemPtr logging(const QString& text, const QString& image = QString()) {
        return MenuItem::create(text, image, [this](const MenuItemPtr& item) {
            log.append(QStringLiteral("handler:") + item->text);
        });
    }

    static qreal advance(const QFont& font, const QString& text) {
        return QFontMetricsF(font).horizontalAdvance(text);
    }

    // Shows the menu's view on its own and returns its list.
    static CollectionView* show(VerticalMenuViewController& menu) {
        menu.view()->show();
        CollectionView* list = menu.collectionView();
        EXPECT_NE(list, nullptr);
        return list;
    }

    std::shared_ptr<Theme> theme_;
    QStringList log;
};

TEST_P(MenuTest, treesAreBuiltByAddingChildren) {
    MenuItem root(QStringLiteral("Build"));
    // Adding a child returns the very item that was stored, which is why pointers can be compared
    // below, and children keep the order in which they were added. Adding runs no handler: the log
    // gets its one entry from the explicit call.
    EXPECT_TRUE(root.childs.isEmpty());
    const MenuItemPtr plain = root.addchildWithText(QStringLiteral("Clean"));
    const MenuItemPtr pictured = root.addchildWithText(QStringLiteral("Rebuild"), QStringLiteral("refresh"));
    const MenuItemPtr acting = root.addchildWithText(QStringLiteral("Run"), QStringLiteral("start"),
                                                     [this](const MenuItemPtr&) { log.append("run"); });
    root.addChild(MenuItem::create(QStringLiteral("Stop")));
    ASSERT_EQ(root.childs.size(), 4);
    EXPECT_EQ(root.childs[0], plain);
    EXPECT_EQ(plain->image, QString());
    EXPECT_FALSE(plain->menuItemHandler);
    EXPECT_EQ(pictured->image, "refresh");
    EXPECT_FALSE(pictured->menuItemHandler);
    acting->menuItemHandler(acting);
    EXPECT_EQ(log, QStringList({"run"}));
    EXPECT_EQ(root.childs[3]->text, "Stop");
}

// Item and menu sizes come from the measured texts in the popup menu font.
TEST_P(MenuTest, menuSizeFollowsTheMeasuredTexts) {
    const QFont font = theme_->popupMenuFont();
    const QStringList pager{"Last", "Next", "Previous", "First", "Sort", "Filter"};
    qreal widest = 0;
    for (const QString& text : pager)
        widest = std::max(widest, advance(font, text));
    struct Case {
        const char* name;
        QList<MenuItemPtr> items;
        QSizeF item;
        QSizeF menu;
    };
    QList<MenuItemPtr> six;
    for (const QString& text : pager)
        six.append(MenuItem::create(text));
    // Heights add 30 per item, 5 between neighbours and 10 for the whole menu: six items give 180
    // + 25 + 10 = 215, two give 60 + 5 + 10 = 75, and one gives 40. An empty menu has no gaps to
    // count and keeps just the 10. Widths are the widest item plus 10.
    const Case cases[] = {
        {"six plain items", six, {widest, 30}, {widest + 10, 215}},
        {"an image adds 30 whatever its size",
         {MenuItem::create("Open", "bigicon")},
         {advance(font, "Open") + 30, 30},
         {advance(font, "Open") + 40, 40}},
        {"the widest item decides, image included",
         {MenuItem::create("iiii", "smallicon"), MenuItem::create("WWWW")},
         {std::max(advance(font, "iiii") + 30, advance(font, "WWWW")), 30},
         {std::max(advance(font, "iiii") + 30, advance(font, "WWWW")) + 10, 75}},
        {"an empty menu", {}, {0, 30}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VerticalMenuViewController menu(c.items, nullptr);
        // Text widths are fractional and may lose digits on the way, so they get a small
        // tolerance; the heights in this table are whole numbers and must match exactly.
        EXPECT_NEAR(menu.maxItemSize().width(), c.item.width(), 0.01);
        EXPECT_EQ(menu.maxItemSize().height(), c.item.height());
        EXPECT_NEAR(menu.menuSize().width(), c.menu.width(), 0.01);
        EXPECT_EQ(menu.menuSize().height(), c.menu.height());
    }
    // Measured, not counted: four wide letters need more room than four narrow ones.
    EXPECT_GT(VerticalMenuViewController({MenuItem::create("WWWW")}, nullptr).menuSize().width(),
              VerticalMenuViewController({MenuItem::create("iiii")}, nullptr).menuSize().width());

    // A font taller than 30 points makes every item as tall as its text.
    theme_->setPopupMenuFont(ThemeFonts::fontWithName(QStringLiteral("HelveticaNeue-Medium"), 40));
    // Rounded to float before comparing, since the sizes are checked to float precision only.
    const qreal tall = static_cast<float>(QFontMetricsF(theme_->popupMenuFont()).height());
    // Stops here if the font is not tall enough, because the 30-point minimum would then decide
    // the height and the checks below would prove nothing.
    ASSERT_GT(tall, 30);
    const VerticalMenuViewController big({MenuItem::create("A"), MenuItem::create("B")}, nullptr);
    EXPECT_FLOAT_EQ(big.maxItemSize().height(), tall);
    EXPECT_FLOAT_EQ(big.menuSize().height(), 2 * tall + 10 + 5);
}

TEST_P(MenuTest, imagesAreShrunkTo20AndCentredInTheMenuAndFillTheBarsBox) {
    // The 32-point master is reduced to 20 and placed at (30 - 20) / 2 = 5. The 8-point one is not
    // enlarged and lands at (30 - 8) / 2 = 11.
    const QImage big = VerticalMenuViewController::menuImage(QStringLiteral("bigicon"));
    EXPECT_EQ(big.deviceIndependentSize(), QSizeF(30, 30));
    EXPECT_EQ(inkBounds(big), QRectF(5, 5, 20, 20));
    // Tinted in the button title colour.
    EXPECT_TRUE(sameColor(big.pixelColor(big.width() / 2, big.height() / 2), theme_->buttonTitleColor()));
    const QImage small = VerticalMenuViewController::menuImage(QStringLiteral("smallicon"));
    EXPECT_EQ(inkBounds(small), QRectF(11, 11, 8, 8));
    EXPECT_TRUE(VerticalMenuViewController::menuImage(QString()).isNull());

    // The bar, unlike the menu, scales both ways: 32 points go down to 30 and 8 points go up to
    // 30, leaving no margin.
    for (const char* name : {"bigicon", "smallicon"}) {
        const QImage bar = MenuBarView::barImage(QString::fromLatin1(name));
        EXPECT_EQ(bar.deviceIndependentSize(), QSizeF(30, 30)) << name;
        EXPECT_EQ(inkBounds(bar), QRectF(0, 0, 30, 30)) << name;
    }
}

TEST_P(MenuTest, cellsShowImageAndTextAndForgetTheFormerItem) {
    const QList<MenuItemPtr> items{MenuItem::create("Open", "bigicon"), MenuItem::create("Close")};
    VerticalMenuViewController menu(items, nullptr, Qt::darkBlue);
    CollectionView* list = show(menu);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(menu.view()->size(), menu.menuSize().toSize());
    const QSizeF item = menu.maxItemSize();

    CollectionViewCell* pictured = list->cellForItem(0);
    ASSERT_NE(pictured, nullptr);
    // Showing an item records the cell in the item's view field, which has to follow when another
    // cell takes the item over, as the end of this test checks.
    EXPECT_EQ(items[0]->view, pictured);
    EXPECT_EQ(pictured->size(), item.toSize());
    EXPECT_EQ(pictured->backgroundColor(), QColor(Qt::darkBlue));
    const auto images = pictured->findChildren<ImageView*>();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0]->geometry(), QRect(0, 0, 30, 30));
    auto* label = pictured->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Open");
    EXPECT_EQ(label->x(), 30);
    EXPECT_EQ(label->font(), theme_->popupMenuFont());
    EXPECT_TRUE(sameColor(label->palette().color(QPalette::WindowText), theme_->buttonTitleColor()));
    EXPECT_EQ(CellAccessible::spokenText(pictured), "Open");

    CollectionViewCell* plain = list->cellForItem(1);
    ASSERT_NE(plain, nullptr);
    // Cells are stacked with the same 5-point gap that menuSize() counts, so the second of two
    // 30-point items starts at 35. Without an image its label moves to the left edge instead of
    // leaving 30 points empty.
    EXPECT_EQ(plain->y(), pictured->height() + 5);
    EXPECT_TRUE(plain->findChildren<ImageView*>().isEmpty());
    EXPECT_EQ(plain->findChild<QLabel*>()->x(), 0);

    // The cell that showed "Open" is filled with "Close": nothing of "Open" stays.
    menu.configureCell(list, pictured, 1);
    // findChildren() also lists children that merely wait for deleteLater(), so the old image and
    // label must have left the cell by the time configureCell() returns.
    EXPECT_TRUE(pictured->findChildren<ImageView*>().isEmpty());
    const auto labels = pictured->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Close");
    EXPECT_EQ(items[1]->view, pictured);
}

TEST_P(MenuTest, choosingAnItemRunsItsHandlerAndThenClosesThePopup) {
    struct Case {
        const char* name;
        bool closer;
        bool handler;
        QStringList expected;
    };
    for (const Case& c :
         {Case{"handler, then the screen closes its popover", true, true, {"handler:Edit", "dismiss"}},
          Case{"no closing object: only the handler", false, true, {"handler:Edit"}},
          Case{"no handler: only the close", true, false, {"dismiss"}}}) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's log, so what the previous one wrote has to go first.
        log.clear();
        ClosingMenuScreen screen(&log);
        const MenuItemPtr edit = c.handler ? logging("Edit") : MenuItem::create("Edit");
        // "Add" comes first and also logs, so a click that reached the wrong row would leave
        // "handler:Add" behind.
        VerticalMenuViewController menu({logging("Add"), edit}, c.closer ? &screen : nullptr);
        CollectionView* list = show(menu);
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->cellForItem(1), Qt::LeftButton);
        EXPECT_EQ(log, c.expected);
    }
}

// The keyboard walks a menu as a finger does: the arrows move from item to item without choosing, and
// Enter or Space chooses the item that has the keyboard.
TEST_P(MenuTest, arrowsMoveThroughTheItemsAndEnterOrSpaceChoosesOne) {
    for (const Qt::Key choose : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(int(choose));
        log.clear();
        VerticalMenuViewController menu({logging("Add"), logging("Edit"), logging("Delete")}, nullptr);
        CollectionView* list = show(menu);
        ASSERT_NE(list, nullptr);
        menu.view()->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // key clicks below need a real widget, so the test stops here if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.view()));
        list->cellForItem(0)->setFocus(Qt::TabFocusReason);
        // Three steps down from item 0 reach 1, then 2, and then stay at 2 because the list ends
        // there; one step up gives 1. A list that wrapped round would end elsewhere. The focus
        // widget is asked for anew at each key, as the focus moves with the arrows.
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up})
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
        EXPECT_EQ(QApplication::focusWidget(), list->cellForItem(1));
        QTest::keyClick(QApplication::focusWidget(), choose);
        EXPECT_EQ(log, QStringList{"handler:Edit"});
    }
}

TEST_P(MenuTest, barSpansItsParentBelowTheSafeArea) {
    Device::setSafeAreaInsetsForTesting(QMarginsF(0, 20, 0, 0));
    // Locals are destroyed in reverse order, so the controller goes before the host widget that is
    // the parent of its view.
    QWidget host;
    ViewController screen;
    screen.view()->setParent(&host);
    screen.view()->setGeometry(0, 0, 600, 400);
    // Qt holds back the resize event of a hidden widget until it is shown. The host is made
    // visible so that the later resize() reaches the bar at once, with no event loop run in
    // between.
    host.show();
    auto* bar = new MenuBarView(&screen, {MenuItem::create("File")});
    EXPECT_EQ(bar->parentWidget(), screen.view());
    // The top inset of 20 pushes the bar down, and its height stays 30. With no colour passed to
    // the constructor the background is dark grey.
    EXPECT_EQ(bar->geometry(), QRect(0, 20, 600, 30));
    EXPECT_EQ(bar->backgroundColor(), QColor(Qt::darkGray));
    EXPECT_EQ(bar->accessibleName(), "Menu bar");
    screen.view()->resize(800, 400);
    EXPECT_EQ(bar->geometry(), QRect(0, 20, 800, 30));
}

TEST_P(MenuTest, barItemsAreMeasuredAndDrawnWithTheirImages) {
    QWidget host;
    ViewController screen;
    screen.view()->setParent(&host);
    screen.view()->setGeometry(0, 0, 600, 400);
    host.show();
    const QList<MenuItemPtr> items{MenuItem::create("Solution", "bigicon"), MenuItem::create("View")};
    auto* bar = new MenuBarView(&screen, items, Qt::darkGreen);
    // Bar titles are measured in a different theme font from the popup menu's entries; mixing up
    // the two would give wrong cell widths.
    const QFont font = theme_->RowLabelHeaderFont();
    const qreal first = static_cast<float>(advance(font, "Solution") + 30);
    EXPECT_FLOAT_EQ(bar->sizeForItem(bar, 0).width(), first);
    EXPECT_EQ(bar->sizeForItem(bar, 0).height(), 30);
    EXPECT_FLOAT_EQ(bar->sizeForItem(bar, 1).width(), static_cast<float>(advance(font, "View")));

    CollectionViewCell* pictured = bar->cellForItem(0);
    ASSERT_NE(pictured, nullptr);
    EXPECT_EQ(pictured->x(), 5);
    EXPECT_EQ(pictured->backgroundColor(), QColor(Qt::darkGreen));
    const auto images = pictured->findChildren<ImageView*>();
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0]->geometry(), QRect(0, 0, 30, 30));
    auto* label = pictured->findChild<QLabel*>();
    EXPECT_EQ(label->x(), 30);
    EXPECT_EQ(label->height(), 30);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font(), font);
    EXPECT_EQ(items[0]->view, pictured);

    CollectionViewCell* plain = bar->cellForItem(1);
    ASSERT_NE(plain, nullptr);
    // The row starts at 5 and leaves 20 between cells: a first item 90 wide would put the second
    // at 5 + 90 + 20 = 115. Cells sit on whole pixels while the measured width is fractional,
    // hence the tolerance of 1.
    EXPECT_NEAR(plain->x(), 5 + first + 20, 1);
    EXPECT_TRUE(plain->findChildren<ImageView*>().isEmpty());
    EXPECT_EQ(CellAccessible::spokenText(plain), "View");
}

// A screen in a main window with a menu bar: Solution opens a drop-down, View only runs its handler.
class MenuBarDropDownTest : public MenuTest {
protected:
    void SetUp() override {
        // Runs first because the window and the bar need the theme, the device override and the
        // test images in place when they are built.
        MenuTest::SetUp();
        StatusBarState::shared().setHidden(true);
        const QSize size = GetParam() == Device::Idiom::Phone ? QSize(390, 700) : QSize(1024, 768);
        window = std::make_unique<MainWindow>();
        window->resize(size);
        screen = new ViewController;
        window->navigationController()->setRootViewController(screen);
        window->show();
        QCoreApplication::processEvents();
        solution = logging("Solution", "bigicon");
        solution->addChild(logging("Open"));
        solution->addChild(logging("Close"));
        // The drop-down is already open when the handler runs.
        solution->menuItemHandler = [this](const MenuItemPtr& item) {
            // Reads the bar when the handler runs, not when it is set up, which is why it may be
            // installed before the bar exists. The flag is written as 1 or 0.
            log.append(QStringLiteral("handler:%1 popup:%2").arg(item->text).arg(bar->popover() != nullptr));
        };
        bar = new MenuBarView(screen, {solution, logging("View")}, Qt::darkCyan);
    }
    void TearDown() override {
        // The window goes first, while the theme, images and device override its views may use are
        // still there.
        window.reset();
        StatusBarState::shared().setHidden(false);
        MenuTest::TearDown();
    }

    std::unique_ptr<MainWindow> window;
    ViewController* screen = nullptr;
    MenuItemPtr solution;
    // Clears itself when the widget is destroyed, so it does not dangle after the window has gone.
    QPointer<MenuBarView> bar;
};

TEST_P(MenuBarDropDownTest, anItemWithoutChildrenOnlyRunsItsHandler) {
    QTest::mouseClick(bar->cellForItem(1), Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"handler:View"}));
    EXPECT_EQ(bar->popover(), nullptr);
}

TEST_P(MenuBarDropDownTest, anItemWithChildrenOpensTheirMenuJustBelowItAndRunsItsHandler) {
    CollectionViewCell* cell = bar->cellForItem(0);
    QTest::mouseClick(cell, Qt::LeftButton);
    // The 1 shows that the popup was already there when the handler ran; a handler called before
    // the opening would have logged 0.
    EXPECT_EQ(log, QStringList({"handler:Solution popup:1"}));
    SimplePopupViewController* popup = bar->popover();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isShown());
    EXPECT_FALSE(popup->withBorder());
    auto* menu = qobject_cast<VerticalMenuViewController*>(popup->viewController());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->menuItems(), solution->childs);
    EXPECT_EQ(menu->menuBar(), bar.data());
    EXPECT_EQ(menu->bgColor(), QColor(Qt::darkCyan));
    EXPECT_EQ(popup->contentSize(), menu->menuSize());
    // The point (0, height) is the first row under the cell, at its left edge. Going through
    // global coordinates brings it into the root view's system, where the popup's position is
    // compared.
    const QPoint below = window->rootView()->mapFromGlobal(cell->mapToGlobal(QPoint(0, cell->height())));
    EXPECT_EQ(popup->contentView()->mapTo(window->rootView(), QPoint(0, 0)), below);

    // The drop-down holds the keyboard: the bar behind it takes no clicks until it goes.
    EXPECT_FALSE(cell->isEnabled());
    // Opening it again replaces the drop-down: one is on screen.
    bar->didSelectItem(bar.data(), 0);
    EXPECT_NE(bar->popover(), popup);
    int shown = 0;
    // Counts visible widgets only, since a replaced popup may still hang in the widget tree until
    // it is deleted.
    for (QWidget* each : window->rootView()->findChildren<QWidget*>(QStringLiteral("simplePopup")))
        shown += each->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

TEST_P(MenuBarDropDownTest, choosingInTheDropDownRunsTheHandlerThenFadesItOut) {
    QTest::mouseClick(bar->cellForItem(0), Qt::LeftButton);
    // Held in a QPointer because the popup is destroyed during the test, and the wait further down
    // watches for that.
    const QPointer<SimplePopupViewController> popup = bar->popover();
    ASSERT_NE(popup, nullptr);
    auto* menu = qobject_cast<VerticalMenuViewController*>(popup->viewController());
    ASSERT_NE(menu, nullptr);
    // Drops the entry that opening the menu wrote through Solution's own handler.
    log.clear();
    QTest::mouseClick(menu->collectionView()->cellForItem(1), Qt::LeftButton);
    EXPECT_EQ(log, QStringList({"handler:Close"}));
    // Still fading out.
    EXPECT_TRUE(popup->isShown());
    // The end comes in two stages that are waited for separately: the bar lets go of its popover,
    // and the popup object itself is deleted. Only then can no popup widget be left under the root
    // view.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->popover() == nullptr; }, 3000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup.isNull(); }, 3000));
    EXPECT_TRUE(window->rootView()->findChildren<QWidget*>(QStringLiteral("simplePopup")).isEmpty());
}

// A screen reader hears the bar's titles as buttons, those that drop a menu down as menu buttons, and the
// drop-down's entries as a menu's items; a menu shown on its own still reads as a list of rows.
TEST_P(MenuBarDropDownTest, screenReadersHearButtonsOverMenuItems) {
    struct Heard {
        QAccessible::Role role;
        QString name;
        bool hasPopup;
        bool selectable;
    };
    // A cell without an accessible interface is reported as NoRole with an empty name, so the
    // comparison fails with a readable message instead of following a null pointer.
    const auto heard = [](QWidget* cell) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(cell);
        return element ? Heard{element->role(), element->text(QAccessible::Name),
                               bool(element->state().hasPopup), bool(element->state().selectable)}
                       : Heard{QAccessible::NoRole, QString(), false, false};
    };
    const auto expectHeard = [](const Heard& got, const Heard& want) {
        SCOPED_TRACE(want.name.toStdString());
        EXPECT_EQ(got.role, want.role);
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.hasPopup, want.hasPopup);
        EXPECT_EQ(got.selectable, want.selectable);
    };
    // Having children is what separates the two titles: Solution has two and becomes a menu button
    // with a popup, while View has none and is a plain button.
    expectHeard(heard(bar->cellForItem(0)), {QAccessible::ButtonMenu, "Solution", true, false});
    expectHeard(heard(bar->cellForItem(1)), {QAccessible::Button, "View", false, false});

    QTest::mouseClick(bar->cellForItem(0), Qt::LeftButton);
    ASSERT_NE(bar->popover(), nullptr);
    auto* menu = qobject_cast<VerticalMenuViewController*>(bar->popover()->viewController());
    ASSERT_NE(menu, nullptr);
    expectHeard(heard(menu->collectionView()->cellForItem(0)), {QAccessible::MenuItem, "Open", false, false});
    expectHeard(heard(menu->collectionView()->cellForItem(1)),
                {QAccessible::MenuItem, "Close", false, false});

    // Built without a menu bar, the same controller class gives selectable list items, whereas its
    // entries in a drop-down are menu items and not selectable.
    VerticalMenuViewController alone({logging("Add")}, nullptr);
    CollectionView* list = show(alone);
    ASSERT_NE(list, nullptr);
    expectHeard(heard(list->cellForItem(0)), {QAccessible::ListItem, "Add", false, true});
}

TEST(ViewFrameTest, movesAndGrowsOnlyWhatItNames) {
    struct Case {
        void (*change)(QWidget*, double);
        double d;
        QRect after;
    };
    // From the start at y 20 and height 50, moving by 25 gives y 45 and by -20 gives 0, while a
    // height change of 30 gives 80 and of -10 gives 40. Comparing whole rectangles also proves
    // that the other three values stay put.
    for (const Case& c : {Case{&ViewFrame::moveByHeight, 25, {10, 45, 100, 50}},
                          Case{&ViewFrame::moveByHeight, -20, {10, 0, 100, 50}},
                          Case{&ViewFrame::changeHeight, 30, {10, 20, 100, 80}},
                          Case{&ViewFrame::changeHeight, -10, {10, 20, 100, 40}}}) {
        QWidget view;
        view.setGeometry(10, 20, 100, 50);
        c.change(&view, c.d);
        EXPECT_EQ(view.geometry(), c.after);
    }
}

// A parameterized fixture is a suite of its own even when it derives from another, so the tests of
// both need their own line here to run.
PELLORIN_IN_BOTH_IDIOMS(MenuBarDropDownTest);

PELLORIN_IN_BOTH_IDIOMS(MenuTest);

} // namespace
