// Saved-connection lists, menu screens and the home screen on a grid double.
#include "GridDouble.h"
#include "core/bridge/BridgeCaller.h"
#include "core/bridge/BridgeEndpoints.h"
#include "core/store/Server.h"
#include "core/store/StoreStack.h"
#include "framework/QStringPrinter.h"
#include "framework/data/BaseMetroDataController.h"
#include "framework/data/HomeDataController.h"
#include "framework/data/MetroDataController.h"
#include "framework/data/ServerDataController.h"
#include "framework/factory/ScreenFactory.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A module's list that only notes whom it was asked to log on to.
class LoggingOnList : public ServerDataController {
public:
    // The records in the order of the taps, so a test can match each tap with its row.
    QVariantList loggedOnTo;
    // Replaces the base's logon entirely, so a tap in these tests ends here and sends nothing.
    void getToken(const QVariant& record) override { loggedOnTo.append(record); }
};

// Builds the record in memory and does not save it, so the tests that use it need no store.
ServerPtr server(const QString& name) {
    auto record = std::make_shared<Server>();
    record->setName(name);
    return record;
}

// Gives a null pointer when the variant holds something other than a tile; tileTexts relies on
// that.
GMGridDataPtr tile(const QVariant& row) {
    return row.value<GMGridDataPtr>();
}

// A row that is no tile becomes "?" and keeps its place, so a wrong row shows up as a difference
// at its position and not as a null dereference.
QStringList tileTexts(const QVariantList& rows) {
    QStringList texts;
    for (const QVariant& row : rows)
        texts.append(tile(row) ? tile(row)->Menu : QStringLiteral("?"));
    return texts;
}

TEST(ServerListTest, aDisclosureTapLogsOnToTheTappedRowAlsoWhileASearchNarrowsTheList) {
    GridDouble grid;
    LoggingOnList list;
    grid.attach(&list);
    list.rows = {QVariant::fromValue(server("alpha")), QVariant::fromValue(server("beta")),
                 QVariant::fromValue(server("gamma"))};

    list.tapOnDisclosure(1);
    // While a search is active the index counts in searchRows: tapping 0 must give "gamma",
    // although rows[0] is "alpha".
    list.searchRows = {list.rows[2]};
    list.isSearchActive = true;
    list.tapOnDisclosure(0);

    // Asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(list.loggedOnTo.size(), 2);
    EXPECT_EQ(list.loggedOnTo[0].value<ServerPtr>()->name(), QStringLiteral("beta"));
    EXPECT_EQ(list.loggedOnTo[1].value<ServerPtr>()->name(), QStringLiteral("gamma"));
}

TEST(ServerListTest, goingOnPerformsTheListsTransitionFromItsScreen) {
    GridDouble grid;
    ServerDataController list;
    grid.attach(&list);
    grid.screenDefinition = ScreenFactory::GetScreen(QStringLiteral("SCREEN_VISUALSTUDIO_SERVER"), nullptr);

    list.gotoNextScreen();

    ASSERT_EQ(grid.segues.size(), 1);
    // The segue name comes from the screen definition, and the grid itself is passed as the
    // sender.
    EXPECT_EQ(grid.segues[0].first, QStringLiteral("VISUAL_STUDIO"));
    EXPECT_EQ(grid.segues[0].second, &grid);
}

TEST(ServerListTest, deletingRemovesTheSelectedServerFromTheStore) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Points the store at the temporary folder before any record is added, so the test neither
    // reads nor changes a store kept elsewhere.
    StoreStack::shared().resetForTesting(folder.path());
    for (const char* name : {"keep", "drop"}) {
        ServerPtr record = Server::Add();
        // The type only has to match the one given to GetServer below.
        record->setType(6);
        record->setName(QString::fromLatin1(name));
        ASSERT_TRUE(record->Save());
    }
    GridDouble grid;
    ServerDataController list;
    grid.attach(&list);
    for (const ServerPtr& record : Server::GetServer(6))
        list.rows.append(QVariant::fromValue(record));
    // Looks up where "drop" ended up, so the test does not depend on the order in which the store
    // returns its records.
    grid.selected = list.rows[0].value<ServerPtr>()->name() == QStringLiteral("drop") ? 0 : 1;

    EXPECT_TRUE(list.deleteRow());

    // Reads the store again, because the deletion has to reach the saved records and not just the
    // list's rows.
    const QList<ServerPtr> left = Server::GetServer(6);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0]->name(), QStringLiteral("keep"));
    grid.selected = -1;
    EXPECT_FALSE(list.deleteRow()) << "nothing selected, nothing deleted";
    // Moves the store off the folder before QTemporaryDir deletes it at the end of the scope.
    StoreStack::shared().resetForTesting();
}

