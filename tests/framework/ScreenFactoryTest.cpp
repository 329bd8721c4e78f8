/*
 * Checks how a screen id becomes a screen record. ScreenFactory answers the shared ids itself and
 * passes others to the factory registered for the calling screen's application; if there is none,
 * or it gives nothing, BridgeScreenFactory answers, with a nearly empty record for an id it does
 * not know. The caller is known through a Parent link, from which application and transition are
 * taken. Registrations, the delegate lookup and the text table are shared by the whole process, so
 * the fixture resets them around each test. Screens, the entry for framework code, asks the
 * delegate first.
 */
#include "framework/factory/ScreenFactory.h"
#include "core/app/AppDelegateRegistry.h"
#include "core/app/PellorinAppDelegate.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/QStringPrinter.h"
#include "framework/factory/BridgeScreenFactory.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/factory/Screens.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// What a module's own record looks like: its constructor names the module.
class MySqlTestScreenData : public BridgeScreenData {
public:
    MySqlTestScreenData() { application = QStringLiteral("APP_MYSQL"); }
};
// A second type of its own, so that a dynamic cast can tell which module's factory made a record.
class WindowsTestScreenData : public BridgeScreenData {
public:
    WindowsTestScreenData() { application = QStringLiteral("APP_WINDOWS"); }
};

// A calling screen and the link it hands to the screen it opens.
struct Caller {
    // Owns the screen. The link does not keep it alive, so dropping this pointer would leave a
    // link without a calling screen.
    ScreenDataPtr screen;
    ParentPtr link;
};

// A caller with nothing but an application, for cases where the caller's own definition does not
// matter.
Caller callerWithApplication(const QString& application) {
    Caller caller{std::make_shared<ScreenData>(), std::make_shared<Parent>()};
    caller.screen->application = application;
    caller.link->screen = caller.screen;
    return caller;
}

// A caller made from a real definition, so it brings that screen's application and transition
// along: "SCREEN_MYSQL_SERVER" gives "APP_MYSQL" and "Menus1".
Caller callerOn(const QString& screenId) {
    Caller caller{ScreenFactory::GetScreen(screenId, nullptr), std::make_shared<Parent>()};
    caller.link->screen = caller.screen;
    return caller;
}

// Turns the flags into a set of numbers, so one comparison finds missing as well as surplus
// buttons.
std::set<quint32> bitsOn(const BitManager& bits) {
    std::set<quint32> on;
    for (quint32 bit = 0; bit < 64; ++bit)
        if (bits.getBit(bit))
            on.insert(bit);
    return on;
}

// A record that only received what every factory sets before it looks at its table.
void expectBare(const ScreenDataPtr& screen, const QString& application, const QString& toSegue,
                const QString& id) {
    // In a helper, a failed ASSERT leaves just the helper; the calling test goes on.
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->application, application);
    EXPECT_EQ(screen->toSegue, toSegue);
    EXPECT_EQ(screen->id, id);
    EXPECT_TRUE(screen->title.isEmpty());
    EXPECT_TRUE(screen->childscreen.isEmpty());
    EXPECT_TRUE(screen->dataController.isEmpty());
    EXPECT_TRUE(screen->rowView.isEmpty());
    EXPECT_TRUE(screen->alternateRowView.isEmpty());
    EXPECT_TRUE(screen->detailViewController.isEmpty());
    EXPECT_TRUE(screen->image.isEmpty());
    EXPECT_TRUE(screen->childScreens.isEmpty());
    EXPECT_FALSE(screen->contentismenu);
    EXPECT_FALSE(screen->disclosure);
    EXPECT_TRUE(bitsOn(screen->buttonBits).empty());
    // The bridge fields exist on bridge records alone, so a plain record skips these checks.
    if (auto bridge = std::dynamic_pointer_cast<BridgeScreenData>(screen)) {
        EXPECT_TRUE(bridge->brigeType.isEmpty());
        EXPECT_TRUE(bridge->bridgeMethod.isEmpty());
        EXPECT_TRUE(bridge->determinBridgeParameters.isEmpty());
        EXPECT_TRUE(bridge->keyFields.isEmpty());
        EXPECT_TRUE(bridge->titleField.isEmpty());
    }
}

