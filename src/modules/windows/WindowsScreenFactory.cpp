#include "modules/windows/WindowsScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/windows/WindowsBridgeScreenData.h"

#include <QStringList>
#include <vector>

namespace {

const char* const Tiles = "GenericRowViewController";
const char* const Columns = "ColumnsRowViewController";
const char* const Metro = "MetroDataController";
const char* const Grid = "WindowsBridgeDataController";

const char* const Services = "Quorral.Bridge.Windows.Services, Quorral.Bridge.Windows";
const char* const Processes = "Quorral.Bridge.Windows.Processes, Quorral.Bridge.Windows";
const char* const EventLogs = "Quorral.Bridge.Windows.EventLogs, Quorral.Bridge.Windows";
const char* const ApplicationPools = "Quorral.Bridge.Windows.ApplicationPools, Quorral.Bridge.Windows";
const char* const Sites = "Quorral.Bridge.Windows.Sites, Quorral.Bridge.Windows";
const char* const ActiveDirectory = "Quorral.Bridge.Windows.ActiveDirectory, Quorral.Bridge.Windows";
const char* const HyperVisor = "Quorral.Bridge.Windows.HyperVisor, Quorral.Bridge.Windows";
const char* const VmxHost = "Quorral.Bridge.Windows.VmxHost, Quorral.Bridge.Windows";

// One parameter: the column of the row selected in an ancestor screen.
struct FromScreen {
    const char* column;
    const char* screen;
};

struct WindowsScreen {
    const char* id;
    const char* title = nullptr;
    const char* dataController = Grid;
    const char* image = nullptr;
    bool menu = false;
    std::vector<const char*> tiles = {};
    const char* titleField = nullptr;
    const char* type = nullptr;
    const char* method = nullptr;
    std::vector<FromScreen> parameters = {};
    const char* parameterBuilder = nullptr;
    std::vector<const char*> keyFields = {};
    std::vector<quint32> buttons = {};
    const char* childscreen = nullptr;
    const char* toolbarMethod = nullptr;
    const char* selectMethod = nullptr;
    const char* form = nullptr;
    bool alternateTiles = true;
};

// The list set: refresh, pager, home, row detail, tiles or columns, share.
std::vector<quint32> listSet(std::initializer_list<quint32> more = {}) {
    std::vector<quint32> buttons{4, 7, 12, 27, 35, 40};
    buttons.insert(buttons.end(), more);
    return buttons;
}

const std::vector<quint32> EventLogButtons{4, 7, 12, 26, 27, 40};

const std::vector<WindowsScreen>& screens() {
    static const std::vector<WindowsScreen> table{
        // ---- menus ----
        {.id = "SCREEN_WIN_HOME_ID",
         .title = "Management",
         .dataController = Metro,
         .menu = true,
         .tiles = {"SCREEN_WIN_SERVICE_ID", "SCREEN_WIN_PROCESS_ID", "SCREEN_WIN_EVENTLOG_ID",
                   "SCREEN_WIN_IIS_ID", "SCREEN_WIN_ACTIVE_DIRECTORY_ID", "SCREEN_WIN_HYPERVISOR_ID",
                   "SCREEN_WIN_ESX_ID"},
         .titleField = "name"},
        {.id = "SCREEN_WIN_EVENTLOG_ID",
         .title = "EventLogs",
         .dataController = Metro,
         .image = "eventlogs",
         .menu = true,
         .tiles = {"SCREEN_WIN_EVENTLOG_APPLICATION_ID", "SCREEN_WIN_EVENTLOG_SYSTEM_ID",
                   "SCREEN_WIN_EVENTLOG_SECURITY_ID"}},
        {.id = "SCREEN_WIN_IIS_ID",
         .title = "IIS",
         .dataController = Metro,
         .image = "iis",
         .menu = true,
         .tiles = {"SCREEN_WIN_IIS_APPLICATION_POOL_ID", "SCREEN_WIN_IIS_SITE_ID"}},
        {.id = "SCREEN_WIN_ACTIVE_DIRECTORY_ID",
         .title = "Active Directory",
         .dataController = Metro,
         .image = "activedirectory",
         .menu = true,
         .tiles = {"SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID", "SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID",
                   "SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID", "SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"}},
        {.id = "SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID",
         .title = "Active Directory",
         .menu = true,
         .tiles = {"SCREEN_WIN_USER_MEMBEROF_ID", "ACTION_WIN_USER_SET_PASSWORD_ID",
                   "ACTION_WIN_USER_CHANGE_STATE_ID", "ACTION_WIN_USER_UNLOCK_ID"},
         .titleField = "Name"},
        // ---- lists ----
        {.id = "SCREEN_WIN_SERVICE_ID",
         .title = "Services",
         .image = "services",
         .type = Services,
         .method = "GetServices",
         .keyFields = {"Name"},
         .buttons = listSet({14, 15, 22, 23}),
         .toolbarMethod = "showServiceAction:"},
        {.id = "SCREEN_WIN_PROCESS_ID",
         .title = "Processes",
         .image = "services",
         .type = Processes,
         .method = "GetAllProcesses",
         .keyFields = {"Name"},
         .buttons = listSet()},
        {.id = "SCREEN_WIN_EVENTLOG_APPLICATION_ID",
         .title = "Application",
         .image = "eventlogs",
         .type = EventLogs,
         .method = "GetEventLogs",
         .parameterBuilder = "eventlogParameters",
         .buttons = EventLogButtons,
         .alternateTiles = false},
        {.id = "SCREEN_WIN_EVENTLOG_SYSTEM_ID",
         .title = "System",
         .image = "eventlogs",
         .type = EventLogs,
         .method = "GetEventLogs",
         .parameterBuilder = "eventlogParameters",
         .buttons = EventLogButtons,
         .alternateTiles = false},
        {.id = "SCREEN_WIN_EVENTLOG_SECURITY_ID",
         .title = "Security",
         .image = "eventlogs",
         .type = EventLogs,
         .method = "GetEventLogs",
         .parameterBuilder = "eventlogParameters",
         .buttons = EventLogButtons,
         .alternateTiles = false},
        {.id = "SCREEN_WIN_IIS_APPLICATION_POOL_ID",
         .title = "Application Pools",
         .image = "iisapplicationpool",
         .type = ApplicationPools,
         .method = "GetApplicationPools",
         .keyFields = {"Name"},
         .buttons = listSet({14, 15, 23}),
         .toolbarMethod = "showApplicationPoolAction:"},
        {.id = "SCREEN_WIN_IIS_SITE_ID",
         .title = "Sites",
         .image = "iissite",
         .type = Sites,
         .method = "GetSites",
         .keyFields = {"Name"},
         .buttons = listSet({14, 15, 23}),
         .childscreen = "SCREEN_WIN_SITE_APPLICATION_ID",
         .toolbarMethod = "showSiteAction:"},
        {.id = "SCREEN_WIN_SITE_APPLICATION_ID",
         .title = "Applications",
         .image = "iisapplications",
         .type = Sites,
         .method = "GetApplications",
         .parameters = {{"Name", "SCREEN_WIN_IIS_SITE_ID"}},
         .keyFields = {"Path"},
         .buttons = listSet()},
        {.id = "SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID",
         .title = "BuiltIn",
         .image = "adbuiltin",
         .type = ActiveDirectory,
         .method = "GetBuiltIn",
         .keyFields = {"Name"},
         .buttons = listSet()},
        {.id = "SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID",
         .title = "Groups",
         .image = "groups",
         .type = ActiveDirectory,
         .method = "GetGroups",
         .keyFields = {"Name"},
         .buttons = listSet()},
        {.id = "SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID",
         .title = "Computer",
         .image = "adcomputer",
         .type = ActiveDirectory,
         .method = "GetComputers",
         .keyFields = {"Name"},
         .buttons = listSet({15, 23}),
         .toolbarMethod = "showComputerAction:"},
        {.id = "SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID",
         .title = "Users",
         .image = "users",
         .type = ActiveDirectory,
         .method = "GetUsers",
         .keyFields = {"Name"},
         .buttons = listSet({1, 3}),
         .childscreen = "SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID",
         .form = "WindowsUserDetailViewController"},
        {.id = "SCREEN_WIN_USER_MEMBEROF_ID",
         .title = "MemberOf",
         .image = "groups",
         .type = ActiveDirectory,
         .method = "GetUserMemberof",
         .parameters = {{"DN", "SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"}},
         .keyFields = {"Group"},
         .buttons = listSet({1, 3})},
        {.id = "SCREEN_WIN_USER_GROUP_SELECTION_ID",
         .title = "Select Group",
         .image = "groups",
         .type = ActiveDirectory,
         .method = "GetGroups",
         .keyFields = {"Name"},
         .buttons = listSet(),
         .childscreen = "ACTION_WIN_USER_SAVE_GROUP_ID"},
        {.id = "SCREEN_WIN_HYPERVISOR_ID",
         .title = "HyperVisor",
         .image = "hypervisor",
         .type = HyperVisor,
         .method = "GetVirtualMachines",
         .keyFields = {"Name"},
         .buttons = listSet({14, 15, 22, 24}),
         .toolbarMethod = "showComputerAction:"},
        {.id = "SCREEN_WIN_ESX_ID",
         .title = "ESX",
         .image = "esx",
         .type = VmxHost,
         .method = "GetVirtualMachines",
         .keyFields = {"Guest"},
         .buttons = listSet({14, 15, 24}),
         .toolbarMethod = "showComputerAction:"},
        // ---- actions: a tap runs the select method instead of opening them ----
        {.id = "ACTION_WIN_USER_SET_PASSWORD_ID",
         .title = "Set Password",
         .image = "usersetpassword",
         .selectMethod = "setUserPassword"},
        {.id = "ACTION_WIN_USER_CHANGE_STATE_ID",
         .title = "Enable/Disable",
         .image = "userenabledisable",
         .selectMethod = "showEanbleDisableUser"},
        {.id = "ACTION_WIN_USER_UNLOCK_ID",
         .title = "Unlock",
         .image = "userunlock",
         .selectMethod = "showUnlockUser"},
        {.id = "ACTION_WIN_USER_SAVE_GROUP_ID", .selectMethod = "saveGroup"},
    };
    return table;
}

QString text(const char* value) {
    return value ? QString::fromLatin1(value) : QString();
}

void fill(WindowsBridgeScreenData& screen, const WindowsScreen& row) {
    screen.title = text(row.title);
    screen.image = text(row.image);
    screen.childscreen = text(row.childscreen);
    screen.selectMethod = text(row.selectMethod);
    if (row.selectMethod)
        return; // an action has no screen of its own
    screen.dataController = text(row.dataController);
    screen.titleField = text(row.titleField);
    screen.disclosure = true;
    if (row.menu) {
        screen.contentismenu = true;
        screen.rowView = QString::fromLatin1(Tiles);
        for (const char* tile : row.tiles)
            screen.childScreens.append(QString::fromLatin1(tile));
        const quint32 home = 12;
        screen.buttonBits = BitManager::createButtonVector(&home, 1);
        return;
    }
    screen.rowView = QString::fromLatin1(Columns);
    if (row.alternateTiles)
        screen.alternateRowView = QString::fromLatin1(Tiles);
    screen.brigeType = text(row.type);
    screen.bridgeMethod = text(row.method);
    screen.determinBridgeParameters = text(row.parameterBuilder);
    for (const FromScreen& parameter : row.parameters)
        screen.bridgeParameters.setObject(QString::fromLatin1(parameter.screen),
                                          QString::fromLatin1(parameter.column));
    for (const char* key : row.keyFields)
        screen.keyFields.append(QString::fromLatin1(key));
    screen.buttonBits =
        BitManager::createButtonVector(row.buttons.data(), static_cast<quint32>(row.buttons.size()));
    screen.toolbarMethod = text(row.toolbarMethod);
    screen.detailViewController = text(row.form);
}

} // namespace

ScreenDataPtr WindowsScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    auto screen = ModuleScreenFactories::newScreen<WindowsBridgeScreenData>(screenId, parent);
    for (const WindowsScreen& row : screens()) {
        if (screenId == QLatin1String(row.id)) {
            fill(*screen, row);
            break;
        }
    }
    return screen;
}

QStringList WindowsScreenFactory::screenIds() {
    QStringList ids;
    for (const WindowsScreen& row : screens())
        ids.append(QString::fromLatin1(row.id));
    return ids;
}
