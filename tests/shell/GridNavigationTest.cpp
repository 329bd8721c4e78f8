/*
 * Drives a grid within its navigation stack over the fixture's bridge: opening a child, searching,
 * turning pages, switching tables, going home and failing to reach the server. Most tests open a
 * screen, act on it through its widgets or controller, and then read the stack, the bars and the
 * data controller. The overlay count hudCount rises and falls through the event loop, so it is
 * awaited before anything that depends on a finished load. Fixture fields such as totalPages and
 * secondTable must be set before the screen that needs them opens. Tests that open more than one
 * window destroy the old one first.
 */
#include "GridScreenFixture.h"

#include "core/bridge/BridgeResponse.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/PickerWheel.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/DisclosureView.h"
#include "shell/rows/RowViewContoller.h"
#include "shell/theme/Theme.h"

#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace {

class GridNavigationTest : public GridScreenFixture {
protected:
    void SetUp() override {
        GridScreenFixture::SetUp();
        // The screen that a disclosure tap on SCREEN_TABLES leads to. Its own title lets the test
        // tell the child's navigation bar from the parent's.
        definitions.insert(QStringLiteral("SCREEN_CHILD"), [] {
            auto screen = tableScreen();
            screen->id = QStringLiteral("SCREEN_CHILD");
            screen->title = QStringLiteral("Columns");
            screen->disclosure = false;
            return screen;
        });
    }
};

// The tap selects the row, pushes the child and gives it a link back to the parent's screen, data
// controller and row. The push is complete when the click returns; only the child's own rows have
// to be waited for.
TEST_F(GridNavigationTest, disclosureTapOpensTheChildScreenWithItsParentLink) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    bridge.clearRequests();
    auto* arrow = viewWithTag<DisclosureView>(grid->collectionView()->cellForItem(2), 2000);
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);

    NavigationController* navigation = window->navigationController();
    ASSERT_EQ(navigation->depth(), 2);
    EXPECT_EQ(grid->selectedRow, 2);
    auto* child = qobject_cast<MainCollectionViewController*>(navigation->topViewController());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->screen(), nullptr);
    EXPECT_EQ(child->screen()->id, "SCREEN_CHILD");
    EXPECT_EQ(child->callingViewController, grid);
    const ParentPtr link = child->parentLink();
    ASSERT_NE(link, nullptr);
    // The link holds the parent's screen weakly, so it must be locked to be compared.
    EXPECT_EQ(link->screen.lock(), grid->screen());
    EXPECT_EQ(link->dataController, grid->dataController.get());
    // Compares shared pointers, so the child must be given the very row object of the parent and
    // not an equal copy.
    EXPECT_EQ(link->data.value<ResponseRowPtr>(), grid->dataController->rows.at(2).value<ResponseRowPtr>());
    // The child loads its own rows.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rowsShown(child) == 5 && child->hudCount == 0; }, 15000));
    EXPECT_EQ(navigation->navigationBar()->title(), "Columns");
    EXPECT_TRUE(alerts.isEmpty());
}

// Twelve rows are numbered 0 to 11, so "Tables 1" matches by its beginning three of them.
TEST_F(GridNavigationTest, searchNarrowsTheRowsAndCancelRestoresThem) {
    rowCount = 12;
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    // A selection made before the search shows that it is cleared: row 3 of the full list does not
    // exist among three matches.
    grid->selectedRow = 3;
    // Typed key by key into the field, so the narrowing is driven by the same signals as a user's
    // input.
    QTest::keyClicks(grid->searchBar()->field(), QStringLiteral("Tables 1"));
    EXPECT_EQ(rowsShown(grid), 3); // 1, 10, 11
    EXPECT_EQ(grid->selectedRow, -1);
    EXPECT_TRUE(grid->dataController->isSearchActive);

    // The button is made visible first, since the click has to land on a widget that is shown.
    grid->searchBar()->setShowsCancelButton(true);
    QTest::mouseClick(grid->searchBar()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(grid->searchBar()->text(), "");
    EXPECT_FALSE(grid->dataController->isSearchActive);
    EXPECT_EQ(rowsShown(grid), 12);
}

// Each showHud adds one to the count and each hideHud takes one away, and the overlay and the
// disabled bars last until it is back at 0. Two shows and one hide leave 1, so the overlay must
// still be up. The count changes only when the event loop runs, which is why it is polled.
TEST_F(GridNavigationTest, overlayStaysUpUntilEveryRequestOfTheScreenCompleted) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    ASSERT_EQ(grid->hudCount, 0u);
    grid->showHud();
    grid->showHud();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->hudCount == 2; }, 2000));
    ASSERT_NE(grid->HUD(), nullptr);
    EXPECT_TRUE(grid->HUD()->isVisible());
    EXPECT_FALSE(window->navigationController()->navigationBar()->isEnabled());
    grid->hideHud();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->hudCount == 1; }, 2000));
    EXPECT_TRUE(grid->HUD()->isVisible());
    grid->hideHud();
    grid->hideHud(); // unmatched: the count stays at 0
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid->HUD()->isVisible(); }, 2000));
    // Lets a hide that is still queued run before the count is read, so the unmatched call has had
    // its chance to change it.
    QTest::qWait(0);
    EXPECT_EQ(grid->hudCount, 0u);
    EXPECT_TRUE(window->navigationController()->navigationBar()->isEnabled());

    grid->showHud();
    grid->showHud();
    grid->showHud();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->hudCount == 3; }, 2000));
    // Drops all three pending shows at once, where hideHud would be needed three times.
    grid->forceHideHud();
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->hudCount == 0 && !grid->HUD()->isVisible(); }, 2000));
}