class ScreenFactoryTest : public ::testing::Test {
protected:
    // Resets before as well as after, so a test does not depend on what ran earlier in the
    // process.
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset() {
        ModuleScreenFactories::resetForTesting();
        // Also drops screen lookups, whose lambdas may refer to locals of a test that has ended.
        AppDelegateRegistry::resetForTesting();
        LocalizedStrings::setTableForTesting({});
    }
};

// Names the factory a table row is asked from, since one id can have a definition in both.
enum class Via { Screen, Bridge };

// One row of the table below. Members with a default may be left out, and are then still checked
// against that default, so an unexpected value in the record fails the test.
struct Expected {
    Via via;
    const char* id;
    QString title;
    QString dataController;
    QString rowView;
    QString alternateRowView = {};
    QString form = {};
    QString childscreen = {};
    QString toSegue = {};
    std::set<quint32> buttons = {};
    QString application = {};
    QString image = {};
    bool contentismenu = false;
    // True by default, unlike in a new ScreenData record, because more of the listed screens show
    // it than not.
    bool disclosure = true;
    QString brigeType = {};
    QString bridgeMethod = {};
    QString determinBridgeParameters = {};
    QStringList keyFields = {};
    QString titleField = {};
};

// The server lists share their row views and buttons and differ in the texts passed here. The
// transition is "Menus1" unless given, as for Visual Studio.
Expected serverList(const char* id, const char* title, const char* dataController, const char* child,
                    const char* application, const char* image, const char* form,
                    const char* toSegue = "Menus1") {
    return {.via = Via::Screen,
            .id = id,
            .title = title,
            .dataController = dataController,
            .rowView = "GenericRowViewController",
            .alternateRowView = "ModelColumnsRowViewController",
            .form = form,
            .childscreen = child,
            .toSegue = toSegue,
            .buttons = {1, 2, 3, 4, 12, 35},
            .application = application,
            .image = image};
}