TEST(HomeScreenTest, showsTheNineModuleListsInOrderHoweverOftenItLoads) {
    GridDouble grid;
    HomeDataController home;
    grid.attach(&home);
    grid.screenDefinition = ScreenFactory::GetScreen(QStringLiteral("SCREEN_HOME"), nullptr);

    // Loaded twice on purpose: the rows have to be replaced, so nine tiles remain and not
    // eighteen.
    home.loadData(nullptr);
    home.loadData(nullptr);

    const QStringList expected{"MySql",  "Sql Server", "Oracle", "PostgreSQL",   "DB2",
                               "Access", "Windows",    "TFS",    "Visual Studio"};
    EXPECT_EQ(tileTexts(home.rows), expected);
    QStringList ids;
    // as_const keeps the loop from detaching the implicitly shared list.
    for (const QVariant& row : std::as_const(home.rows))
        ids.append(tile(row)->Data.value<ScreenDataPtr>()->id);
    EXPECT_EQ(ids, HomeDataController::moduleLists());
}

TEST(MenuScreenTest, aMenuWithoutChildScreensKeepsTheRowsItHad) {
    GridDouble grid;
    BaseMetroDataController menu;
    grid.attach(&menu);
    // A plain definition has no child screens, so loading finds nothing to build tiles from.
    grid.screenDefinition = std::make_shared<ScreenData>();
    grid.screenDefinition->contentismenu = true;

    menu.loadData(nullptr);
    EXPECT_TRUE(menu.rows.isEmpty());

    // The row is put in by hand, so only a load that leaves rows alone can still show "kept".
    menu.rows = {QVariant::fromValue(std::make_shared<GMGridData>(QStringLiteral("kept"), QString()))};
    menu.loadData(nullptr);
    EXPECT_EQ(tileTexts(menu.rows), QStringList{"kept"});
}

TEST(MenuScreenTest, searchFindsTilesIgnoringCaseAndAccents) {
    GridDouble grid;
    BaseMetroDataController menu;
    grid.attach(&menu);
    for (const char* text : {"Services", "Événements", "Processes"})
        menu.rows.append(
            QVariant::fromValue(std::make_shared<GMGridData>(QString::fromUtf8(text), QString())));

    // The upper-case text without accents must still match the "Événe" at the start of the word.
    menu.searchData(QStringLiteral("EVEN"));
    EXPECT_TRUE(menu.isSearchActive);
    EXPECT_EQ(tileTexts(menu.searchRows), QStringList{QString::fromUtf8("Événements")});
    // Matches inside a word as well: "Services" ends in "ces" and "Processes" has it in the
    // middle.
    menu.searchData(QStringLiteral("ces"));
    EXPECT_EQ(tileTexts(menu.searchRows), (QStringList{"Services", "Processes"}));
    // Searching fills searchRows and leaves the full list untouched.
    EXPECT_EQ(menu.rows.size(), 3);
}

TEST(MenuScreenTest, aTileOnTheHomeScreenPointsTheClientBackAtTheBridgeFirst) {
    struct Case {
        const char* screenId;
        bool restored;
    };
    for (const Case& c : {Case{"SCREEN_HOME", true}, Case{"SCREEN_WIN_HOME_ID", false}}) {
        SCOPED_TRACE(c.screenId);
        // The bridge address is shared by the whole process, so each case starts from a clean
        // state and the last reset keeps it from later tests.
        BridgeCaller::resetForTesting();
        BridgeCaller::setBridgeUrl(BridgeAddress{false, QStringLiteral("bridge.local"), 12345, 15});
        // Read after setBridgeUrl and before the endpoints are moved, so it is the address a
        // restored client must have again.
        const QString bridgeAddress = BridgeEndpoints::single();
        // Where a Visual Studio list pointed the client.
        BridgeEndpoints::set(QStringLiteral("http://devbox:8080/api/Bridge"),
                             QStringLiteral("http://devbox:8080/api/BridgeMatrix"));

        GridDouble grid;
        MetroDataController menu;
        grid.attach(&menu);
        grid.screenDefinition = std::make_shared<ScreenData>();
        grid.screenDefinition->id = QString::fromLatin1(c.screenId);
        grid.screenDefinition->toSegue = QStringLiteral("Menus1");
        grid.selected = 0;

        menu.tapOnDisclosure(0);

        // Compares two truths: on SCREEN_HOME the address must be back, on the other screen it
        // must still be the one set above. The transition happens in both cases.
        EXPECT_EQ(BridgeEndpoints::single() == bridgeAddress, c.restored);
        ASSERT_EQ(grid.segues.size(), 1);
        EXPECT_EQ(grid.segues[0].first, QStringLiteral("Menus1"));
    }
    BridgeCaller::resetForTesting();
}

} // namespace
