// The workspace's frame: where the explorer panel lies, how the workspace lays itself out after a
// rotation, how it closes what a dialog opened, and how it is left.
#include "VisualStudioWindowFixture.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioExplorerPanelFrame.h"
#include "modules/visualstudio/VisualStudioScreenFactory.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/ViewTag.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/controls/DisclosureView.h"
#include "shell/presentation/FileBrowserDialog.h"
#include "shell/theme/Theme.h"
#include "support/ModuleWindowFixture.h"

namespace {

// Checks the panel's frame first as plain arithmetic on given measures, then in a live window,
// where a workspace runs against canned bridge replies. The window tests run once at a phone's
// size and once at a tablet's, and branch on tablet() where the two differ. Their shared helper
// files the solution's reply and sets the solution before it presses the explorer button, because
// that press is what loads the list. Layout, replies and navigation settle in the event loop, so
// the tests wait for a condition before they compare.
TEST(VisualStudioExplorerPanelFrameTest,
     thePanelHangsBelowTheMenuBarAndReachesDownByTheBoundsLessStripAndStatusBar) {
    using VisualStudioExplorerPanelFrame::frame;
    using VisualStudioExplorerPanelFrame::Measures;
    struct Case {
        const char* what;
        // A case names just the measures that matter to it and the rest keep their defaults, so
        // the portrait tablet and the landscape phone are worked out without a status bar.
        Measures measures;
        QRectF expected;
    };
    // The anchor is the menu bar: 30 high below the top inset.
    const Case cases[] = {
        {"tablet: 400 wide at the bar's x",
         {.pad = true,
          .width = 1024,
          .height = 768,
          .tabStrip = 30,
          .statusBar = 20,
          .anchor = {0, 0, 1024, 30}},
         {0, 30, 400, 718}},
        {"tablet in portrait",
         {.pad = true, .width = 768, .height = 1024, .tabStrip = 30, .anchor = {0, 0, 768, 30}},
         {0, 30, 400, 994}},
        {"phone in portrait: the whole width",
         {.width = 390, .height = 844, .tabStrip = 30, .statusBar = 20, .anchor = {0, 20, 390, 30}},
         {0, 50, 390, 794}},
        {"phone in landscape: as wide as the bounds are high",
         {.landscape = true, .width = 844, .height = 390, .tabStrip = 30, .anchor = {0, 0, 844, 30}},
         {0, 30, 390, 360}},
        {"notched phone: the inset for both the top and the status bar",
         {.notched = true,
          .width = 390,
          .height = 844,
          .tabStrip = 30,
          .statusBar = 20,
          .safeTop = 47,
          .anchor = {0, 47, 390, 30}},
         {0, 77, 390, 767}},
    };
    // The top is the anchor's y plus its height, and the height is the bounds less strip and
    // status bar: the first tablet gives 0 + 30 = 30 and 768 - 30 - 20 = 718. With a notch safeTop
    // replaces the status bar, so the last case gives 47 + 30 = 77 and 844 - 30 - 47 = 767. A
    // phone's panel is as wide as the shorter side, 390 either way up.
    for (const Case& c : cases)
        EXPECT_EQ(frame(c.measures), c.expected) << c.what;
}

// Sizes are taken from GetParam() and not written out, so that one test body serves both window
// sizes.
class VisualStudioWorkspaceLayoutTest : public VisualStudioWindowFixture {
protected:
    // The workspace with a solution whose root lists a project, a reference and a file, panel shown.
    VisualStudioViewController* openWorkspaceWithPanel() {
        // The reply must be filed before the button is pressed, since showing the panel sends
        // OpenSolution for the current solution.
        bridge.addReply(kVisualStudioService, QStringLiteral("OpenSolution"),
                        tableReply(kExplorerColumns, {{"p1", "Shop", "Project", "", "0", ""},
                                                      {"r1", "System", "Reference", "", "0", ""},
                                                      {"f1", "Cart.cs", "File", "", "0", "C:/src/Cart.cs"}}));
        VisualStudioViewController* workspace = openWorkspace();
        workspace->solution = file(QStringLiteral("Shop.sln"), QStringLiteral("C:/src/Shop.sln"));
        const MenuItemPtr button = workspace->menuItems()[0];
        button->menuItemHandler(button);
        // This helper returns a pointer, so it can't use the ASSERT macros, which return void. A
        // failure here is recorded but the test goes on.
        EXPECT_TRUE(workspace->explorerVisible());
        EXPECT_NE(waitForItem(QStringLiteral("Cart.cs")), nullptr);
        return workspace;
    }