// Asks for each listed id without a calling screen, so application and transition come from the
// definition alone. "SCREEN_FILE_BROWSER" appears twice, once per factory, with the titles
// "Browser" and "File Browser".
TEST_F(ScreenFactoryTest, everyFixedScreenOfBothFactoriesIsDefinedAsListed) {
    const std::vector<Expected> table{
        {.via = Via::Screen,
         .id = "SCREEN_BRIDGE",
         .title = "Bridges",
         .dataController = "BridgeDataController",
         .rowView = "GenericRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .form = "BridgeDetailViewController",
         .childscreen = PELLORIN_PRODUCT_SCREEN,
         .toSegue = "Menu",
         .buttons = {1, 2, 3, 4, 25, 28, 35}},
        {.via = Via::Screen,
         .id = "SCREEN_HOME",
         .title = "Home",
         .dataController = "HomeDataController",
         .rowView = "GenericRowViewController",
         .toSegue = "Menus1",
         .buttons = {12, 4},
         .contentismenu = true},
        serverList("SCREEN_MYSQL_SERVER", "MySql", "MySqlDataController", "SCREEN_MYSQL_HOME", "APP_MYSQL",
                   "mysql", "MySqlDetailViewController"),
        serverList("SCREEN_SQLSERVER", "Sql Server", "SqlServerDataController", "SCREEN_SQLSERVER_HOME",
                   "APP_SQLSERVER", "sqlserver", "SqlServerDetailViewController"),
        serverList("SCREEN_ORACLE_SERVER", "Oracle", "OracleDataController", "SCREEN_ORACLE_USERS",
                   "APP_ORACLE", "oracle", "OracleDetailViewController"),
        serverList("SCREEN_POSTGRESQL_SERVER", "PostgreSQL", "PostegreSqlDataController",
                   "SCREEN_POSTGRESQL_HOME", "APP_POSTGRESQL", "postgresql",
                   "PostgreSqlDetailViewController"),
        serverList("SCREEN_DB2_SERVER", "DB2", "DB2DataController", "SCREEN_DB2_SCREEN_DB2_SCHEMA", "APP_DB2",
                   "db2", "DB2DetailViewController"),
        serverList("SCREEN_WINOWS_SERVER", "Windows", "WindowsDataController", "SCREEN_WIN_HOME_ID",
                   "APP_WINDOWS", "windows", "WindowsDetailViewController"),
        serverList("SCREEN_TFS_SERVER", "TFS", "TFSDataController", "SCREEN_TFS_COLLECTION_ID", "APP_TFS",
                   "tfs", "TFSDetailViewController"),
        serverList("SCREEN_VISUALSTUDIO_SERVER", "Visual Studio", "VisualStudioDataController",
                   "SCREEN_VISUALSTUDIO_HOME", "APP_VISUALSTUDIO", "tfs", "VisualStudioDetailViewController",
                   "VISUAL_STUDIO"),
        serverList("SCREEN_ACCESS_SERVER", "Access", "AccessDataController", "SCREEN_ACCESS_HOME",
                   "APP_ACCESS", "access", "AccessDetailViewController"),
        {.via = Via::Screen,
         .id = "SCREEN_INQUERY_GENERAL",
         .title = "Filter",
         .dataController = "FilterDataController",
         .rowView = "GenericOrderableRowViewController",
         .form = "FilterDetailViewController",
         .buttons = {1, 2, 3, 4, 7},
         .disclosure = false},
        {.via = Via::Screen,
         .id = "SCREEN_SORT_GENERA",
         .title = "Sort",
         .dataController = "SortDataController",
         .rowView = "GenericOrderableRowViewController",
         .form = "SortDetailViewController",
         .buttons = {1, 2, 3, 4, 7},
         .disclosure = false},
        {.via = Via::Screen,
         .id = "SCREEN_QUERY_RESULT",
         .title = "Result",
         .dataController = "QueryResultDataController",
         .rowView = "ColumnsRowViewController",
         .buttons = {40, 12, 27},
         .disclosure = false},
        {.via = Via::Screen,
         .id = "SCREEN_FILE_BROWSER",
         .title = "Browser",
         .dataController = "FileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .form = "DirectoryDetailViewController",
         .buttons = {1, 3, 4, 35}},
        {.via = Via::Screen,
         .id = "SCREEN_LIST_SELECT",
         .title = "Select",
         .dataController = "ListSelectDataController",
         .rowView = "ListSelectRowViewController"},
        {.via = Via::Screen,
         .id = "List Image Selector",
         .title = "Select",
         .dataController = "ListImageSelectDataController",
         .rowView = "ListSelectRowViewController"},
        {.via = Via::Bridge,
         .id = "SCREEN_REMOTE_FILE_BROWSER",
         .title = "File Browser",
         .dataController = "RemoteFileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ListSelectColumnsRowViewController",
         .form = "DirectoryDetailViewController",
         .buttons = {4, 1, 2, 3, 27, 12, 35},
         .brigeType = "Brenlow.Service.FileManager",
         .bridgeMethod = "GetDirectoryCotents",
         .determinBridgeParameters = "fileBrowserParameters",
         .keyFields = {"Name"},
         .titleField = "Name"},
        {.via = Via::Bridge,
         .id = "SCREEN_FILE_BROWSER",
         .title = "File Browser",
         .dataController = "FileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .form = "DirectoryDetailViewController",
         .buttons = {1, 3, 4, 35}},
        {.via = Via::Bridge,
         .id = "SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID",
         .title = "File Browser",
         .dataController = "LocalFileBroswerDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .form = "DirectoryDetailViewController",
         .buttons = {1, 3, 4, 35}},
        {.via = Via::Bridge,
         .id = "SCREEN_CLOUD_FILE_BROWSER_ID",
         .title = "File Browser [iCloud]",
         .dataController = "CloudFileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .buttons = {3, 4, 35},
         .disclosure = false},
        {.via = Via::Bridge,
         .id = "SCREEN_GENERAL_CLOUD_FILE_BROWSER_ID",
         .title = "File Browser [iCloud]",
         .dataController = "GeneralCloudFileBrowserController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = "ModelColumnsRowViewController",
         .buttons = {3, 4, 35}},
    };

    for (const Expected& row : table) {
        // Names factory and id in a failure; the id alone would be ambiguous for
        // "SCREEN_FILE_BROWSER".
        SCOPED_TRACE(std::string(row.via == Via::Screen ? "ScreenFactory " : "BridgeScreenFactory ") +
                     row.id);
        // The bridge factory returns the derived pointer type, so it is converted to give both
        // branches one type. The dynamic cast below recovers the derived record.
        const ScreenDataPtr screen = row.via == Via::Screen
                                         ? ScreenFactory::GetScreen(row.id, nullptr)
                                         : ScreenDataPtr(BridgeScreenFactory::GetScreen(row.id, nullptr));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->id, row.id);
        EXPECT_EQ(screen->title, row.title);
        EXPECT_EQ(screen->dataController, row.dataController);
        EXPECT_EQ(screen->rowView, row.rowView);
        EXPECT_EQ(screen->alternateRowView, row.alternateRowView);
        EXPECT_EQ(screen->detailViewController, row.form);
        EXPECT_EQ(screen->childscreen, row.childscreen);
        EXPECT_EQ(screen->toSegue, row.toSegue);
        // Compares whole sets, so the order in which a row lists its buttons has no effect: {12,
        // 4} equals {4, 12}.
        EXPECT_EQ(bitsOn(screen->buttonBits), row.buttons);
        EXPECT_EQ(screen->application, row.application);
        EXPECT_EQ(screen->image, row.image);
        EXPECT_EQ(screen->contentismenu, row.contentismenu);
        EXPECT_EQ(screen->disclosure, row.disclosure);
        EXPECT_TRUE(screen->childScreens.isEmpty());
        EXPECT_FALSE(screen->searchbarBookmark);
        EXPECT_TRUE(bitsOn(screen->topButtonBits).empty());

        const auto bridge = std::dynamic_pointer_cast<BridgeScreenData>(screen);
        if (row.via == Via::Screen) {
            EXPECT_EQ(bridge, nullptr) << "the shared screens are plain definitions";
            // A plain record has no bridge fields left to check.
            continue;
        }
        // Stops here on a null pointer, which the next lines would dereference.
        ASSERT_NE(bridge, nullptr);
        EXPECT_EQ(bridge->brigeType, row.brigeType);
        EXPECT_EQ(bridge->bridgeMethod, row.bridgeMethod);
        EXPECT_EQ(bridge->determinBridgeParameters, row.determinBridgeParameters);
        EXPECT_EQ(bridge->keyFields, row.keyFields);
        EXPECT_EQ(bridge->titleField, row.titleField);
        // No definition fills in bridge parameters up front, not even the remote browser, which
        // names "fileBrowserParameters" to determine them.
        EXPECT_EQ(bridge->bridgeParameters.count(), 0);
        EXPECT_TRUE(bridge->determineChildScreen.isEmpty());
        EXPECT_TRUE(bridge->toolbarMethod.isEmpty());
        EXPECT_TRUE(bridge->selectMethod.isEmpty());
    }
}