// The bars are shared by the stack: the screen on top decides. One below finishing a call does not
// enable them under the top's call, and leaving a screen whose call still runs gives them back.
TEST_F(GridNavigationTest, barsFollowTheScreenOnTopAndComeBackWhenAWaitingScreenIsLeft) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    auto* arrow = viewWithTag<DisclosureView>(grid->collectionView()->cellForItem(2), 2000);
    ASSERT_NE(arrow, nullptr);
    QTest::mouseClick(arrow, Qt::LeftButton);
    NavigationController* navigation = window->navigationController();
    auto* child = qobject_cast<MainCollectionViewController*>(navigation->topViewController());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child, grid);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsShown(child) == 5 && child->hudCount == 0; }, 15000));
    // Reads both bars anew at each call, since navigation bar and toolbar have to change together.
    const auto barsEnabled = [&] {
        return navigation->navigationBar()->isEnabled() && navigation->toolbar()->isEnabled();
    };
    ASSERT_TRUE(barsEnabled());

    child->showHud();
    ASSERT_TRUE(QTest::qWaitFor([&] { return child->hudCount == 1; }, 2000));
    EXPECT_FALSE(barsEnabled());
    // The grid below goes from 0 to 1 and back to 0 while the child on top stays at 1. Reaching 0
    // must not enable the bars, because the child's call is still running.
    grid->showHud();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hudCount == 1; }, 2000));
    grid->hideHud();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->hudCount == 0; }, 2000));
    EXPECT_FALSE(barsEnabled());

    // The child is popped with its count still at 1. The grid now on top has 0, so the bars must
    // be enabled at once, without waiting for the child's call to end.
    ASSERT_TRUE(navigation->popViewControllerAnimated(false));
    EXPECT_EQ(navigation->topViewController(), grid);
    EXPECT_TRUE(barsEnabled());
}

TEST_F(GridNavigationTest, transportFailureShowsItsDescriptionAndKeepsTheRows) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    // The bridge goes away; the reload fails in transport.
    BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("127.0.0.1"), 1, 5});
    grid->refreshView();
    // Waits for the alert and the overlay's end together, as either may come first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty() && grid->hudCount == 0; }, 15000));
    EXPECT_FALSE(alerts.first().isEmpty());
    EXPECT_EQ(rowsShown(grid), 5);

    // Cleared so that the count of 1 below belongs to the second failure alone.
    alerts.clear();
    auto failed = std::make_shared<BridgeResponse>();
    failed->error = ErrorInfo{QStringLiteral("net"), 7, QStringLiteral("The bridge could not be reached.")};
    // Hands the grid a failed response directly, without the network, so the exact description is
    // known. The first half can only check that some text was shown, because that text comes from
    // the transport.
    grid->requestCompleted(failed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 2000));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().contains("The bridge could not be reached.")) << alerts.first().toStdString();
}

TEST_F(GridNavigationTest, pagePickerShowsThePagesAndChoosingOneLoadsIt) {
    // Has to be set before the screen opens, as the picker gets its number of pages from the first
    // reply.
    totalPages = 4;
    definitions.insert(QStringLiteral("SCREEN_PAGED"), [] {
        auto screen = tableScreen();
        screen->buttonBits.setCapacity(BitManager::ButtonCount);
        const quint32 pager = 7;
        screen->buttonBits = BitManager::createButtonVector(&pager, 1);
        return screen;
    });
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_PAGED"), kPad);
    PickerWheel* picker = grid->pagePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(grid->rightBarButtonItem(), picker);
    EXPECT_EQ(picker->numberOfItems(), 4);
    EXPECT_EQ(picker->selectedItem(), 0);
    // Picker items count from 0 and pages from 1: item 2 is titled "3/4", and choosing it must ask
    // for page 3.
    EXPECT_EQ(picker->titleForItem(2), "3/4");

    bridge.clearRequests();
    picker->chooseItem(2);
    // The table's page changes only when the reply has been taken in, so the request read next is
    // the one that brought it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->dataController->table->CurrentPage == 3; }, 15000));
    const QJsonObject asked = bridge.lastRequest().body.value("Tables").toArray().first().toObject();
    EXPECT_EQ(asked.value("Page").toInt(), 3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return picker->selectedItem() == 2; }, 2000));
    EXPECT_EQ(window->navigationController()->navigationBar()->rightItem(), picker);
}

