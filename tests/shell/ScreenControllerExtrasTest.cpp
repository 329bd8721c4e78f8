/*
 * Checks the hooks through which the shell reaches its grid and list controllers: the rollback on
 * Close, telling the two bars' buttons apart, the choice callback, and the names a theme reload
 * looks up at run time. The first test points the process-wide store at a temporary folder and
 * resets it at the end.
 */
#include "core/store/Bridge.h"
#include "core/store/StoreStack.h"
#include "framework/data/TableDataController.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "shell/ShellClasses.h"
#include "shell/controllers/ListSelectViewController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/rows/RowViewContoller.h"

#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Closing an add or edit popover discards what the form left unsaved; other closes keep it.
TEST(ScreenControllerExtrasTest, closeButtonRollsBackOnlyAnAddOrEdit) {
    QTemporaryDir folder;
    StoreStack::shared().resetForTesting(folder.path());
    struct Case {
        quint64 lastClickedButton;
        qint64 bridgesLeft;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.lastClickedButton);
        MainCollectionViewController grid;
        grid.dataController = std::make_shared<TableDataController>();
        grid.dataController->lastClickedButton = c.lastClickedButton;
        // Added but not saved, and still counted: with button 4 the count stays 1, while with 1 or
        // 2 the close call brings it back to 0.
        Bridge::Add()->setServer("unsaved");
        grid.closebuttonClicked(nullptr);
        EXPECT_EQ(Bridge::Count(), c.bridgesLeft);
        // Removes the bridge that case 4 keeps; a case placed after it would otherwise start with
        // one too many.
        StoreStack::shared().rollbackContext();
    }
    // The store is reset while the temporary folder still exists; QTemporaryDir removes the folder
    // on return.
    StoreStack::shared().resetForTesting();
}

TEST(ScreenControllerExtrasTest, tellsANavigationBarButtonFromABottomToolbarButton) {
    MainWindow window;
    window.resize(800, 600);
    auto* screen = new MainCollectionViewController;
    window.navigationController()->setRootViewController(screen);
    window.show();
    // The two buttons differ only in the bar that is their parent. As locals declared after the
    // window they are destroyed first and leave their parents, so the window does not delete them
    // a second time.
    QToolButton top(window.navigationController()->navigationBar());
    QToolButton bottom(window.navigationController()->toolbar());
    EXPECT_TRUE(screen->isButtonInTopBar(&top));
    EXPECT_FALSE(screen->isButtonInTopBar(&bottom));
    EXPECT_FALSE(screen->isButtonInTopBar(nullptr));
}

TEST(ScreenControllerExtrasTest, listSelectKeepsItsChoicesAndCallback) {
    QVariant chosen;
    qint64 chosenIndex = -1;
    ListSelectViewController list({"a", "b"}, [&](const QVariant& row, qint64 index) {
        chosen = row;
        chosenIndex = index;
    });
    ASSERT_EQ(list.rows.size(), 2);
    list.listSelectHandler(list.rows[1], 1);
    EXPECT_EQ(chosen.toString(), "b");
    EXPECT_EQ(chosenIndex, 1);
}

// A theme reload finds the bars and rebuilds the row view through these, without naming grid classes.
TEST(ScreenControllerExtrasTest, themeReloadReachesTheBarsAndTheRowView) {
    registerShellClasses();
    MainWindow window;
    window.resize(800, 600);
    auto* grid = new MainCollectionViewController;
    auto screen = std::make_shared<ScreenData>();
    screen->id = "SCREEN_PLAIN";
    screen->rowView = "ColumnsRowViewController";
    const quint32 buttons[] = {1, 4};
    screen->buttonBits = BitManager::createButtonVector(buttons, 2);
    grid->setScreen(screen);
    window.navigationController()->setRootViewController(grid);
    window.show();
    // An unknown property reads as null too, so a non-null value proves both that the name exists
    // and that the bar is set.
    EXPECT_NE(grid->property("toolBar").value<QObject*>(), nullptr);
    EXPECT_EQ(grid->property("toptoolBar").value<QObject*>(), nullptr);
    const RowViewContoller* before = grid->rowViewContoller();
    ASSERT_NE(before, nullptr);
    // invokeMethod looks the method up by name and returns false if there is none, so this catches
    // a rename that the compiler would let through.
    ASSERT_TRUE(QMetaObject::invokeMethod(grid, "reloadRowViewController"));
    // Only the address is compared; the old row view may no longer exist after the reload.
    EXPECT_NE(grid->rowViewContoller(), before);
    EXPECT_STREQ(grid->rowViewContoller()->metaObject()->className(), "ColumnsRowViewController");
    EXPECT_TRUE(QMetaObject::invokeMethod(grid, "setBackGround"));
}

} // namespace