TEST_F(ScreenFactoryTest, aTestCanSendTheBridgeLogOnToTheHomeScreenAndBack) {
    // Replaces the child screen of the bridge list, which is otherwise fixed by
    // PELLORIN_PRODUCT_SCREEN.
    ScreenFactory::setProductScreenForTesting("SCREEN_HOME");
    EXPECT_EQ(ScreenFactory::GetScreen("SCREEN_BRIDGE", nullptr)->childscreen, "SCREEN_HOME");
    // An empty id removes the override, so later tests see the built-in product screen again.
    ScreenFactory::setProductScreenForTesting({});
    EXPECT_EQ(ScreenFactory::GetScreen("SCREEN_BRIDGE", nullptr)->childscreen, PELLORIN_PRODUCT_SCREEN);
}

TEST_F(ScreenFactoryTest, firstScreenLeadsToTheProductScreenAndTheProductScreenIsDefinedHere) {
    EXPECT_EQ(ScreenFactory::GetProductScreen(), PELLORIN_PRODUCT_SCREEN);
    EXPECT_EQ(ScreenFactory::getProductSegue(), "Menus1");

    const ScreenDataPtr bridges = ScreenFactory::GetScreen("SCREEN_BRIDGE", nullptr);
    // The bridge list must open the same screen GetProductScreen() names, or logging on would lead
    // elsewhere.
    EXPECT_EQ(bridges->childscreen, ScreenFactory::GetProductScreen());
    EXPECT_EQ(bridges->toSegue, "Menu");

    const Caller caller = callerOn("SCREEN_BRIDGE");
    // An id nobody defines would still give a record here, but one with an empty dataController;
    // that is why the check below looks at that field and not at the pointer.
    const ScreenDataPtr product = ScreenFactory::GetScreen(bridges->childscreen, caller.link);
    EXPECT_FALSE(product->dataController.isEmpty()) << "the product screen must be one this factory defines";
}

