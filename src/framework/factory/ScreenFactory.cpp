#include "framework/factory/ScreenFactory.h"

#include "core/strings/LocalizedStrings.h"
#include "framework/factory/BridgeScreenFactory.h"
#include "framework/factory/ModuleScreenFactories.h"

#include <QDebug>
#include <vector>

#ifndef PELLORIN_PRODUCT_SCREEN
#error "PELLORIN_PRODUCT_SCREEN must be defined by the build"
#endif

namespace {

constexpr const char* ProductSegue = "Menus1";
constexpr const char* ColumnGrid = "ModelColumnsRowViewController";
constexpr const char* Tiles = "GenericRowViewController";

struct FixedScreen {
    const char* id;
    const char* title = nullptr;
    QString (*localizedTitle)() = nullptr; // used instead of title when set
    const char* dataController = nullptr;
    const char* rowView = nullptr;
    const char* childscreen = nullptr;
    const char* toSegue = nullptr;
    std::vector<quint32> buttons = {};
    const char* application = nullptr;
    bool inheritsApplication = false; // takes the calling screen's application
    const char* image = nullptr;
    const char* form = nullptr;
    const char* alternateRowView = nullptr;
    bool contentismenu = false;
    bool disclosure = true;
};

// In the order of comparison.
const std::vector<FixedScreen>& fixedScreens() {
    // The saved-server lists share their buttons: add, edit, delete, refresh, home, expand and collapse.
    static const std::vector<quint32> ServerListButtons{1, 2, 3, 4, 12, 35};
    static const std::vector<FixedScreen> table{
        {.id = "SCREEN_BRIDGE",
         .title = "Bridges",
         .dataController = "BridgeDataController",
         .rowView = Tiles,
         .childscreen = PELLORIN_PRODUCT_SCREEN,
         .toSegue = "Menu",
         .buttons = {1, 2, 3, 4, 25, 28, 35},
         .form = "BridgeDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_HOME",
         .title = "Home",
         .dataController = "HomeDataController",
         .rowView = Tiles,
         .toSegue = ProductSegue,
         .buttons = {12, 4},
         .contentismenu = true},
        {.id = "SCREEN_MYSQL_SERVER",
         .title = "MySql",
         .dataController = "MySqlDataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_MYSQL_HOME",
         .toSegue = ProductSegue,
         .buttons = ServerListButtons,
         .application = "APP_MYSQL",
         .image = "mysql",
         .form = "MySqlDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_SQLSERVER",
         .title = "Sql Server",
         .dataController = "SqlServerDataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_SQLSERVER_HOME",
         .toSegue = ProductSegue,
         .buttons = ServerListButtons,
         .application = "APP_SQLSERVER",
         .image = "sqlserver",
         .form = "SqlServerDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_ORACLE_SERVER",
         .title = "Oracle",
         .dataController = "OracleDataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_ORACLE_USERS",
         .toSegue = ProductSegue,
         .buttons = ServerListButtons,
         .application = "APP_ORACLE",
         .image = "oracle",
         .form = "OracleDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_POSTGRESQL_SERVER",
         .title = "PostgreSQL",
         .dataController = "PostegreSqlDataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_POSTGRESQL_HOME",
         .toSegue = ProductSegue,
         .buttons = ServerListButtons,
         .application = "APP_POSTGRESQL",
         .image = "postgresql",
         .form = "PostgreSqlDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_DB2_SERVER",
         .title = "DB2",
         .dataController = "DB2DataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_DB2_SCREEN_DB2_SCHEMA",
         .toSegue = ProductSegue,
         .buttons = ServerListButtons,
         .application = "APP_DB2",
         .image = "db2",
         .form = "DB2DetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_WINOWS_SERVER",
         .title = "Windows",
         .dataController = "WindowsDataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_WIN_HOME_ID",
         .toSegue = ProductSegue,
         .buttons = ServerListButtons,
         .application = "APP_WINDOWS",
         .image = "windows",
         .form = "WindowsDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_TFS_SERVER",
         .title = "TFS",
         .dataController = "TFSDataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_TFS_COLLECTION_ID",
         .toSegue = ProductSegue,
         .buttons = ServerListButtons,
         .application = "APP_TFS",
         .image = "tfs",
         .form = "TFSDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_VISUALSTUDIO_SERVER",
         .title = "Visual Studio",
         .dataController = "VisualStudioDataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_VISUALSTUDIO_HOME",
         .toSegue = "VISUAL_STUDIO",
         .buttons = ServerListButtons,
         .application = "APP_VISUALSTUDIO",
         .image = "tfs", // shares the TFS list's image
         .form = "VisualStudioDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_ACCESS_SERVER",
         .title = "Access",
         .dataController = "AccessDataController",
         .rowView = Tiles,
         .childscreen = "SCREEN_ACCESS_HOME",
         .toSegue = ProductSegue,
         .buttons = ServerListButtons,
         .application = "APP_ACCESS",
         .image = "access",
         .form = "AccessDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_INQUERY_GENERAL",
         .localizedTitle = LocalizedStrings::Filter,
         .dataController = "FilterDataController",
         .rowView = "GenericOrderableRowViewController",
         .buttons = {1, 2, 3, 4, 7},
         .form = "FilterDetailViewController",
         .disclosure = false},
        {.id = "SCREEN_SORT_GENERA",
         .localizedTitle = LocalizedStrings::Sort,
         .dataController = "SortDataController",
         .rowView = "GenericOrderableRowViewController",
         .buttons = {1, 2, 3, 4, 7},
         .form = "SortDetailViewController",
         .disclosure = false},
        {.id = "SCREEN_QUERY_RESULT",
         .localizedTitle = LocalizedStrings::Result,
         .dataController = "QueryResultDataController",
         .rowView = "ColumnsRowViewController",
         .buttons = {40, 12, 27},
         .inheritsApplication = true,
         .disclosure = false},
        {.id = "SCREEN_FILE_BROWSER",
         .title = "Browser",
         .dataController = "FileBrowserDataController",
         .rowView = "ListSelectRowViewController",
         .buttons = {1, 3, 4, 35},
         .form = "DirectoryDetailViewController",
         .alternateRowView = ColumnGrid},
        {.id = "SCREEN_LIST_SELECT",
         .title = "Select",
         .dataController = "ListSelectDataController",
         .rowView = "ListSelectRowViewController"},
        {.id = "List Image Selector",
         .title = "Select",
         .dataController = "ListImageSelectDataController",
         .rowView = "ListSelectRowViewController"},
    };
    return table;
}

// Unset fields stay null, as on a record nobody filled.
QString text(const char* latin1) {
    return latin1 ? QString::fromLatin1(latin1) : QString();
}

QString callingApplication(const ParentPtr& parent) {
    if (parent)
        if (const ScreenDataPtr caller = parent->screen.lock())
            return caller->application;
    return QString();
}

void fill(ScreenData& screen, const FixedScreen& row, const ParentPtr& parent) {
    screen.title = row.localizedTitle ? row.localizedTitle() : text(row.title);
    screen.dataController = text(row.dataController);
    screen.rowView = text(row.rowView);
    screen.childscreen = text(row.childscreen);
    screen.toSegue = text(row.toSegue);
    // A screen without buttons keeps the empty set it was made with.
    if (!row.buttons.empty())
        screen.buttonBits = BitManager::createButtonVector(row.buttons.data(), quint32(row.buttons.size()));
    screen.application = row.inheritsApplication ? callingApplication(parent) : text(row.application);
    screen.image = text(row.image);
    screen.detailViewController = text(row.form);
    screen.alternateRowView = text(row.alternateRowView);
    screen.contentismenu = row.contentismenu;
    screen.disclosure = row.disclosure;
}

ScreenDataPtr moduleScreen(const QString& screenId, const ParentPtr& parent) {
    const QString application = callingApplication(parent);
    if (!ModuleScreenFactories::applicationIds().contains(application))
        return BridgeScreenFactory::GetScreen(screenId, parent);
    // Until its module has registered, the application's ids fall back like unknown ones.
    if (const ModuleScreenFactories::Factory factory = ModuleScreenFactories::factoryFor(application)) {
        if (ScreenDataPtr screen = factory(screenId, parent))
            return screen;
        qWarning().noquote() << "The screen factory of" << application << "gave nothing for" << screenId;
    }
    return BridgeScreenFactory::GetScreen(screenId, parent);
}

} // namespace

ScreenDataPtr ScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    for (const FixedScreen& row : fixedScreens()) {
        if (screenId == QLatin1String(row.id)) {
            auto screen = std::make_shared<ScreenData>();
            screen->id = screenId;
            fill(*screen, row, parent);
            return screen;
        }
    }
    return moduleScreen(screenId, parent);
}

QString ScreenFactory::getProductSegue() {
    return QString::fromLatin1(ProductSegue);
}

QString ScreenFactory::GetProductScreen() {
    return QStringLiteral(PELLORIN_PRODUCT_SCREEN);
}
