/*
 * Checks how a table controller turns a screen definition, and the chain of links that opened the
 * screen, into tiles, titles, bridge parameters and the next screen. The first fixture answers
 * screen lookups from a map of factories and records them, so its tests send nothing. The second
 * one runs the controller against a fake bridge and waits for replies before looking at the
 * result. In both, the controller reads its definition and link through the attached grid double,
 * so a test steers it by changing those before the call. The screen lookup and the class registry
 * are process-wide and are reset around their tests.
 */
#include "framework/data/TableDataController.h"
#include "GridDouble.h"
#include "GridDoubleFixture.h"
#include "GridDoubleRows.h"
#include "core/app/AppDelegateRegistry.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/store/Server.h"
#include "framework/data/FrameworkClasses.h"
#include "framework/registry/ClassRegistry.h"
#include "framework/screens/BridgeScreenData.h"

#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Operations that screen definitions name on their data controller.
class ModuleController : public TableDataController {
    Q_OBJECT
public:
    // The definitions give these operations as text, so they must be Q_INVOKABLE to be found by
    // name at run time. The Q_OBJECT this needs sits in a source file, which is why the generated
    // .moc is included at the very end.
    Q_INVOKABLE QVariantList moduleParameters() { return {"fixed", 3}; }
    Q_INVOKABLE QString chooseChild() { return nextChild; }
    Q_INVOKABLE void startService() {
        ++selected;
        childSeenBySelect = mainGridViewController()->screen()->childscreen;
    }
    // A definition names this operation as "serviceAction:", with a colon for the button it takes.
    Q_INVOKABLE void serviceAction(QObject* button) { toolbarButtons.append(button); }

    // What chooseChild answers; an empty text means that the tap has no child to open.
    QString nextChild;
    int selected = 0;
    QString childSeenBySelect;
    QList<QObject*> toolbarButtons;
};

// Sets contentismenu but no child screens; a test that needs tiles, or a child that counts as a
// menu with an image, adds them itself.
ScreenDataPtr menuScreen(const QString& id, const QString& title, const QString& image) {
    auto screen = std::make_shared<ScreenData>();
    screen->id = id;
    screen->title = title;
    screen->image = image;
    screen->contentismenu = true;
    return screen;
}

// Title and image are the same for any id, so "Tables" and "table" in an expectation mean that the
// definition's own values were used.
BridgeScreenDataPtr listScreen(const QString& id) {
    auto screen = std::make_shared<BridgeScreenData>();
    screen->id = id;
    screen->title = "Tables";
    screen->image = "table";
    return screen;
}

// A controller on a grid double, with screen definitions served through the application delegate.
class TableControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test may have registered before this fixture puts its own lookup
        // in.
        AppDelegateRegistry::resetForTesting();
        AppDelegateRegistry::setScreenLookup([this](const QString& id, const std::shared_ptr<void>& parent) {
            // Recorded before the search, so lookups also holds ids without a factory. The link
            // arrives as a void pointer, and the static cast is valid only because callers pass a
            // Parent.
            lookups.append({id, std::static_pointer_cast<Parent>(parent)});
            // The factory runs on each lookup, so a test can swap it between two calls and each
            // caller gets a fresh screen. The result becomes a ScreenDataPtr before it turns into
            // a void pointer, so it has to be cast back to ScreenData and not straight to a
            // derived type.
            const auto factory = factories.constFind(id);
            return factory == factories.cend() ? std::shared_ptr<void>()
                                               : std::shared_ptr<void>((*factory)());
        });
        // The fixture and the grid share this one object, so a change through screen is what the
        // controller sees, until a test gives the grid another definition.
        screen = listScreen("SCREEN_TABLES");
        grid.screenDefinition = screen;
        grid.attach(&controller);
    }
    // The lookup captures this fixture, so it has to go before the fixture is destroyed.
    void TearDown() override { AppDelegateRegistry::resetForTesting(); }

    // A link from a screen with that id whose controller shows the table and had that row selected.
    ParentPtr linkFrom(const ScreenDataPtr& from, BaseDataController& owner, const ResponseTablePtr& shown,
                       qsizetype selectedRow, const ParentPtr& above = nullptr) {
        // Overwrites what the owner showed before. A second link from the same controller
        // therefore replaces its rows, while an earlier link keeps its own row in data.
        owner.table = shown;
        owner.rows = rowsOf(shown);
        auto link = std::make_shared<Parent>();
        link->screen = from;
        link->data = owner.rows.at(selectedRow);
        // A raw pointer: the controller must outlive the link, so tests declare it as a local next
        // to it.
        link->dataController = &owner;
        link->parent = above;
        // The link refers to its screen weakly; without this list the screen could be gone when
        // the controller climbs the chain.
        screensKept.append(from);
        return link;
    }

    PellorinAppDelegate delegate;
    QHash<QString, std::function<ScreenDataPtr()>> factories;
    // Id and link of each lookup in call order, including those that found nothing.
    QList<std::pair<QString, ParentPtr>> lookups;
    QList<ScreenDataPtr> screensKept;
    BridgeScreenDataPtr screen;
    // Declared before the controller, so it is destroyed after it and the controller never
    // outlives the grid it is attached to.
    GridDouble grid;
    ModuleController controller;
};