TEST_F(ScreenFactoryTest, queryResultTakesTheCallingScreensApplication) {
    // The definition of the result screen has no application of its own, so "APP_SQLSERVER" can
    // only come from the caller.
    const Caller sqlServer = callerOn("SCREEN_SQLSERVER");
    EXPECT_EQ(ScreenFactory::GetScreen("SCREEN_QUERY_RESULT", sqlServer.link)->application, "APP_SQLSERVER");
    EXPECT_TRUE(ScreenFactory::GetScreen("SCREEN_QUERY_RESULT", nullptr)->application.isEmpty());

    // A link whose screen has already gone is the same as no calling screen.
    auto orphan = std::make_shared<Parent>();
    // The new record has no other owner, so it is gone at the end of this statement and the link
    // is left without a screen.
    orphan->screen = std::make_shared<ScreenData>();
    EXPECT_TRUE(ScreenFactory::GetScreen("SCREEN_QUERY_RESULT", orphan)->application.isEmpty());
}

TEST_F(ScreenFactoryTest, moduleIdsAreBuiltByTheFactoryOfTheCallingScreensModule) {
    // Captured by reference in the factory below and declared first, so it outlives the calls made
    // in this test.
    QStringList mySqlAsked;
    ModuleScreenFactories::registerFactory("APP_MYSQL", [&](const QString& id, const ParentPtr& parent) {
        mySqlAsked << id;
        // newScreen fills in what each module record needs: id, application and the transition to
        // use. The lambda adds the details of the ids it knows.
        auto screen = ModuleScreenFactories::newScreen<MySqlTestScreenData>(id, parent);
        if (id == "SCREEN_MYSQL_TABLE") {
            screen->title = "Tables";
            screen->bridgeMethod = "GetTables";
        }
        return screen;
    });
    // A second log shows which of the two factories was asked.
    QStringList windowsAsked;
    ModuleScreenFactories::registerFactory("APP_WINDOWS", [&](const QString& id, const ParentPtr& parent) {
        windowsAsked << id;
        return ModuleScreenFactories::newScreen<WindowsTestScreenData>(id, parent);
    });

    const Caller mySql = callerOn("SCREEN_MYSQL_SERVER");
    // The cast succeeds only for a record made by the MySql factory.
    const auto table = std::dynamic_pointer_cast<MySqlTestScreenData>(
        ScreenFactory::GetScreen("SCREEN_MYSQL_TABLE", mySql.link));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(mySqlAsked, QStringList{"SCREEN_MYSQL_TABLE"});
    EXPECT_EQ(table->application, "APP_MYSQL");
    // Neither the module factory nor its record sets this; it comes from the server list behind
    // mySql.link.
    EXPECT_EQ(table->toSegue, "Menus1");
    EXPECT_EQ(table->title, "Tables");
    EXPECT_EQ(table->bridgeMethod, "GetTables");

    const Caller windows = callerOn("SCREEN_WINOWS_SERVER");
    // The application of the caller decides, not the name in the id: a MySQL id asked from a
    // Windows screen goes to the Windows factory.
    const ScreenDataPtr unknown = ScreenFactory::GetScreen("SCREEN_MYSQL_TABLE", windows.link);
    EXPECT_NE(std::dynamic_pointer_cast<WindowsTestScreenData>(unknown), nullptr);
    EXPECT_EQ(windowsAsked, QStringList{"SCREEN_MYSQL_TABLE"});
    // The MySql factory was not asked a second time.
    EXPECT_EQ(mySqlAsked.size(), 1);
    // The Windows factory has no details for this id, so the record carries just application,
    // transition and id.
    expectBare(unknown, "APP_WINDOWS", "Menus1", "SCREEN_MYSQL_TABLE");

    // The module's whole tree takes the transition of the list that opened it, not the screens' own.
    auto moduleHome = ModuleScreenFactories::newScreen<MySqlTestScreenData>("SCREEN_MYSQL_HOME", mySql.link);
    moduleHome->toSegue = "MODULE_SEGUE";
    auto deeper = std::make_shared<Parent>();
    deeper->screen = moduleHome;
    // Builds a chain of two links: deeper points to the module's home, and its parent to the
    // server list. The transition is taken from the far end, "Menus1", and not from the
    // "MODULE_SEGUE" set nearer by.
    deeper->parent = mySql.link;
    EXPECT_EQ(ScreenFactory::GetScreen("SCREEN_MYSQL_TABLE", deeper)->toSegue, "Menus1");

    // A shared id is still answered by this factory under a module screen.
    EXPECT_EQ(ScreenFactory::GetScreen("SCREEN_INQUERY_GENERAL", mySql.link)->dataController,
              "FilterDataController");
    // The two requests are those for "SCREEN_MYSQL_TABLE" with mySql.link and with deeper; the
    // shared filter id did not reach the module.
    EXPECT_EQ(mySqlAsked.size(), 2);
}