    // The height the panel reaches down: the bounds less the tab strip; the desktop has no status bar.
    static int panelHeight(const QSize& window) { return window.height() - 30; }
};

TEST_P(VisualStudioWorkspaceLayoutTest, afterARotationTheBarThePagesAndThePanelTakeTheNewSize) {
    VisualStudioViewController* workspace = openWorkspaceWithPanel();
    SourceContentViewController* page = workspace->addSourcePage(
        QStringLiteral("int a;\n"), QStringLiteral("Cart.cs"), QStringLiteral("C:/src/Cart.cs"),
        QStringLiteral("f1"), VisualStudioViewController::getSyntax(QStringLiteral("int"), QString()));
    // The page is as high as the longer side of the window, 844 on the phone and 1024 on the
    // tablet. Waiting for that first gives the rotation a settled layout to start from.
    const int tall = std::max(GetParam().width(), GetParam().height());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->contentSize().height() == tall; }, kScreenWait))
        << page->contentSize().width() << "x" << page->contentSize().height();

    const QSize turned = GetParam().transposed();
    // The device's reported size is turned before the window is, so that the two agree when the
    // resize sets off a layout.
    Device::setOverrideForTesting(QSizeF(turned), tablet() ? Device::Idiom::Pad : Device::Idiom::Phone);
    window->resize(turned);

    NavigationController* panel = workspace->explorerPanel();
    // The phone starts upright and is turned to 844 x 390, so its panel becomes 390 wide, the new
    // height. The tablet keeps 400 in both directions.
    const int wide = tablet() ? 400 : (turned.width() > turned.height() ? turned.height() : turned.width());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The page's height is the longer side before and after the turn, so it can't show
            // that the layout has run. The bar's width and the panel's geometry do: on the phone
            // they become 844 and 390 x 360.
            return workspace->menubarView()->width() == turned.width() &&
                   page->contentSize().height() == std::max(turned.width(), turned.height()) &&
                   panel->geometry() == QRect(0, 30, wide, panelHeight(turned));
        },
        kScreenWait))
        << "bar " << workspace->menubarView()->width() << ", page " << page->contentSize().width() << "x"
        << page->contentSize().height() << ", panel " << panel->geometry().width() << "x"
        << panel->geometry().height();
    EXPECT_TRUE(workspace->explorerVisible());
    EXPECT_LE(page->contentSize().width(), turned.width());
    EXPECT_GE(page->contentSize().height(), page->contentSize().width())
        << "a source page is never less high than wide";
    EXPECT_EQ(workspace->multiTab()->width(), turned.width());
}

TEST_P(VisualStudioWorkspaceLayoutTest, aTabletFramesThePanelInTheBarColourAndAPhoneDoesNot) {
    VisualStudioViewController* workspace = openWorkspaceWithPanel();
    NavigationController* panel = workspace->explorerPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->geometry(), QRect(0, 30, tablet() ? 400 : GetParam().width(), panelHeight(GetParam())));

    const QImage picture = panel->grab().toImage();
    const QColor bar = Theme::current()->toolbarColor();
    const int middle = picture.height() / 2;
    const int border = VisualStudioExplorerPanelFrame::borderWidth;
    if (!tablet()) {
        // Without a border there is nothing to inset, so a phone's panel must have no margins at
        // all.
        EXPECT_EQ(panel->contentsMargins(), QMargins());
        return;
    }
    // One point lies on each edge, and the left edge is tried at its outermost and innermost
    // border pixel, 0 and borderWidth - 1, so a border that is too thin fails.
    for (const QPoint& at :
         {QPoint(0, middle), QPoint(border - 1, middle), QPoint(picture.width() - 1, middle),
          QPoint(picture.width() / 2, picture.height() - 1), QPoint(picture.width() / 2, 0)})
        EXPECT_EQ(picture.pixelColor(at), bar) << at.x() << "," << at.y();
    EXPECT_NE(picture.pixelColor(QPoint(border + 20, middle)), bar) << "inside the border is the list";
}

TEST_P(VisualStudioWorkspaceLayoutTest, aReferenceRowHasNoDisclosureWhileItsSiblingsHaveOne) {
    VisualStudioViewController* workspace = openWorkspaceWithPanel();
    QMap<QString, QRect> arrows;
    for (QWidget* cell : workspace->explorerPanel()->findChildren<QWidget*>()) {
        if (!cell->inherits("CollectionViewCell") || !cell->isVisible())
            continue;
        const QString spoken = QAccessible::queryAccessibleInterface(cell)->text(QAccessible::Name);
        // The map is keyed by the row's accessible name. Three entries therefore mean three
        // differently named rows, each with a disclosure view under tag 2000, the reference
        // included.
        if (auto* arrow = viewWithTag<DisclosureView>(cell, 2000))
            arrows.insert(spoken, arrow->geometry());
    }
    ASSERT_EQ(arrows.size(), 3) << arrows.keys().join(" | ").toStdString();
    for (auto at = arrows.cbegin(); at != arrows.cend(); ++at) {
        SCOPED_TRACE(at.key().toStdString());
        // The reference row still has its disclosure view, but with an empty geometry. Both
        // directions are checked: System must be empty and the other two must not.
        EXPECT_EQ(at.value().isEmpty(), at.key().contains(QStringLiteral("System")));
    }
}