TEST_F(TableControllerTest, menuScreenLoadsATileForEachChildScreenInOrder) {
    auto menu = menuScreen("SCREEN_HOME", "Home", "home");
    // The middle id has no factory: three lookups are made, but it gets no tile, so two rows
    // remain and the order of the others is kept.
    menu->childScreens = {"SCREEN_USERS", "SCREEN_UNKNOWN", "SCREEN_JOBS"};
    grid.screenDefinition = menu;
    factories["SCREEN_USERS"] = [] { return menuScreen("SCREEN_USERS", "Users", "users"); };
    factories["SCREEN_JOBS"] = [] { return listScreen("SCREEN_JOBS"); };
    auto link = std::make_shared<Parent>();

    controller.loadData(link);
    ASSERT_EQ(controller.rows.size(), 2);
    const auto first = controller.rows.at(0).value<GMGridDataPtr>();
    const auto second = controller.rows.at(1).value<GMGridDataPtr>();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Menu, "Users");
    EXPECT_EQ(first->Image, "users");
    EXPECT_EQ(first->Data.value<ScreenDataPtr>()->id, "SCREEN_USERS");
    // The tile text is the child's title, not its id: listScreen titles SCREEN_JOBS "Tables".
    EXPECT_EQ(second->Menu, "Tables");
    EXPECT_EQ(second->Data.value<ScreenDataPtr>()->id, "SCREEN_JOBS");
    ASSERT_EQ(lookups.size(), 3);
    // The children are looked up with the very link that was given to loadData.
    EXPECT_EQ(lookups.first().second, link);
    // A menu is built from definitions alone, so no bridge request is started.
    EXPECT_EQ(grid.started, 0);

    // A menu without child screens keeps what it had.
    menu->childScreens.clear();
    // Only the child list changed, so this second load shows that an empty one leaves the two
    // earlier tiles in place.
    controller.loadData(link);
    EXPECT_EQ(controller.rows.size(), 2);
}