TEST_F(ScreenFactoryTest, idsNoModuleClaimsFallBackToTheBridgeFactoryWithOnlyApplicationAndId) {
    // Registered so that the "app_mysql" case has a near match it must not hit.
    ModuleScreenFactories::registerFactory("APP_MYSQL",
                                           ModuleScreenFactories::newScreen<MySqlTestScreenData>);
    // A module factory that breaks its contract must not leave the caller without a record.
    ModuleScreenFactories::registerFactory("APP_TFS",
                                           [](const QString&, const ParentPtr&) { return nullptr; });

    struct Case {
        const char* what;
        // Null is kept apart from the empty text: the first means no link at all, the second a
        // calling screen without an application.
        const char* callerApplication; // null: no calling screen
        const char* expectedApplication;
    };
    // The caller's application is copied to the record even when no module goes by that name, so
    // "APP_ELSEWHERE" in gives "APP_ELSEWHERE" out.
    const Case cases[] = {
        {"no calling screen", nullptr, ""},
        {"calling screen outside every module", "", ""},
        {"module that has not registered yet", "APP_ORACLE", "APP_ORACLE"},
        {"application that is no module", "APP_ELSEWHERE", "APP_ELSEWHERE"},
        {"module id compared by exact value", "app_mysql", "app_mysql"},
        {"module factory that gave nothing", "APP_TFS", "APP_TFS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty Caller holds null pointers, so GetScreen gets a null link in that case.
        const Caller caller = c.callerApplication ? callerWithApplication(c.callerApplication) : Caller{};
        if (caller.screen)
            caller.screen->toSegue = "Menus1"; // the fallback does not pass the transition on
        const ScreenDataPtr screen = ScreenFactory::GetScreen("SCREEN_NOBODY_KNOWS", caller.link);
        EXPECT_NE(std::dynamic_pointer_cast<BridgeScreenData>(screen), nullptr);
        // A MySql record here would mean that the module was chosen by a loose comparison of the
        // application.
        EXPECT_EQ(std::dynamic_pointer_cast<MySqlTestScreenData>(screen), nullptr);
        expectBare(screen, c.expectedApplication, QString(), "SCREEN_NOBODY_KNOWS");
    }
}

TEST_F(ScreenFactoryTest, onlyTheNineModulesCanRegisterAndAnEmptyFactoryUnregisters) {
    int calls = 0;
    // One factory for all modules; the counter shows whether it was reached. The type it returns
    // is of no interest here.
    const auto factory = [&](const QString& id, const ParentPtr& parent) {
        ++calls;
        return ModuleScreenFactories::newScreen<MySqlTestScreenData>(id, parent);
    };
    // Refused with false, and the request below confirms that nothing was stored in spite of it.
    EXPECT_FALSE(ModuleScreenFactories::registerFactory("APP_ELSEWHERE", factory));
    EXPECT_FALSE(ModuleScreenFactories::registerFactory("", factory));
    // The temporary Caller lives until the end of the full expression, so its screen still exists
    // while GetScreen runs.
    ScreenFactory::GetScreen("SCREEN_X", callerWithApplication("APP_ELSEWHERE").link);
    EXPECT_EQ(calls, 0);

    // Guards the loop below, which would pass without checking anything if the list were empty.
    EXPECT_EQ(ModuleScreenFactories::applicationIds().size(), 9);
    for (const QString& application : ModuleScreenFactories::applicationIds()) {
        SCOPED_TRACE(qPrintable(application));
        EXPECT_TRUE(ModuleScreenFactories::registerFactory(application, factory));
        // Measured per module: a rise of exactly one shows that the registration for this
        // application was used, and just once.
        const int before = calls;
        ScreenFactory::GetScreen("SCREEN_X", callerWithApplication(application).link);
        EXPECT_EQ(calls, before + 1);
    }

    // An empty factory is accepted for a known module, returns true and removes the one registered
    // in the loop.
    EXPECT_TRUE(ModuleScreenFactories::registerFactory("APP_DB2", {}));
    const int before = calls;
    const ScreenDataPtr screen = ScreenFactory::GetScreen("SCREEN_X", callerWithApplication("APP_DB2").link);
    EXPECT_EQ(calls, before);
    // With "APP_DB2" unregistered, the fallback answers again: application and id are set, the
    // transition is not.
    expectBare(screen, "APP_DB2", QString(), "SCREEN_X");
}

TEST_F(ScreenFactoryTest, fileBrowserIsTitledByTheFactoryAskedAndOnlyTheBridgeOneTakesTheApplication) {
    // No factory is registered for this application, so requests can reach the bridge factory.
    const Caller oracle = callerWithApplication("APP_ORACLE");

    // Answered by ScreenFactory's own definition, which ignores the caller's application.
    const ScreenDataPtr viaScreenFactory = ScreenFactory::GetScreen("SCREEN_FILE_BROWSER", oracle.link);
    EXPECT_EQ(viaScreenFactory->title, "Browser");
    EXPECT_TRUE(viaScreenFactory->application.isEmpty());

    // The same id and link, asked directly from the other factory, give the other title and keep
    // the application.
    const BridgeScreenDataPtr viaBridgeFactory =
        BridgeScreenFactory::GetScreen("SCREEN_FILE_BROWSER", oracle.link);
    EXPECT_EQ(viaBridgeFactory->title, "File Browser");
    EXPECT_EQ(viaBridgeFactory->application, "APP_ORACLE");

    // With the module not registered, its file browsers come from the bridge factory, carrying the module.
    const ScreenDataPtr remote = ScreenFactory::GetScreen("SCREEN_REMOTE_FILE_BROWSER", oracle.link);
    // A filled dataController shows that the bridge factory knew this id and did not return its
    // bare record.
    EXPECT_EQ(remote->dataController, "RemoteFileBrowserDataController");
    EXPECT_EQ(remote->application, "APP_ORACLE");
}

TEST_F(ScreenFactoryTest, titlesFollowTheLanguageChosenWhenTheScreenIsMade) {
    // The table is set before the records are made, because a title is looked up at creation and
    // stored as text.
    LocalizedStrings::setTableForTesting({{"File Browser", "Dateibrowser"}, {"Filter", "Filtern"}});
    // Just the "File Browser" part is translated; the "[iCloud]" suffix is added to the result.
    EXPECT_EQ(BridgeScreenFactory::GetScreen("SCREEN_CLOUD_FILE_BROWSER_ID", nullptr)->title,
              "Dateibrowser [iCloud]");
    EXPECT_EQ(BridgeScreenFactory::GetScreen("SCREEN_REMOTE_FILE_BROWSER", nullptr)->title, "Dateibrowser");
    EXPECT_EQ(ScreenFactory::GetScreen("SCREEN_INQUERY_GENERAL", nullptr)->title, "Filtern");
    // Literal titles are not looked up.
    EXPECT_EQ(ScreenFactory::GetScreen("SCREEN_FILE_BROWSER", nullptr)->title, "Browser");
}

TEST_F(ScreenFactoryTest, twoScreensOpenedFromTheSameIdHoldSeparateRecords) {
    ModuleScreenFactories::registerFactory("APP_MYSQL",
                                           ModuleScreenFactories::newScreen<MySqlTestScreenData>);
    const Caller mySql = callerOn("SCREEN_MYSQL_SERVER");
    // One maker for each source of records: the shared definitions, the bridge factory and a
    // module's factory.
    const std::vector<std::function<ScreenDataPtr()>> makers{
        [] { return ScreenFactory::GetScreen("SCREEN_BRIDGE", nullptr); },
        [] { return BridgeScreenFactory::GetScreen("SCREEN_REMOTE_FILE_BROWSER", nullptr); },
        [&] { return ScreenFactory::GetScreen("SCREEN_MYSQL_TABLE", mySql.link); },
    };
    for (const auto& make : makers) {
        const ScreenDataPtr first = make();
        const ScreenDataPtr second = make();
        SCOPED_TRACE(qPrintable(first->id));
        // A cached or shared record would make both pointers equal, and a change by one screen
        // would show up in the other.
        ASSERT_NE(first, second);
        // Remembered before first is changed, since the three makers give different child screens.
        const QString childscreen = second->childscreen;
        first->childscreen = "SCREEN_CHANGED";
        // Both records start with the same flag, so after flipping one they must differ; this
        // works whatever the starting value is.
        first->contentismenu = !first->contentismenu;
        first->detailViewController = "ChangedForm";
        // None of the definitions listed above uses button 9, so finding it in second could only
        // come from shared flags.
        first->buttonBits.setBit(9);
        EXPECT_EQ(second->childscreen, childscreen);
        EXPECT_NE(second->contentismenu, first->contentismenu);
        EXPECT_NE(second->detailViewController, "ChangedForm");
        EXPECT_FALSE(second->buttonBits.getBit(9));
    }
}

TEST_F(ScreenFactoryTest, frameworkCodeAsksTheDelegateAndFallsBackToTheFactoryWithoutOne) {
    // No delegate at all.
    EXPECT_EQ(Screens::GetScreen("SCREEN_BRIDGE", nullptr)->title, "Bridges");

    PellorinAppDelegate delegate;
    // A delegate with nothing registered yet still gives a record.
    EXPECT_EQ(Screens::GetScreen("SCREEN_BRIDGE", nullptr)->title, "Bridges");

    // Installs the lookup that lets the delegate answer with the framework's own screens.
    Screens::registerFrameworkScreens();
    const Caller sqlServer = callerOn("SCREEN_SQLSERVER");
    // The delegate's interface passes untyped shared pointers. The casts are valid because a
    // ParentPtr goes in and a ScreenDataPtr comes out; they do not check the type.
    const auto viaDelegate = std::static_pointer_cast<ScreenData>(
        delegate.GetScreen("SCREEN_QUERY_RESULT", std::static_pointer_cast<void>(sqlServer.link)));
    ASSERT_NE(viaDelegate, nullptr);
    EXPECT_EQ(viaDelegate->id, "SCREEN_QUERY_RESULT");
    // The application proves that the link got through the untyped interface intact.
    EXPECT_EQ(viaDelegate->application, "APP_SQLSERVER");

    // Framework code goes through whatever the delegate answers.
    QString asked;
    // Keeps the link as the lookup received it, to compare it with the one handed in.
    std::shared_ptr<void> askedParent;
    auto marked = std::make_shared<ScreenData>();
    marked->title = "From the delegate";
    // Takes the place of the lookup registered above. It captures locals by reference, and
    // TearDown's reset removes it.
    AppDelegateRegistry::setScreenLookup([&](const QString& id, const std::shared_ptr<void>& parent) {
        asked = id;
        askedParent = parent;
        // Must point to a ScreenData, because Screens casts the untyped pointer back without a
        // check.
        return std::static_pointer_cast<void>(marked);
    });
    // The identical record comes back, although ScreenFactory has its own definition of
    // "SCREEN_HOME".
    EXPECT_EQ(Screens::GetScreen("SCREEN_HOME", sqlServer.link), marked);
    EXPECT_EQ(asked, "SCREEN_HOME");
    // Id and link reach the lookup unchanged.
    EXPECT_EQ(askedParent, std::static_pointer_cast<void>(sqlServer.link));
}

} // namespace
