// The workspace in a main window: its menu tree, source tabs opened from the PC, and Save.
#include "VisualStudioWindowFixture.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/popover/TrevanePopoverController.h"
#include "support/ModuleWindowFixture.h"

#include <QTextBlock>
#include <QTextLayout>

namespace {

// Drives the workspace through the handlers and slots that its menus and buttons call, and checks
// what reaches the bridge and what the window then shows. Replies are filed before the action that
// asks for them, and the requests are read back by method name with the connection as first
// parameter. A file travels from DownloadFileContent into a tab and its coloured page, and back
// through SaveFile. The solution travels from OpenSolution into the explorer panel, where a tapped
// row fetches its children as a further level.
class VisualStudioWorkspaceTest : public VisualStudioWindowFixture {};

TEST_P(VisualStudioWorkspaceTest, theMenuBarHoldsTheFiveMenusInOrderAndGatesOnTheSolution) {
    VisualStudioViewController* workspace = openWorkspace();

    // The tree is flattened to one "menu:child,child" string per menu, so a single comparison
    // covers captions, order and nesting. The explorer button has neither caption nor children and
    // comes out as ":".
    QStringList tree;
    for (const MenuItemPtr& menu : workspace->menuItems()) {
        QStringList children;
        for (const MenuItemPtr& child : menu->childs)
            children.append(child->text);
        tree.append(menu->text + QStringLiteral(":") + children.join(QLatin1Char(',')));
    }
    EXPECT_EQ(tree, (QStringList{":", "Solution:Open,New,Close,Add Solution Folder,Exit",
                                 "View:Solution Explorer,Errors,Unit Test,Object Browser",
                                 "Project:Add Folder,New Project,New Item,Add Existing Project,Add Existing "
                                 "Item,Add Reference",
                                 "Build:Build Solution,Rebuild Solution,Clean Solution,Build Project,Rebuild "
                                 "Project,Clean Project,Configuration"}));
    EXPECT_EQ(workspace->menuItems()[0]->image, QStringLiteral("explorer"));

    struct Case {
        int menu;
        int item; // -1: the menu's own item
        bool remembered;
    };
    const Case cases[] = {
        {0, -1, false}, // the explorer button
        {2, 0, false},  // Solution Explorer
        {1, 2, false},  // Close without a solution
        {3, 0, true},   // Add Folder: remembered, then does nothing without a solution
    };
    for (const Case& c : cases) {
        // The trace number packs both indexes: 12 is item 2 of menu 1, 30 is item 0 of menu 3, and
        // -1 is the explorer button.
        SCOPED_TRACE(c.menu * 10 + c.item);
        // Cleared for each case, so that an item remembered by an earlier one can't pass for this
        // one's.
        workspace->lastClickedMenuItem.reset();
        const MenuItemPtr item =
            c.item < 0 ? workspace->menuItems()[c.menu] : workspace->menuItems()[c.menu]->childs[c.item];
        item->menuItemHandler(item);
        EXPECT_EQ(workspace->lastClickedMenuItem == item, c.remembered);
    }
    // An empty FileInfo is enough: Close depends on a solution being set, not on what it holds.
    // The same item was not remembered in the loop above, when there was none.
    workspace->solution = std::make_shared<FileInfo>();
    const MenuItemPtr close = workspace->menuItems()[1]->childs[2];
    close->menuItemHandler(close);
    EXPECT_EQ(workspace->lastClickedMenuItem, close);
}

TEST_P(VisualStudioWorkspaceTest, aFileOpensColouredOnceAndSavingSendsTheEditedTextOfAFilePageOnly) {
    // The reply carries three values: the text, the keywords separated by line breaks, and the
    // pattern for comments. The keywords end up split in page->syntax.
    bridge.addReply(kVisualStudioService, QStringLiteral("DownloadFileContent"),
                    single(true, {"int a; // int\n", "int\r\nif", "//[^\\n]*"}));
    bridge.addReply(kVisualStudioService, QStringLiteral("SaveFile"), single(true, {"Saved."}));
    VisualStudioViewController* workspace = openWorkspace();

    workspace->openFile(QStringLiteral("f1"), QStringLiteral("Cart.cs"), QStringLiteral("C:/src/Cart.cs"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return workspace->currentSourcePage() != nullptr; }, kWait));
    SourceContentViewController* page = workspace->currentSourcePage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->colourings() == 1; }, kWait));
    // The first line is "int a; // int". Its two ranges are the leading keyword and the comment;
    // the int inside the comment must not add a third.
    EXPECT_EQ(page->source()->document()->firstBlock().layout()->formats().size(), 2);
    EXPECT_EQ(page->syntax.keywords, (QStringList{"int", "if"}));
    EXPECT_EQ(lastParametersOf(QStringLiteral("DownloadFileContent")), (QJsonArray{kConnection, "f1"}));

    workspace->openFile(QStringLiteral("f1"), QStringLiteral("Cart.cs"), QStringLiteral("C:/src/Cart.cs"));
    // Lets a request sent by mistake go out before the count is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsOf(QStringLiteral("DownloadFileContent")), 1) << "an open file is only shown again";
    EXPECT_EQ(workspace->multiTab()->tabPages().size(), 1);

    // Saving must send what the editor holds now, not the text that was downloaded, together with
    // the file's id and path.
    page->source()->setPlainText(QStringLiteral("int b;\n"));
    QMetaObject::invokeMethod(workspace->dataController.get(), "saveTouched", Q_ARG(QObject*, nullptr));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("SaveFile")),
              (QJsonArray{kConnection, "f1", "C:/src/Cart.cs", "int b;\n"}));

    // The same page is relabelled, so its kind is the one thing that differs from the save that
    // worked. The count of SaveFile calls has to stay at 1.
    page->sourceFile = SourceContentViewController::Decompiled;
    QMetaObject::invokeMethod(workspace->dataController.get(), "saveTouched", Q_ARG(QObject*, nullptr));
    QCoreApplication::processEvents();
    EXPECT_EQ(requestsOf(QStringLiteral("SaveFile")), 1) << "a decompiled page is not saved";

    // Closing the tab asks nothing.
    workspace->deleteTab(workspace->multiTab()->tabPages().first());
    EXPECT_EQ(alerts.count(), 1);
}