TEST_F(TableControllerTest, buildParametersResolvesAncestorsInOrder) {
    auto databases = listScreen("SCREEN_MYSQL_DATABASES");
    BaseDataController databasesController;
    // Row 0 is the selected one, so SCHEMA_NAME resolves to "sales" and SIZE to 10.
    grid.link = linkFrom(databases, databasesController,
                         makeTable("db", {"SCHEMA_NAME", "SIZE"}, {{"sales", 10}, {"hr", 20}}), 0);

    struct Case {
        const char* name;
        // Pairs of column and screen id, in the order in which the values are to be sent.
        QList<std::pair<QString, QString>> parameters;
        QVariantList expected;
    };
    // The values form a positional list. PLACEHOLDER_PARAM is passed on as its own name and holds
    // its place, as in {10, "PLACEHOLDER_PARAM", "sales"}. A column whose screen is not in the
    // chain adds nothing, so with OWNER unresolved "sales" moves from the second place to the
    // first.
    const std::vector<Case> cases = {
        {"one ancestor column", {{"SCHEMA_NAME", "SCREEN_MYSQL_DATABASES"}}, {"sales"}},
        {"placeholder keeps its place",
         {{"SIZE", "SCREEN_MYSQL_DATABASES"},
          {"PLACEHOLDER_PARAM", ""},
          {"SCHEMA_NAME", "SCREEN_MYSQL_DATABASES"}},
         {10, "PLACEHOLDER_PARAM", "sales"}},
        {"a missing value moves the later ones forward",
         {{"OWNER", "SCREEN_NOWHERE"}, {"SCHEMA_NAME", "SCREEN_MYSQL_DATABASES"}},
         {"sales"}},
        {"no parameters", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderedDictionary parameters;
        // setObject wants the value before the key, hence the swapped order.
        for (const auto& [column, screenId] : c.parameters)
            parameters.setObject(screenId, column);
        EXPECT_EQ(controller.buildParameters(parameters), c.expected);
        screen->bridgeParameters = parameters;
        // The same list must come out when the controller takes the parameters from its
        // definition.
        EXPECT_EQ(controller.getBridgeParameters(), c.expected);
    }

    // A parameter operation of the controller wins over the column list.
    screen->determinBridgeParameters = "moduleParameters";
    EXPECT_EQ(controller.getBridgeParameters(), (QVariantList{"fixed", 3}));
}

TEST_F(TableControllerTest, titleComesFromTheRowThatOpenedTheScreen) {
    auto databases = listScreen("SCREEN_DATABASES");
    BaseDataController databasesController;
    const ParentPtr fromRow =
        linkFrom(databases, databasesController, makeTable("db", {"NAME"}, {{"sales"}, {QVariant()}}), 0);
    // Uses the same controller and replaces its rows, yet fromRow still gives "sales" because that
    // link carries its own row.
    const ParentPtr fromEmptyCell =
        linkFrom(databases, databasesController, makeTable("db", {"NAME"}, {{"sales"}, {QVariant()}}), 1);
    auto menu = menuScreen("SCREEN_DB_MENU", "Database", "db");
    // A link with a screen and a parent but no row, as when a menu lies between the list and this
    // screen; the title search has to go on to the parent.
    auto throughMenu = std::make_shared<Parent>();
    throughMenu->screen = menu;
    throughMenu->parent = fromRow;
    auto serverRecord = std::make_shared<Server>();
    serverRecord->setName("Accounts");
    auto fromServer = std::make_shared<Parent>();
    // Carries a stored record and no table row, so the title field names an attribute of the
    // record and not a column.
    fromServer->data = QVariant::fromValue(serverRecord);

    struct Case {
        const char* name;
        QString titleField;
        ParentPtr link;
        QString expected;
    };
    // The title field is looked up in the row that opened the screen. Without a field, without a
    // link or with an empty cell, the definition's own title "Tables" stays.
    const std::vector<Case> cases = {
        {"no title field", "", fromRow, "Tables"},
        {"no link", "NAME", nullptr, "Tables"},
        {"cell of the opening row", "NAME", fromRow, "sales"},
        {"a menu in between is passed over", "NAME", throughMenu, "sales"},
        {"attribute of a stored record", "name", fromServer, "Accounts"},
        {"empty cell keeps the definition's title", "NAME", fromEmptyCell, "Tables"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->titleField = c.titleField;
        grid.link = c.link;
        EXPECT_EQ(controller.getTitle(), c.expected);
    }
}

TEST_F(TableControllerTest, gridItemsWrapResultRowsAndPassTilesThrough) {
    controller.table = makeTable("t", {"ID", "NAME"}, {{1, "orders"}});
    screen->keyFields = {"NAME"};
    auto tile = std::make_shared<GMGridData>("Users", "users");
    // One row of each kind: a result row, a finished tile and a plain text that is neither.
    controller.rows = {QVariant::fromValue(controller.table->Rows.first()), QVariant::fromValue(tile),
                       "text"};

    // Without tiles the item just wraps the result row, and Menu stays empty because the columns
    // show the values.
    const GMGridDataPtr columnItem = controller.getGMGridData(0);
    ASSERT_TRUE(columnItem);
    EXPECT_EQ(columnItem->Data.value<ResponseRowPtr>(), controller.table->Rows.first());
    EXPECT_TRUE(columnItem->Menu.isEmpty());

    // In tile mode the same row gets a text from the key field NAME, "orders", and the image of
    // the screen.
    grid.tiles = true;
    const GMGridDataPtr tileItem = controller.getGMGridData(0);
    ASSERT_TRUE(tileItem);
    EXPECT_EQ(tileItem->Menu, "orders");
    EXPECT_EQ(tileItem->Image, "table");

    // The very same tile object comes back, not a copy of it.
    EXPECT_EQ(controller.getGMGridData(1), tile);
    // Both a row of an unknown kind and an index past the end give a null item, so callers have to
    // check the result.
    EXPECT_FALSE(controller.getGMGridData(2));
    EXPECT_FALSE(controller.getGMGridData(3));
}

TEST_F(TableControllerTest, tileImageIsTheChildMenusWhenRowsOpenAMenu) {
    screen->childscreen = "SCREEN_CHILD";
    // The child is a menu with child screens, so its image wins over the one of the list itself.
    factories["SCREEN_CHILD"] = [] {
        auto child = menuScreen("SCREEN_CHILD", "Child", "childimage");
        child->childScreens = {"SCREEN_X"};
        return child;
    };
    EXPECT_EQ(controller.getImage(), "childimage");
    factories["SCREEN_CHILD"] = [] { return listScreen("SCREEN_CHILD"); };
    // The child found for a table is kept, so swapping the factory alone would change nothing; a
    // new table makes the controller ask again. The child is now a plain list, so the screen's own
    // image returns.
    controller.table = makeTable("next", {"NAME"}, {{"a"}}); // the next result asks again
    EXPECT_EQ(controller.getImage(), "table");
}

TEST_F(TableControllerTest, theChildScreenIsBuiltOncePerTableForAllTilesAndRows) {
    screen->childscreen = "SCREEN_CHILD";
    screen->keyFields = {"NAME"};
    factories["SCREEN_CHILD"] = [] {
        auto child = menuScreen("SCREEN_CHILD", "Child", "childimage");
        child->childScreens = {"SCREEN_X"};
        return child;
    };
    grid.tiles = true;
    // Counts just the lookups of the child, so any others would not disturb the result.
    const auto childLookups = [&] {
        return std::count_if(lookups.cbegin(), lookups.cend(),
                             [](const auto& lookup) { return lookup.first == "SCREEN_CHILD"; });
    };
    for (const char* name : {"first", "second"}) {
        SCOPED_TRACE(name);
        lookups.clear();
        // A new table object drops the child kept for the previous one, so one fresh lookup is due
        // in each round.
        controller.table = makeTable(name, {"NAME"}, {{"a"}, {"b"}, {"c"}});
        controller.rows = rowsOf(controller.table);
        // Three passes over three rows plus one getImage() each ask for the image twelve times per
        // table, and still a single lookup is allowed.
        for (int pass = 0; pass < 3; ++pass) {
            for (qint64 index = 0; index < 3; ++index)
                EXPECT_EQ(controller.getGMGridData(index)->Image, "childimage");
            EXPECT_EQ(controller.getImage(), "childimage");
        }
        EXPECT_EQ(childLookups(), 1);
    }
    // Another child screen (a controller may choose it) is asked for again.
    screen->childscreen = "SCREEN_OTHER";
    // The table is the same but the child's id has changed, so the child kept before must not be
    // used. The new one is no menu, which gives the list's own image.
    factories["SCREEN_OTHER"] = [] { return listScreen("SCREEN_OTHER"); };
    EXPECT_EQ(controller.getImage(), "table");
}

TEST_F(TableControllerTest, disclosureOpensTheChildScreenChosenByTheController) {
    controller.table = makeTable("t", {"NAME"}, {{"a"}, {"b"}});
    controller.rows = rowsOf(controller.table);
    grid.selected = 1;
    // The default must not be opened here: the operation named in determineChildScreen has the
    // last word.
    screen->childscreen = "SCREEN_DEFAULT";
    screen->toSegue = "Push";
    screen->determineChildScreen = "chooseChild";
    controller.nextChild = "SCREEN_COLUMNS";
    factories["SCREEN_COLUMNS"] = [] { return listScreen("SCREEN_COLUMNS"); };

    controller.tapOnDisclosure(1);
    // A single lookup, for the chosen child; the default is not asked for.
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups.first().first, "SCREEN_COLUMNS");
    // The new link carries the tapped row and this controller, which is what the next screen's
    // titles and parameters are resolved from.
    EXPECT_EQ(lookups.first().second->data, controller.rows.at(1));
    EXPECT_EQ(lookups.first().second->dataController, &controller);
    ASSERT_EQ(grid.segues.size(), 1);
    EXPECT_EQ(grid.segues.first().first, "Push");
    EXPECT_EQ(grid.segues.first().second, &grid);
    // The chosen child is put in childscreen just for the tap; afterwards the definition has its
    // default back.
    EXPECT_EQ(screen->childscreen, "SCREEN_DEFAULT");
}

TEST_F(TableControllerTest, disclosureRunsTheSelectOperationInsteadOfOpening) {
    controller.rows = {"row"};
    grid.selected = 0;
    screen->childscreen = "SCREEN_START";
    factories["SCREEN_START"] = [] {
        auto action = listScreen("SCREEN_START");
        // The operation is named by the child's definition but runs on the controller of the
        // current screen, so the child serves as an action and is not shown.
        action->selectMethod = "startService";
        return action;
    };
    controller.tapOnDisclosure(0);
    EXPECT_EQ(controller.selected, 1);
    EXPECT_TRUE(grid.segues.isEmpty());
    EXPECT_EQ(screen->childscreen, "SCREEN_START");
}

TEST_F(TableControllerTest, disclosureWithoutAChildDoesNothing) {
    screen->childscreen = "SCREEN_DEFAULT";
    screen->determineChildScreen = "chooseChild";
    // An empty answer replaces the default child, so the tap stops before any lookup or
    // transition.
    controller.nextChild = QString();
    controller.tapOnDisclosure(0);
    EXPECT_TRUE(lookups.isEmpty());
    EXPECT_TRUE(grid.segues.isEmpty());
    // The emptied child stays empty until the next tap sets it.
    EXPECT_TRUE(screen->childscreen.isEmpty());
}

TEST_F(TableControllerTest, disclosureOnAMenuOpensTheTappedTilesScreen) {
    auto menu = menuScreen("SCREEN_HOME", "Home", "home");
    menu->childScreens = {"SCREEN_USERS"};
    menu->toSegue = "Menu";
    grid.screenDefinition = menu;
    factories["SCREEN_USERS"] = [] { return listScreen("SCREEN_USERS"); };
    controller.loadData(nullptr);
    grid.selected = 0;
    // Loading the menu has already looked up its child; clearing leaves just the lookup made by
    // the tap.
    lookups.clear();

    controller.tapOnDisclosure(0);
    // The tap asks for the tile's screen again and does not reuse the one kept in the tile.
    ASSERT_EQ(lookups.size(), 1);
    EXPECT_EQ(lookups.first().first, "SCREEN_USERS");
    ASSERT_EQ(grid.segues.size(), 1);
    // The transition is the one of the menu being left, not one of the screen being opened.
    EXPECT_EQ(grid.segues.first().first, "Menu");
}

TEST_F(TableControllerTest, homeReturnsToTheModulesHomeScreen) {
    // The module's application id picks the screen to return to. Visual Studio and an empty
    // application have no home id, and the grid is then still asked to pop, with an empty text.
    const std::vector<std::pair<QString, QString>> cases = {
        {"APP_MYSQL", "SCREEN_MYSQL_HOME"},
        {"APP_SQLSERVER", "SCREEN_SQLSERVER_HOME"},
        {"APP_ORACLE", "SCREEN_ORACLE_USER_HOME"},
        {"APP_POSTGRESQL", "SCREEN_POSTGRESQL_HOME"},
        {"APP_DB2", "SCREEN_DB2_SCHEMA_HOME"},
        {"APP_WINDOWS", "SCREEN_WIN_HOME_ID"},
        {"APP_TFS", "SCREEN_TFS_COLLECTION_HOME_ID"},
        {"APP_ACCESS", "SCREEN_ACCESS_HOME"},
        {"APP_VISUALSTUDIO", ""},
        {"", ""},
    };
    QObject button;
    for (const auto& [application, home] : cases) {
        SCOPED_TRACE(application.toStdString());
        // The grid collects its pops, so the list is emptied to leave one entry per case.
        grid.pops.clear();
        screen->application = application;
        controller.home(&button);
        // The tap is noted as button 12 whatever the application is.
        EXPECT_EQ(controller.lastClickedButton, 12u);
        EXPECT_EQ(grid.pops, QStringList{home});
    }
}

TEST_F(TableControllerTest, tablePickerListsTablesAndSelectsOne) {
    auto reply = std::make_shared<MatrixResponse>();
    for (const char* name : {"one", "two", "three"})
        reply->Tables.append(makeTable(name, {"N"}, {{name}}));
    controller.response = reply;
    controller.initTablePickerData();
    // The entries are built from the position counted from one and not from the table names: three
    // tables give T1, T2 and T3.
    EXPECT_EQ(controller.pickerData, (QStringList{"T1", "T2", "T3"}));

    // The index counts from zero, so 2 selects the table named "three", shown as T3, and its rows
    // replace the current ones.
    controller.selectTable(2);
    EXPECT_EQ(controller.table, reply->Tables.at(2));
    ASSERT_EQ(controller.rows.size(), 1);
    EXPECT_EQ(controller.rows.first().value<ResponseRowPtr>(), reply->Tables.at(2)->Rows.first());
    // One past the last table: the call is ignored and the earlier selection stays.
    controller.selectTable(3);
    EXPECT_EQ(controller.table, reply->Tables.at(2));

    // One table leaves the picker as it was.
    reply->Tables.resize(1);
    controller.pickerData = {"old"};
    controller.initTablePickerData();
    EXPECT_EQ(controller.pickerData, QStringList{"old"});
}

TEST_F(TableControllerTest, toolbarOperationOfTheDefinitionGetsTheButton) {
    QObject button;
    // The definition names no operation yet, so the tap does nothing.
    controller.toolbarAction(&button);
    EXPECT_TRUE(controller.toolbarButtons.isEmpty());
    // The trailing colon is part of the stored name; the controller still has to find the method
    // serviceAction.
    screen->toolbarMethod = "serviceAction:";
    controller.toolbarAction(&button);
    EXPECT_EQ(controller.toolbarButtons, QList<QObject*>{&button});
}

TEST(FrameworkClassesTest, registersTheDataControllersByName) {
    // The registry is process-wide; starting empty shows that the two classes come from
    // registerFrameworkClasses().
    ClassRegistry::resetForTesting();
    registerFrameworkClasses();
    for (const char* name : {"BaseDataController", "TableDataController"}) {
        // The unique_ptr takes over the created object, so it is freed even when an assertion ends
        // the test.
        std::unique_ptr<QObject> made(ClassRegistry::create(name));
        ASSERT_TRUE(made) << name;
        // Compares the real class behind the QObject pointer, so a name registered for the wrong
        // class is caught.
        EXPECT_STREQ(made->metaObject()->className(), name);
    }
    ClassRegistry::resetForTesting();
}

// ---- over the fake bridge ----

class TableControllerBridgeTest : public GridDoubleFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because the controller is then attached to its
        // grid.
        GridDoubleFixture::SetUp();
        grid.attach(&controller);
    }
    // As a member of the derived class it is destroyed before the grid of the base fixture.
    TableDataController controller;
};

