/*
 * Opens a paged grid in the idiom given as test parameter, shows one of its two button menus and
 * clicks an item as a user would. shownMenu checks the popover and hands back the menu, tap
 * presses a cell, and the test then looks at the effect on the page, the stack or the data
 * controller. The grid drops its popover pointer as soon as an item is chosen, while the popover
 * itself lives on until it has faded out. The status bar state is shared by the process, so it is
 * changed in SetUp and put back in TearDown.
 */
#include "GridScreenFixture.h"
#include "IdiomTestSupport.h"
#include "platform/StatusBarState.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/popover/SimplePopupViewController.h"
#include "shell/popover/TrevanePopoverController.h"
#include "shell/theme/ThemeColors.h"

namespace {

// The menus of a grid screen's pager and add/edit/delete buttons, in both idioms.
class GridMenuTest : public GridScreenFixture, public ::testing::WithParamInterface<Device::Idiom> {
protected:
    void SetUp() override {
        GridScreenFixture::SetUp();
        StatusBarState::shared().setHidden(true);
        // Must be set before the screen opens. With 3 pages there is a page after the first, so
        // Next has somewhere to go.
        totalPages = 3;
        // Buttons 7 and 30 are those the two menus hang from. Without them shownMenu would find no
        // view for the popover to point at.
        definitions.insert(QStringLiteral("SCREEN_PAGED"), [] {
            return tableScreenWithButtons(QStringLiteral("SCREEN_PAGED"), {4, 7, 30});
        });
        // The sort test compares the pushed screen's id with this exact spelling, so key, id and
        // expectation change together.
        definitions.insert(QStringLiteral("SCREEN_SORT_GENERA"), [] {
            auto screen = std::make_shared<ScreenData>();
            screen->id = QStringLiteral("SCREEN_SORT_GENERA");
            screen->dataController = QStringLiteral("EditorListController");
            screen->rowView = QStringLiteral("SortRowViewController");
            return screen;
        });
    }
    // The fixture is torn down first, while the bar is still hidden, and only then is the shared
    // state given back.
    void TearDown() override {
        GridScreenFixture::TearDown();
        StatusBarState::shared().setHidden(false);
    }

    MainCollectionViewController* openPaged() {
        return open(QStringLiteral("SCREEN_PAGED"), GetParam() == Device::Idiom::Pad ? kPad : kPhone);
    }

    // The menu shown in the screen's popover, after checking how the popover was made.
    static VerticalMenuViewController* shownMenu(MainCollectionViewController* grid, quint32 button) {
        // Checks with EXPECT and returns null by hand, because ASSERT cannot be used in a function
        // that returns a value. Callers have to test the result before using it.
        TrevanePopoverController* popover = grid->popupController;
        EXPECT_NE(popover, nullptr);
        if (!popover)
            return nullptr;
        auto* menu = qobject_cast<VerticalMenuViewController*>(popover->viewController());
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        // The popover leaves 30 across and 10 down around the menu: a menu of 200 by 180 needs a
        // content size of 230 by 190.
        EXPECT_EQ(popover->contentSize(), menu->menuSize() + QSizeF(30, 10));
        EXPECT_EQ(popover->fromView(), grid->viewForButton(button));
        // Keeps the comparison above from passing with null on both sides, as it would if the
        // button had no view.
        EXPECT_NE(popover->fromView(), nullptr);
        EXPECT_EQ(popover->tint(), 0);
        EXPECT_FALSE(popover->border());
        EXPECT_EQ(popover->closeButton(), nullptr);
        EXPECT_EQ(menu->menuBar(), nullptr);
        EXPECT_TRUE(sameColor(menu->bgColor(), ThemeColors::toolbarColor()));
        // Every item is on screen, across the popover's width.
        EXPECT_EQ(menu->collectionView()->width(), menu->view()->width());
        for (qint64 item = 0; item < menu->menuItems().size(); ++item)
            EXPECT_NE(menu->collectionView()->cellForItem(item), nullptr) << item;
        return menu;
    }

    // Joins each item's text and image as "Next/next", so one list comparison covers wording, icon
    // and order.
    static QStringList texts(const VerticalMenuViewController* menu) {
        QStringList out;
        for (const MenuItemPtr& item : menu->menuItems())
            out.append(item->text + "/" + item->image);
        return out;
    }