// The wheel in the theme's look: bar-tinted background and glass, rounded, with a border in the
// button colour.
void expectThemedWheel(PickerWheel* picker) {
    // ASSERT ends only this helper and not the test that called it, but it keeps a null picker
    // from being used below.
    ASSERT_NE(picker, nullptr);
    const std::shared_ptr<Theme> theme = Theme::current();
    const PickerWheel::Look& look = picker->look();
    EXPECT_EQ(look.cornerRadius, 3);
    EXPECT_EQ(look.borderWidth, 0.5);
    EXPECT_EQ(look.borderColor, theme->buttonTitleColor());
    // All three painters must be set before the background one is called here.
    ASSERT_TRUE(look.background && look.glass && look.shadow);
    // The background's middle line is the bar colour itself.
    QImage background(40, 25, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before the painter draws on it.
    background.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished before the pixels are read.
        QPainter painter(&background);
        look.background(&painter, background.rect());
    }
    // Row 12 is the middle of 25 rows, 0 to 24, and column 20 is far from the sides. Comparing
    // rgb() leaves alpha out.
    EXPECT_EQ(background.pixelColor(20, 12).rgb(), theme->toolbarColor().rgb());
    EXPECT_FALSE(picker->mask().isEmpty()); // rounded corners clip
}

TEST_F(GridNavigationTest, pageAndTablePickersAreDrawnInTheThemesLook) {
    totalPages = 3;
    definitions.insert(QStringLiteral("SCREEN_PAGED"), [] {
        auto screen = tableScreen();
        const quint32 pager = 7;
        screen->buttonBits = BitManager::createButtonVector(&pager, 1);
        return screen;
    });
    MainCollectionViewController* paged = open(QStringLiteral("SCREEN_PAGED"), kPad);
    expectThemedWheel(paged->pagePicker());
    window.reset();

    secondTable = true;
    MainCollectionViewController* tables = open(QStringLiteral("SCREEN_TABLES"), kPad);
    // The table picker is built on a redraw after the table names are known, so a second load is
    // started to bring it up.
    tables->refreshView();
    expectThemedWheel(tables->pickerView());
}