TEST_F(TableControllerBridgeTest, positionalParametersComeFromAncestorsAfterTheConnectionToken) {
    auto servers = listScreen("SCREEN_SERVERS");
    auto databases = listScreen("SCREEN_DATABASES");
    auto schemas = listScreen("SCREEN_SCHEMAS");
    BaseDataController serversController, databasesController, schemasController;
    // Unlike the linkFrom of the first fixture this one does not keep the screens; the locals
    // above hold them until the test ends.
    auto linkFrom = [](const ScreenDataPtr& from, BaseDataController& owner, const ResponseTablePtr& shown,
                       qsizetype row, const ParentPtr& above) {
        owner.table = shown;
        owner.rows = rowsOf(shown);
        auto link = std::make_shared<Parent>();
        link->screen = from;
        link->data = owner.rows.at(row);
        link->dataController = &owner;
        link->parent = above;
        return link;
    };
    // Each link points to the one above it: server row 1 is "beta", then the database "sales",
    // then schema row 1, "audit".
    const ParentPtr serverLink =
        linkFrom(servers, serversController, makeTable("s", {"HOST"}, {{"alpha"}, {"beta"}}), 1, nullptr);
    const ParentPtr databaseLink =
        linkFrom(databases, databasesController, makeTable("d", {"DB_NAME"}, {{"sales"}}), 0, serverLink);
    const ParentPtr schemaLink = linkFrom(
        schemas, schemasController, makeTable("s", {"SCHEMA_NAME"}, {{"dbo"}, {"audit"}}), 1, databaseLink);
    grid.link = schemaLink;

    // The order differs from that of the chain on purpose: the values have to follow the
    // definition, not the depth of the ancestors.
    OrderedDictionary parameters;
    parameters.setObject("SCREEN_SERVERS", "HOST");
    parameters.setObject("SCREEN_NOWHERE", "MISSING");
    parameters.setObject("SCREEN_SCHEMAS", "SCHEMA_NAME");
    parameters.setObject("", "PLACEHOLDER_PARAM");
    parameters.setObject("SCREEN_DATABASES", "DB_NAME");
    screen->bridgeParameters = parameters;

    // The null argument does not matter for the parameters, which are resolved through grid.link.
    controller.loadData(nullptr);
    ASSERT_TRUE(waitForCompleted(1));
    // The connection token goes first. HOST gives "beta", MISSING finds no screen and is dropped,
    // SCHEMA_NAME gives "audit", the placeholder passes as it is and DB_NAME gives "sales".
    EXPECT_EQ(lastBody().value("Parameters").toArray(),
              (QJsonArray{"CONN", "beta", "audit", "PLACEHOLDER_PARAM", "sales"}));
}