    // A press on the menu's item, as a person makes it.
    static void tap(VerticalMenuViewController* menu, qint64 item) {
        // A failed ASSERT leaves only this helper, so the calling test goes on and fails at its
        // own checks.
        CollectionViewCell* cell = menu->collectionView()->cellForItem(item);
        ASSERT_NE(cell, nullptr);
        QTest::mouseClick(cell, Qt::LeftButton);
    }

    // Returns an AssertionResult so that a failure names both colours. The names leave out alpha,
    // though the comparison includes it.
    static ::testing::AssertionResult sameColor(const QColor& a, const QColor& b) {
        return a == b ? ::testing::AssertionSuccess()
                      : ::testing::AssertionFailure()
                            << a.name().toStdString() << " is not " << b.name().toStdString();
    }
};

TEST_P(GridMenuTest, pagerMenuTurnsThePageAndCloses) {
    MainCollectionViewController* grid = openPaged();
    grid->showPagerPopup();
    VerticalMenuViewController* menu = shownMenu(grid, 7);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), QStringList({"Last/last", "Next/next", "Previous/prev", "First/first", "Sort/sort",
                                        "Filter/filter"}));
    // Taken before the tap, because the grid's own pointer is null right after it and could not
    // tell when the popover is really destroyed.
    const QPointer<TrevanePopoverController> popover = grid->popupController.data();
    bridge.clearRequests();
    // Item 1 is Next, so from page 1 both the request and the table in the reply must say page 2.
    tap(menu, 1);
    EXPECT_EQ(grid->popupController, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->dataController->table->CurrentPage == 2; }, 15000));
    EXPECT_EQ(bridge.lastRequest().body.value("Tables").toArray().first().toObject().value("Page").toInt(),
              2);
    // The popover fades out and is released with its menu.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popover.isNull(); }, 3000));
}

// Sort opens the sort editor: in a centred popup on a tablet, pushed on a phone.
TEST_P(GridMenuTest, pagerMenuSortOpensTheEditorByIdiom) {
    MainCollectionViewController* grid = openPaged();
    // A phone pushes the editor through the transition of the screen that opened this one.
    auto link = std::make_shared<Parent>();
    // BaseViewController has a member named screen that the grid's own screen() hides, hence the
    // qualified name.
    link->screen = grid->BaseViewController::screen;
    grid->BaseViewController::parentLink = link;
    grid->showPagerPopup();
    VerticalMenuViewController* menu = shownMenu(grid, 7);
    ASSERT_NE(menu, nullptr);
    // Item 4 is Sort, counted from 0 in the pager menu's order.
    tap(menu, 4);
    EXPECT_EQ(grid->popupController, nullptr);
    // On a tablet the grid stays on top of the stack under the popup. On a phone there is no popup
    // and the editor itself is on top.
    if (GetParam() == Device::Idiom::Pad) {
        ASSERT_NE(grid->simplepopupController, nullptr);
        EXPECT_EQ(window->navigationController()->topViewController(), grid);
    } else {
        EXPECT_EQ(grid->simplepopupController, nullptr);
        auto* pushed = qobject_cast<BaseViewController*>(window->navigationController()->topViewController());
        ASSERT_NE(pushed, nullptr);
        ASSERT_NE(pushed->screen, nullptr);
        EXPECT_EQ(pushed->screen->id, "SCREEN_SORT_GENERA");
    }
}

TEST_P(GridMenuTest, addEditDeleteMenuRunsTheChosenActionAndCloses) {
    MainCollectionViewController* grid = openPaged();
    for (qint64 item : {0, 1, 2}) {
        SCOPED_TRACE(item);
        // Cleared in each round, so a number left by the round before cannot pass for this one.
        grid->dataController->lastClickedButton = 0;
        grid->showAddEditDeletePopup();
        VerticalMenuViewController* menu = shownMenu(grid, 30);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(texts(menu), QStringList({"Add/add", "Edit/edit", "Delete/delete"}));
        // Items 0, 1 and 2 must record buttons 1, 2 and 3. The choice closes the menu, so the next
        // round opens a new one.
        tap(menu, item);
        // The data controller's add, edit or remove ran: it records its button.
        EXPECT_EQ(grid->dataController->lastClickedButton, static_cast<quint64>(item + 1));
        EXPECT_EQ(grid->popupController, nullptr);
    }
}

// TEST_P only defines the bodies; they run once the suite is instantiated with its parameters,
// here the two idioms.
PELLORIN_IN_BOTH_IDIOMS(GridMenuTest);

} // namespace
