/*
 * Resolves a screen id in steps. GetScreen first searches the fixed table, and a hit is copied
 * into a new ScreenData by fillScreen. Otherwise moduleScreen reads the opening screen's
 * application and asks that module's registered factory; BridgeScreenFactory answers when the
 * application is not a module's, has no factory yet or its factory returns null. The table is
 * built once and shared, while the product screen can be overridden at run time, so GetScreen sets
 * that one value again on each new record.
 */
#include "framework/factory/ScreenFactory.h"

#include "core/strings/LocalizedStrings.h"
#include "framework/factory/BridgeScreenFactory.h"
#include "framework/factory/ModuleScreenFactories.h"
#include "framework/factory/ScreenRow.h"

#include <QDebug>
#include <vector>

#ifndef PELLORIN_PRODUCT_SCREEN
#error "PELLORIN_PRODUCT_SCREEN must be defined by the build"
#endif

namespace {

// Process-wide state with no lock of its own, so set it while no other thread is asking for
// screens. An empty text means no override.
QString& productScreenOverride() {
    static QString screenId;
    return screenId;
}

constexpr const char* ProductSegue = "Menus1";
constexpr const char* ColumnGrid = "ModelColumnsRowViewController";
constexpr const char* Tiles = "GenericRowViewController";

// A saved-connection list of a module: tiles with columns to switch to, the shared buttons (add, edit,
// delete, refresh, home, expand and collapse), and the product transition unless the row names one.
ScreenRow savedConnections(ScreenRow row) {
    // The views and buttons are overwritten whatever the row passed in; of the fields touched here
    // only segue is kept when given. SCREEN_VISUALSTUDIO_SERVER therefore keeps "VISUAL_STUDIO",
    // while the other eight lists get "Menus1".
    row.rowView = Tiles;
    row.alternateRowView = ColumnGrid;
    row.buttons = {1, 2, 3, 4, 12, 35};
    if (!row.segue)
        row.segue = ProductSegue;
    return row;
}

// In the order of comparison.
const std::vector<ScreenRow>& fixedScreens() {
    // Designated initialisers must follow the member order of ScreenRow, or the table does not
    // compile. Where disclosure is unset, fillScreen works it out: SCREEN_HOME has menu set and
    // gets true, SCREEN_QUERY_RESULT leads nowhere and gets false, and SCREEN_LIST_SELECT also
    // leads nowhere but asks for true itself. Because this table is searched first, an id listed
    // here takes precedence over the same id in a module or in BridgeScreenFactory, as
    // SCREEN_FILE_BROWSER does.
    static const std::vector<ScreenRow> table{
        {.id = "SCREEN_BRIDGE",
         .title = "Bridges",
         .dataController = "BridgeDataController",
         .rowView = Tiles,
         .alternateRowView = ColumnGrid,
         .form = "BridgeDetailViewController",
         .childscreen = PELLORIN_PRODUCT_SCREEN,
         .segue = "Menu",
         .buttons = {1, 2, 3, 4, 25, 28, 35}},
        {.id = "SCREEN_HOME",
         .title = "Home",
         .dataController = "HomeDataController",
         .rowView = Tiles,
         .menu = true,
         .segue = ProductSegue,
         .buttons = {12, 4}},
        savedConnections({.id = "SCREEN_MYSQL_SERVER",
                          .title = "MySql",
                          .dataController = "MySqlDataController",
                          .image = "mysql",
                          .form = "MySqlDetailViewController",
                          .application = "APP_MYSQL",
                          .childscreen = "SCREEN_MYSQL_HOME"}),
        savedConnections({.id = "SCREEN_SQLSERVER",
                          .title = "Sql Server",
                          .dataController = "SqlServerDataController",
                          .image = "sqlserver",
                          .form = "SqlServerDetailViewController",
                          .application = "APP_SQLSERVER",
                          .childscreen = "SCREEN_SQLSERVER_HOME"}),
        savedConnections({.id = "SCREEN_ORACLE_SERVER",
                          .title = "Oracle",
                          .dataController = "OracleDataController",
                          .image = "oracle",
                          .form = "OracleDetailViewController",
                          .application = "APP_ORACLE",
                          .childscreen = "SCREEN_ORACLE_USERS"}),
        savedConnections({.id = "SCREEN_POSTGRESQL_SERVER",
                          .title = "PostgreSQL",
                          .dataController = "PostegreSqlDataController",
                          .image = "postgresql",
                          .form = "PostgreSqlDetailViewController",
                          .application = "APP_POSTGRESQL",
                          .childscreen = "SCREEN_POSTGRESQL_HOME"}),
        savedConnections({.id = "SCREEN_DB2_SERVER",
                          .title = "DB2",
                          .dataController = "DB2DataController",
                          .image = "db2",
                          .form = "DB2DetailViewController",
                          .application = "APP_DB2",
                          .childscreen = "SCREEN_DB2_SCREEN_DB2_SCHEMA"}),
        savedConnections({.id = "SCREEN_WINOWS_SERVER",
                          .title = "Windows",
                          .dataController = "WindowsDataController",
                          .image = "windows",
                          .form = "WindowsDetailViewController",
                          .application = "APP_WINDOWS",
                          .childscreen = "SCREEN_WIN_HOME_ID"}),
        savedConnections({.id = "SCREEN_TFS_SERVER",
                          .title = "TFS",
                          .dataController = "TFSDataController",
                          .image = "tfs",
                          .form = "TFSDetailViewController",
                          .application = "APP_TFS",
                          .childscreen = "SCREEN_TFS_COLLECTION_ID"}),
        savedConnections({.id = "SCREEN_VISUALSTUDIO_SERVER",
                          .title = "Visual Studio",
                          .dataController = "VisualStudioDataController",
                          .image = "tfs", // shares the TFS list's image
                          .form = "VisualStudioDetailViewController",
                          .application = "APP_VISUALSTUDIO",
                          .childscreen = "SCREEN_VISUALSTUDIO_HOME",
                          .segue = "VISUAL_STUDIO"}),
        savedConnections({.id = "SCREEN_ACCESS_SERVER",
                          .title = "Access",
                          .dataController = "AccessDataController",
                          .image = "access",
                          .form = "AccessDetailViewController",
                          .application = "APP_ACCESS",
                          .childscreen = "SCREEN_ACCESS_HOME"}),
        {.id = "SCREEN_INQUERY_GENERAL",
         .localizedTitle = LocalizedStrings::Filter,
         .dataController = "FilterDataController",
         .rowView = "GenericOrderableRowViewController",
         .form = "FilterDetailViewController",
         .buttons = {1, 2, 3, 4, 7}},
        {.id = "SCREEN_SORT_GENERA",
         .localizedTitle = LocalizedStrings::Sort,
         .dataController = "SortDataController",
         .rowView = "GenericOrderableRowViewController",
         .form = "SortDetailViewController",
         .buttons = {1, 2, 3, 4, 7}},
        {.id = "SCREEN_QUERY_RESULT",
         .localizedTitle = LocalizedStrings::Result,
         .dataController = "QueryResultDataController",
         .rowView = "ColumnsRowViewController",
         .inheritsApplication = true,
         .buttons = {40, 12, 27}},
        {.id = "SCREEN_FILE_BROWSER",
         .title = "Browser",
         .dataController = "FileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .alternateRowView = ColumnGrid,
         .form = "DirectoryDetailViewController",
         .disclosure = true,
         .buttons = {1, 3, 4, 35}},
        {.id = "SCREEN_LIST_SELECT",
         .title = "Select",
         .dataController = "ListSelectDataController",
         .rowView = "ListSelectRowViewController",
         .disclosure = true},
        {.id = "List Image Selector",
         .title = "Select",
         .dataController = "ListImageSelectDataController",
         .rowView = "ListSelectRowViewController",
         .disclosure = true},
    };
    return table;
}

ScreenDataPtr moduleScreen(const QString& screenId, const ParentPtr& parent) {
    // Null without a parent or when the opening screen no longer exists. Null matches none of the
    // module ids, so such a request goes straight to BridgeScreenFactory.
    const QString application = openingApplication(parent);
    if (!ModuleScreenFactories::applicationIds().contains(application))
        return BridgeScreenFactory::GetScreen(screenId, parent);
    // Until its module has registered, the application's ids fall back like unknown ones.
    if (const ModuleScreenFactories::Factory factory = ModuleScreenFactories::factoryFor(application)) {
        // A null answer from a module counts as a miss: it is logged and the fallback below
        // supplies the record. This is what keeps GetScreen's promise of a non-null result.
        if (ScreenDataPtr screen = factory(screenId, parent))
            return screen;
        qWarning().noquote() << "The screen factory of" << application << "gave nothing for" << screenId;
    }
    return BridgeScreenFactory::GetScreen(screenId, parent);
}

} // namespace