TEST_F(TableControllerBridgeTest, tablePickerFollowsTheReplyUnlessThePagerIsShown) {
    controller.loadData(nullptr);
    ASSERT_TRUE(waitForCompleted(1));
    EXPECT_EQ(controller.pickerData, (QStringList{"T1", "T2"}));

    TableDataController paged;
    GridDouble pagedGrid;
    // A copy of the definition, so the button set below does not reach the screen used by the
    // first controller.
    auto pagerScreen = std::make_shared<BridgeScreenData>(*screen);
    pagerScreen->buttonBits = BitManager(BitManager::ButtonCount);
    // With this bit on the controller leaves the picker empty, although the reply holds the same
    // two tables.
    pagerScreen->buttonBits.setBit(7);
    pagedGrid.screenDefinition = pagerScreen;
    pagedGrid.attach(&paged);
    paged.loadData(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pagedGrid.afterLoadCount == 1; }, 15000));
    EXPECT_TRUE(paged.pickerData.isEmpty());
    // The picker is skipped but the reply is still used: its first table is shown.
    ASSERT_TRUE(paged.table);
    EXPECT_EQ(paged.table->Name, "Tables");
}

TEST_F(TableControllerBridgeTest, aReplyOvertakenByALaterPageRequestIsDropped) {
    controller.loadData(nullptr);
    ASSERT_TRUE(waitForCompleted(1));
    ASSERT_EQ(grid.afterLoadCount, 1);

    FakeBridge::Behaviour slow;
    // Long enough for the next page request to be sent while this reply is still pending.
    slow.delaySeconds = 1.5;
    bridge.setBehaviour(slow);
    ASSERT_TRUE(controller.navigatePage("Next"));
    // The delay is lifted only after the bridge has received the second request, so that the slow
    // behaviour applies to that one and not to the third.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bridge.requests().size() == 2; }, 15000));
    bridge.setBehaviour(FakeBridge::Behaviour());
    ASSERT_TRUE(controller.navigatePage("Laset"));

    // Waits for all three replies, the overtaken one included; stopping earlier could end the test
    // before the late reply had a chance to replace the newer page.
    ASSERT_TRUE(waitForCompleted(3));
    // "Next" asked for page 2 and "Laset" for page 5, so the table must end on page 5 although the
    // reply for page 2 comes in last.
    EXPECT_EQ(bridge.requests().at(1).body.value("Tables").toArray().first().toObject().value("Page").toInt(),
              2);
    EXPECT_EQ(bridge.requests().at(2).body.value("Tables").toArray().first().toObject().value("Page").toInt(),
              5);
    EXPECT_EQ(controller.table->CurrentPage, 5u);
    // One for the first load and one for page 5; the dropped reply does not notify the grid.
    EXPECT_EQ(grid.afterLoadCount, 2);
}