TEST_P(VisualStudioWorkspaceTest, aFileReplyWithoutItsTextSaysSoAndOpensNoTab) {
    // The reply reports success but has one value where a full one has three. That is treated as a
    // missing result: an alert appears and no half-filled tab is left behind.
    bridge.addReply(kVisualStudioService, QStringLiteral("DownloadFileContent"), single(true, {"int a;"}));
    VisualStudioViewController* workspace = openWorkspace();

    workspace->openFile(QStringLiteral("f1"), QStringLiteral("Cart.cs"), QStringLiteral("C:/src/Cart.cs"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, kWait));
    EXPECT_EQ(alerts.shown()[0].message, QStringLiteral("The bridge reported success but sent no result."));
    EXPECT_TRUE(workspace->multiTab()->tabPages().isEmpty());
}

TEST_P(VisualStudioWorkspaceTest, theExplorerButtonTogglesThePanelWhichListsTheSolutionAndOpensLevels) {
    bridge.addReply(kVisualStudioService, QStringLiteral("OpenSolution"),
                    tableReply(kExplorerColumns, {{"p1", "Shop", "Project", "", "0", ""}}));
    bridge.addReply(kVisualStudioService, QStringLiteral("GetSolutionChild"),
                    tableReply(kExplorerColumns, {{"f1", "Cart.cs", "File", "", "0", "C:/src/Cart.cs"}}));
    VisualStudioViewController* workspace = openWorkspace();
    // Set before the button is pressed, because the panel takes both its title and the path for
    // OpenSolution from it.
    workspace->solution = file(QStringLiteral("Shop.sln"), QStringLiteral("C:/src/Shop.sln"));
    const MenuItemPtr button = workspace->menuItems()[0];

    button->menuItemHandler(button);

    ASSERT_TRUE(workspace->explorerVisible());
    NavigationController* panel = workspace->explorerPanel();
    EXPECT_EQ(panel->width(), tablet() ? 400 : GetParam().width());
    // The window's own toolbar gives way while the panel is shown.
    EXPECT_TRUE(window->navigationController()->isToolbarHidden());
    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("OpenSolution")) == 1; }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("OpenSolution")), (QJsonArray{kConnection, "C:/src/Shop.sln"}));
    auto* root = qobject_cast<MainCollectionViewController*>(panel->topViewController());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->title(), QStringLiteral("Shop.sln"));
    // The data controller is tested for null first, so the wait also covers the time before the
    // list has one.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return root->dataController && root->dataController->count() == 1; }, kWait));

    // Rows are the explorer's own: caption with image and disclosure.
    EXPECT_NE(waitForItem(QStringLiteral("Shop")), nullptr);

    // Row 0 is the project, and its id p1 becomes the parameter of GetSolutionChild. The children
    // open as a second level inside the panel, not in the window's navigation.
    QMetaObject::invokeMethod(root->dataController.get(), "tapOnDisclosure", Q_ARG(qint64, 0));

    ASSERT_TRUE(QTest::qWaitFor([&] { return requestsOf(QStringLiteral("GetSolutionChild")) == 1; }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetSolutionChild")), (QJsonArray{kConnection, "p1"}));
    EXPECT_EQ(panel->depth(), 2);

    // The add menu: the workspace's seven adds in a popover, in order.
    auto* level = qobject_cast<BaseViewController*>(panel->topViewController());
    ASSERT_TRUE(level);
    QMetaObject::invokeMethod(level->dataController.get(), "addTouched", Q_ARG(QObject*, nullptr));
    ASSERT_TRUE(level->popupController);
    QStringList adds;
    // The captions are read from the workspace's list; of the popover itself the test checks that
    // it opened.
    for (const MenuItemPtr& item : workspace->addMenuItems())
        adds.append(item->text);
    EXPECT_EQ(adds, (QStringList{"Add Solution Folder", "Add Folder", "New Project", "New Item",
                                 "Add Existing Project", "Add Existing Item", "Add Reference"}));
    level->dismissPopup();

    // The same handler now hides the panel. The pointer taken earlier is still used afterwards, so
    // hiding must not destroy the panel.
    button->menuItemHandler(button);
    EXPECT_FALSE(workspace->explorerVisible());
    EXPECT_FALSE(panel->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioWorkspaceTest,
                         ::testing::Values(QSize(390, 844), QSize(1024, 768)));

} // namespace