// For example, a tap on a saved MySQL connection asks for SCREEN_MYSQL_HOME with
// SCREEN_MYSQL_SERVER as the opening screen. The id is not in the fixed table, so moduleScreen
// reads APP_MYSQL from the opener and calls the factory registered under it. The result therefore
// depends on the parent as well as the id, except for ids in the fixed table, whose row is chosen
// by id alone.
ScreenDataPtr ScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    if (const ScreenRow* row = findScreenRow(fixedScreens(), screenId)) {
        // A plain ScreenData cannot hold the list-call fields, so a fixed row that set type,
        // method or the like would lose them with a warning from fillScreen. The id is assigned
        // here because fillScreen does not copy it.
        auto screen = std::make_shared<ScreenData>();
        screen->id = screenId;
        fillScreen(*screen, *row, parent);
        // Has to follow fillScreen, which writes childscreen from the row. The row keeps the value
        // given by the build, so asking again is what lets an override take effect after the table
        // was made.
        if (screenId == QLatin1String("SCREEN_BRIDGE"))
            screen->childscreen = GetProductScreen();
        return screen;
    }
    return moduleScreen(screenId, parent);
}

QString ScreenFactory::getProductSegue() {
    // The same constant savedConnections falls back on, so module screens that ask for it share
    // the transition of the saved-connection lists.
    return QString::fromLatin1(ProductSegue);
}

QString ScreenFactory::GetProductScreen() {
    const QString& chosen = productScreenOverride();
    // QStringLiteral joins its argument to a literal at compile time, so the build must define the
    // macro as a quoted string, not as a bare word or a variable.
    return chosen.isEmpty() ? QStringLiteral(PELLORIN_PRODUCT_SCREEN) : chosen;
}

void ScreenFactory::setProductScreenForTesting(const QString& screenId) {
    productScreenOverride() = screenId;
}