TEST_P(VisualStudioWorkspaceLayoutTest, dismissingAPopupClosesItOnATabletAndGoesBackToTheWorkspaceOnAPhone) {
    VisualStudioViewController* workspace = openWorkspace();
    NavigationController* navigation = window->navigationController();
    if (tablet()) {
        workspace->showPopupController(new BaseViewController, QSizeF(300, 200), 0, workspace->menubarView(),
                                       false);
        ASSERT_TRUE(workspace->popupController);
        workspace->dismissPopup();
        EXPECT_FALSE(workspace->popupController);
        EXPECT_EQ(navigation->topViewController(), workspace);
        return;
    }
    // A dialog that pushed two levels.
    navigation->pushViewController(new MainCollectionViewController);
    navigation->pushViewController(new MainCollectionViewController);
    // The four are the screen below the workspace, the workspace and the two just pushed.
    // Dismissing has to drop both pushed levels in one go and stop at depth 2.
    ASSERT_EQ(navigation->depth(), 4);

    workspace->dismissPopup();

    ASSERT_TRUE(QTest::qWaitFor([&] { return navigation->topViewController() == workspace; }, kScreenWait));
    EXPECT_EQ(navigation->depth(), 2);
}

TEST_P(VisualStudioWorkspaceLayoutTest, exitAndHomeLeaveTheWorkspace) {
    for (const char* way : {"Exit", "Home"}) {
        SCOPED_TRACE(way);
        VisualStudioViewController* workspace = openWorkspace();
        // Leaving may destroy the workspace. A QPointer then turns null, whereas a raw pointer
        // would dangle and might even match a new object at the same address.
        const QPointer<VisualStudioViewController> shown(workspace);
        if (QString::fromLatin1(way) == QStringLiteral("Exit")) {
            const MenuItemPtr exit = workspace->menuItems()[1]->childs[4];
            ASSERT_EQ(exit->text, QStringLiteral("Exit"));
            exit->menuItemHandler(exit);
            EXPECT_EQ(workspace->lastClickedMenuItem, exit);
        } else {
            // The slot is called by name with a null sender, so no button has to be found on the
            // screen.
            QMetaObject::invokeMethod(workspace->dataController.get(), "homeTouched",
                                      Q_ARG(QObject*, nullptr));
        }
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return window->navigationController()->topViewController() != shown.data(); },
            kScreenWait));
        EXPECT_EQ(window->navigationController()->depth(), 1);
    }
}

// A template dialog as the workspace sees it when it answers.
class TemplateDialog : public QObject, public FileBrowserDialog {
public:
    // The tag is what tells the two kinds of template apart when the dialog is handed to
    // fileBrowseCompleted.
    explicit TemplateDialog(const QString& tag) { type = tag; }
};

TEST_P(VisualStudioWorkspaceLayoutTest, aChosenTemplateAsksTheExplorerForTheNameAndSendsItsOneCall) {
    bridge.addReply(kVisualStudioService, QStringLiteral("NewProject"), single(true, {"Project added."}));
    bridge.addReply(kVisualStudioService, QStringLiteral("AddItem"), single(true, {"Item added."}));
    struct Case {
        const char* tag;
        const char* menu; // the item chosen before the dialog
        const char* method;
        QJsonArray parameters;
    };
    // The two calls take the same values in a different order: NewProject has the name before the
    // template, AddItem the template before the name.
    const Case cases[] = {
        {"ProjectTemplates",
         "New Project",
         "NewProject",
         {kConnection, "", "Shop2", "T:/Library.vstemplate"}},
        {"ItemTemplates", "New Item", "AddItem", {kConnection, "", "T:/Library.vstemplate", "Shop2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        VisualStudioViewController* workspace = openWorkspaceWithPanel();
        // The menu choice is set directly instead of through the item's handler, so that the test
        // can supply the dialog's answer itself.
        for (const MenuItemPtr& item : workspace->menuItems()[3]->childs)
            if (item->text == QString::fromLatin1(c.menu))
                workspace->lastClickedMenuItem = item;
        TemplateDialog dialog(QString::fromLatin1(c.tag));
        auto chosen = std::make_shared<FileInfo>();
        chosen->name = QStringLiteral("Library.vstemplate");
        chosen->fullName = QStringLiteral("T:/Library.vstemplate");

        workspace->fileBrowseCompleted(chosen, &dialog);

        EXPECT_EQ(workspace->lastSelectedTemplate(), chosen->fullName);
        QAccessibleInterface* name = waitFor(QStringLiteral("Name"), QAccessible::EditableText);
        ASSERT_NE(name, nullptr);
        ASSERT_TRUE(AccessibleTree::typeInto(name, QStringLiteral("Shop2")));
        QAccessibleInterface* save = waitFor(QStringLiteral("Save"), QAccessible::Button);
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(AccessibleTree::press(save));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return requestsOf(QString::fromLatin1(c.method)) == 1; }, kScreenWait));
        EXPECT_EQ(lastParametersOf(QString::fromLatin1(c.method)), c.parameters);
        // Each case starts with a new window and an empty request list. Without the clearing,
        // requests of an earlier case would still be counted and read by the next one.
        window.reset();
        bridge.clearRequests();
    }
}

// The phone starts upright and the tablet lying, so the rotation test covers a turn in each
// direction.
INSTANTIATE_TEST_SUITE_P(Idioms, VisualStudioWorkspaceLayoutTest,
                         ::testing::Values(QSize(390, 844), QSize(1024, 768)));

} // namespace