// Home goes back to the module's home screen, or to the first screen when already there.
// poptoscreen goes back to the named screen, and ends at the first one when the target is on top
// already or not on the stack.
TEST_F(GridNavigationTest, homeReturnsToTheModulesHomeScreenOrFromThereToTheFirstScreen) {
    for (const char* id : {"SCREEN_MYSQL_HOME", "SCREEN_MYSQL_TABLES", "SCREEN_MYSQL_COLUMNS"}) {
        const QString screenId = QString::fromLatin1(id);
        // The id is captured by value because the factory runs long after this loop variable is
        // gone.
        definitions.insert(screenId, [screenId] {
            auto screen = tableScreen();
            screen->id = screenId;
            screen->application = QStringLiteral("APP_MYSQL");
            return screen;
        });
    }
    struct Case {
        QStringList pushed; // above the first screen
        QString target;     // empty: the Home button
        int depth;          // left on the stack
    };
    // Depth counts the first screen too. With HOME, TABLES and COLUMNS pushed the stack is 4 deep:
    // Home leaves 2, the first screen and HOME, while going to TABLES leaves 3.
    const Case cases[] = {
        {{"SCREEN_MYSQL_HOME"}, {}, 1},
        {{"SCREEN_MYSQL_HOME", "SCREEN_MYSQL_TABLES"}, {}, 2},
        {{"SCREEN_MYSQL_HOME", "SCREEN_MYSQL_TABLES", "SCREEN_MYSQL_COLUMNS"}, {}, 2},
        {{"SCREEN_MYSQL_HOME", "SCREEN_MYSQL_TABLES", "SCREEN_MYSQL_COLUMNS"}, "SCREEN_MYSQL_TABLES", 3},
        {{"SCREEN_MYSQL_HOME", "SCREEN_MYSQL_TABLES"}, "SCREEN_MYSQL_TABLES", 1},
        {{"SCREEN_MYSQL_HOME", "SCREEN_MYSQL_TABLES"}, "SCREEN_NOWHERE", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.pushed.join(" > ") + " : " + c.target).toStdString());
        MainCollectionViewController* top = open(QStringLiteral("SCREEN_TABLES"), kPad);
        NavigationController* navigation = window->navigationController();
        for (const QString& id : c.pushed) {
            // A row is selected before createParent, so the link can carry a row as it does after
            // a real tap.
            top->selectedRow = 0;
            auto* next = new MainCollectionViewController;
            // Link and screen are given before the push, so the controller has both when it is
            // shown and starts to load.
            next->BaseViewController::parentLink = top->createParent();
            next->setScreen(std::static_pointer_cast<ScreenData>(definitions.value(id)()));
            next->callingViewController = top;
            navigation->pushViewController(next);
            // Each level has to finish loading before the next is put on it, so no request is left
            // running under the stack.
            ASSERT_TRUE(QTest::qWaitFor([&] { return rowsShown(next) > 0 && next->hudCount == 0; }, 15000));
            top = next;
        }
        if (c.target.isEmpty())
            top->dataController->home(nullptr);
        else
            top->poptoscreen(c.target);
        // Stops here on a wrong depth, since the index into the pushed ids below is worked out
        // from it.
        ASSERT_EQ(navigation->depth(), c.depth);
        const auto* shown = qobject_cast<MainCollectionViewController*>(navigation->topViewController());
        ASSERT_NE(shown, nullptr);
        // The first screen is not in the pushed list, so depth d shows entry d - 2: depth 3 is
        // entry 1, SCREEN_MYSQL_TABLES.
        EXPECT_EQ(shown->screen()->id,
                  c.depth == 1 ? QStringLiteral("SCREEN_TABLES") : c.pushed.at(c.depth - 2));
        // Every case starts from a new window with only the first screen on its stack.
        window.reset();
    }
}

TEST_F(GridNavigationTest, tablePickerShowsOnTheNextReloadAndSwitchesTables) {
    secondTable = true;
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    EXPECT_EQ(grid->dataController->pickerData, (QStringList{"T1", "T2"}));
    EXPECT_EQ(grid->pickerView(), nullptr); // the immediate redraw came before the reply

    // The names T1 and T2 are known from the first reply, so the redraw at the start of this
    // reload can build the picker. It is therefore checked before the second reply comes.
    grid->refreshView();
    ASSERT_NE(grid->pickerView(), nullptr);
    // The reload must be over before a table is chosen, or its reply could replace the rows being
    // checked.
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->hudCount == 0; }, 15000));
    RowViewContoller* before = grid->rowViewContoller();
    grid->selectedRow = 1;
    // Both tables came in the same reply, so the switch needs no request and its results are read
    // at once: table "Views" with 2 rows, the selection cleared and a new row view controller.
    grid->pickerView()->chooseItem(1);
    EXPECT_EQ(grid->dataController->table->Name, "Views");
    EXPECT_EQ(rowsShown(grid), 2);
    EXPECT_EQ(grid->selectedRow, -1);
    EXPECT_NE(grid->rowViewContoller(), before);
}

// Builds the window itself and not through open(), because the point is what a root controller
// does when nobody gives it a screen.
TEST_F(GridNavigationTest, rootWithoutAScreenShowsTheSavedBridgesScreenEmptyWithoutErrors) {
    Storyboard::main().resetForTesting();
    registerShellClasses();
    QString asked;
    // Installed before the window is made, since the root asks for its screen while the window is
    // being set up. The id asked for is recorded and also returned in the screen.
    AppDelegateRegistry::setScreenLookup([&](const QString& id, const std::shared_ptr<void>&) {
        asked = id;
        auto screen = std::make_shared<ScreenData>();
        screen->id = id;
        screen->title = QStringLiteral("Bridges");
        screen->rowView = QStringLiteral("ModelColumnsRowViewController");
        screen->dataController = QStringLiteral("BridgeDataController"); // not registered yet
        return std::static_pointer_cast<void>(screen);
    });
    window = std::make_unique<MainWindow>();
    window->show();
    auto* root =
        qobject_cast<MainCollectionViewController*>(window->navigationController()->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(asked, "SCREEN_BRIDGE");
    EXPECT_EQ(root->screen()->id, "SCREEN_BRIDGE");
    EXPECT_EQ(rowsShown(root), 0);
    // Waits for the overlay to go before looking at the alerts, so an error raised on the way
    // would be seen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return root->hudCount == 0; }, 2000));
    EXPECT_TRUE(alerts.isEmpty());
}

} // namespace
