/*
 * Checks what a grid screen raises over itself: which editor a toolbar word leads to and in what
 * container, what closes an open popup, and where a button's menu lands. Each test opens a grid
 * through the fixture's open(), calls the grid's own methods, then reads simplepopupController,
 * popupController or the navigation stack for the outcome. The screens come from the fixture's
 * definitions map, so the editors are found by id only because SetUp adds them there.
 */
#include "GridScreenFixture.h"
#include "PopoverTestSupport.h"
#include "platform/ui/NavigationViewController.h"
#include "shell/popover/TrevaneTouchView.h"

namespace {

// The popups of a grid screen: the filter and sort editors, and the menus of its toolbar buttons.
class GridPopupTest : public GridScreenFixture {
protected:
    void SetUp() override {
        GridScreenFixture::SetUp();
        // The state is shared by the whole process, so TearDown has to undo this. With the bar
        // hidden, the exact popup frames can be worked out from the bare window size.
        StatusBarState::shared().setHidden(true);
        for (const char* id : {"SCREEN_SORT_GENERA", "SCREEN_INQUERY_GENERAL"}) {
            const QString screenId = QString::fromLatin1(id);
            // Captures the id by value, because the factory runs later, when the screen is looked
            // up and the loop is long over.
            definitions.insert(screenId, [screenId] {
                auto screen = std::make_shared<ScreenData>();
                screen->id = screenId;
                screen->title = screenId;
                screen->dataController = QStringLiteral("EditorListController");
                screen->rowView = QStringLiteral("SortRowViewController");
                return screen;
            });
        }
        definitions.insert(QStringLiteral("SCREEN_PAGED"), [] {
            return tableScreenWithButtons(QStringLiteral("SCREEN_PAGED"), {4, 7, 30});
        });
    }
    void TearDown() override {
        GridScreenFixture::TearDown();
        StatusBarState::shared().setHidden(false);
    }
};

// A tablet opens the editors as centred 500 x 500 popups with a navigation bar; a phone pushes them.
TEST_F(GridPopupTest, filterAndSortEditorsOpenByIdiom) {
    struct Case {
        const char* word;
        QSize size;
        const char* screenId;
    };
    for (const Case& c :
         {Case{"Sort", kPad, "SCREEN_SORT_GENERA"}, Case{"InQuery", kPad, "SCREEN_INQUERY_GENERAL"},
          Case{"Sort", kPhone, "SCREEN_SORT_GENERA"}, Case{"InQuery", kPhone, "SCREEN_INQUERY_GENERAL"}}) {
        SCOPED_TRACE(std::string(c.word) + (c.size == kPad ? " tablet" : " phone"));
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), c.size);
        // The row is chosen before the editor opens; the parent link checked at the end must carry
        // valid data.
        grid->selectedRow = 1;
        grid->showPopup(QString::fromLatin1(c.word), QStringLiteral("Menu"));
        BaseViewController* editor = nullptr;
        if (c.size == kPad) {
            SimplePopupViewController* popup = grid->simplepopupController;
            ASSERT_NE(popup, nullptr);
            // The popup holds a navigation controller rather than the editor itself, so the editor
            // is that stack's root.
            auto* stack = qobject_cast<NavigationViewController*>(popup->viewController());
            ASSERT_NE(stack, nullptr);
            editor = qobject_cast<MainCollectionViewController*>(stack->rootViewController());
            EXPECT_TRUE(popup->withBorder());
            // Centred in the 1024 x 768 window: (1024 - 500) / 2 = 262 and (768 - 500) / 2 = 134.
            EXPECT_EQ(popup->contentView()->geometry(), QRect(262, 134, 500, 500));
            EXPECT_EQ(window->navigationController()->topViewController(), grid);
            // The editor shows its records in the popup.
            QTRY_VERIFY_WITH_TIMEOUT(rowsShown(static_cast<MainCollectionViewController*>(editor)) == 2,
                                     5000);
        } else {
            EXPECT_EQ(grid->simplepopupController, nullptr);
            editor = qobject_cast<BaseViewController*>(window->navigationController()->topViewController());
        }
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor->screen, nullptr);
        EXPECT_EQ(editor->screen->id, QString::fromLatin1(c.screenId));
        EXPECT_EQ(editor->callingViewController, grid);
        ASSERT_NE(editor->parentLink, nullptr);
        EXPECT_EQ(editor->parentLink->dataController, grid->dataController.get());
        EXPECT_TRUE(editor->parentLink->data.isValid());
        // Drops this case's window before open() overrides the device size for the next one.
        window.reset();
    }
}

// A pager word and the add/edit/delete actions close the menu they came from.
TEST_F(GridPopupTest, pagerAndEditActionsCloseTheOpenPopup) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_PAGED"), kPad);
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        // Both kinds of popup are raised in each round; the popover is the one whose closing is
        // checked directly.
        grid->showSimplePopupcontroller(new PopupContent, QSizeF(200, 200), QPointF(0, 0), false);
        grid->showPopupController(new PopupContent, QSizeF(200, 200), TrevanePopoverController::ArrowNone,
                                  nullptr, false);
        // The grid's own pointer must be null right after the action, while the popover object may
        // live a little longer. This guard lets the test wait for its deletion.
        const QPointer<TrevanePopoverController> popover = grid->popupController.data();
        if (step == 0)
            grid->navigatePage(QStringLiteral("Next"));
        else
            grid->AddEditDeleteAction(4);
        EXPECT_EQ(grid->popupController, nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(popover.isNull(), 3000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(window->rootView()->findChildren<TrevaneTouchView*>().size(), 0, 3000);
}

// A toolbar button's menu: a borderless popover without arrow or Close button, above the button.
TEST_F(GridPopupTest, aButtonMenuOpensAboveItsButton) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_PAGED"), kPad);
    QWidget* pager = grid->viewForButton(7);
    ASSERT_NE(pager, nullptr);
    // Buttons 7 and 30 must have views of their own, while 1 is not in this screen's toolbar and
    // so has none.
    EXPECT_NE(grid->viewForButton(30), nullptr);
    EXPECT_NE(grid->viewForButton(30), pager);
    EXPECT_EQ(grid->viewForButton(1), nullptr);
    grid->showMenuPopup(new PopupContent, QSizeF(150, 240), 7);
    TrevanePopoverController* menu = grid->popupController;
    ASSERT_NE(menu, nullptr);
    // Asked for at 150 x 240, the menu ends up 30 wider and 10 taller.
    EXPECT_EQ(menu->contentSize(), QSizeF(180, 250));
    EXPECT_EQ(menu->fromView(), pager);
    EXPECT_EQ(menu->closeButton(), nullptr);
    EXPECT_EQ(menu->tint(), 0);
    EXPECT_FALSE(menu->border());
    EXPECT_EQ(menu->contentView()->arrowDirection(), TrevanePopoverController::ArrowNone);
    // Mapped into the root view's coordinates, so that it can be compared with the menu's frame.
    const QRect button(pager->mapTo(window->rootView(), QPoint(0, 0)), pager->size());
    const QRect frame = menu->contentView()->geometry();
    // QRect::bottom() is the last row inside the rectangle, so adding 1 demands that menu and
    // button touch without a gap or an overlap.
    EXPECT_EQ(frame.bottom() + 1, button.top());
    EXPECT_NEAR(frame.center().x(), button.center().x(), 1);
}

} // namespace