TEST_F(TableControllerBridgeTest, aFailedReplyKeepsTheRowsAndSendsNoAfterLoad) {
    controller.loadData(nullptr);
    ASSERT_TRUE(waitForCompleted(1));
    // Taken after a successful load. The table and the reply are compared as pointers below, so
    // even an equal replacement would fail.
    const QVariantList rowsBefore = controller.rows;
    const ResponseTablePtr tableBefore = controller.table;
    const SingleResponsePtr replyBefore = controller.response;

    // Installed after the first load, so only the page request meets the failure.
    bridge.setHandler(kType, kMethod, [](const QJsonObject&) {
        return QJsonObject{{"Success", false}, {"Message", "The table is locked."}};
    });
    ASSERT_TRUE(controller.navigatePage("Next"));
    ASSERT_TRUE(waitForCompleted(2));
    EXPECT_EQ(controller.rows, rowsBefore);
    EXPECT_EQ(controller.table, tableBefore);
    EXPECT_EQ(controller.response, replyBefore);
    EXPECT_EQ(grid.afterLoadCount, 1);
    // The text from the reply reaches the user unchanged and exactly once.
    EXPECT_EQ(alerts, QStringList{"The table is locked."});
}

TEST_F(TableControllerBridgeTest, aScreenWithoutBridgeMethodSendsNothing) {
    // The check comes before anything is started: the grid sees neither a start nor an after-load,
    // and there is no table.
    screen->bridgeMethod.clear();
    controller.loadData(nullptr);
    EXPECT_EQ(grid.started, 0);
    EXPECT_EQ(grid.afterLoadCount, 0);
    EXPECT_FALSE(controller.table);
}

TEST_F(TableControllerBridgeTest, thePendingReplyKeepsASharedControllerAlive) {
    auto owned = std::make_shared<TableDataController>();
    // Stays alive for the whole test, because the reply still reports to it after the test has let
    // go of the controller.
    GridDouble ownerGrid;
    ownerGrid.screenDefinition = screen;
    ownerGrid.attach(owned.get());
    const std::weak_ptr<TableDataController> watched = owned;

    owned->loadData(nullptr);
    // Gives up the test's own reference; the controller is still there afterwards because the
    // pending request holds another one.
    owned.reset();
    EXPECT_FALSE(watched.expired());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerGrid.afterLoadCount == 1; }, 15000));
    // Polled and not checked at once, since the request may release its reference a little after
    // it has notified the grid. It also shows that the reference is not kept for good.
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.expired(); }, 15000));
}

} // namespace

#include "TableDataControllerTest.moc"
