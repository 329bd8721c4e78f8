/*
 * Describes the Windows screens as one table of rows and answers requests for a screen by its id.
 * Helper functions fill in what menus, lists and event logs have in common, so an entry states
 * only what is its own. Rows are linked by id: a menu's tiles, a list's childscreen and the second
 * half of a parameter are ids of other rows in the same table. Controllers, forms and methods are
 * also given as text, so a misspelt one still compiles and has to be caught by running the screen.
 */
#include "modules/windows/WindowsScreenFactory.h"

#include "framework/factory/ModuleScreenFactories.h"
#include "modules/windows/WindowsBridgeScreenData.h"

#include <QStringList>
#include <vector>

namespace {

// Rows name their controllers and views by text. The name in Grid has to stay equal to the class
// that registerWindowsModule registers.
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

// The menus: tiles of their screens, only the home button, a disclosure on every tile.
ScreenRow windowsMenu(ScreenRow row) {
    // A controller given by the entry is kept. The user home menu relies on this: it passes Grid,
    // because its action tiles need that controller, while the menus that name none get Metro.
    if (!row.dataController)
        row.dataController = Metro;
    row.rowView = Tiles;
    row.menu = true;
    // Assigned and not appended, so buttons given in a menu entry are lost. A menu that needs more
    // than the home button cannot get it through this helper.
    row.buttons = {12};
    return row;
}

// The lists: one data controller, columns first with tiles to switch to, a disclosure on every row.
ScreenRow windowsList(ScreenRow row) {
    // Unlike windowsMenu, this replaces the controller without looking at the entry, so a list
    // that needs another one cannot be made here. The buttons are left alone: an entry has to set
    // them itself, normally with listSet, or the row has none.
    row.dataController = Grid;
    row.rowView = Columns;
    row.alternateRowView = Tiles;
    row.disclosure = true;
    return row;
}

// The list set: refresh, pager, home, row detail, tiles or columns, share.
std::vector<quint32> listSet(std::initializer_list<quint32> more = {}) {
    // The extra numbers go behind the six common ones, without sorting or removal of duplicates.
    // So listSet({15, 23}) gives 4, 7, 12, 27, 35, 40, 15, 23, and listSet() gives just the first
    // six. A number repeated in the argument would be in the row twice.
    std::vector<quint32> buttons{4, 7, 12, 27, 35, 40};
    buttons.insert(buttons.end(), more);
    return buttons;
}

// An event log: the screen's title names the log; columns only, and the calendar instead of switching.
ScreenRow eventLog(const char* id, const char* title) {
    // The row is written out in full because windowsList would add the tile view as an alternate.
    // To match, the buttons have 26 where listSet has 35. The three logs share type and method, so
    // only id and title tell them apart, and a translated or reworded title would no longer name
    // the log.
    return {.id = id,
            .title = title,
            .dataController = Grid,
            .rowView = Columns,
            .image = "eventlogs",
            .disclosure = true,
            .buttons = {4, 7, 12, 26, 27, 40},
            .type = EventLogs,
            .method = "GetEventLogs",
            .parameterBuilder = "eventlogParameters"};
}

// The fields of an entry must be written in the order in which ScreenRow declares them, since C++
// rejects designated initializers in another order; fields left out keep their defaults. Take care
// with keyFields when copying a row: the site applications use Path, the group memberships Group
// and the ESX list Guest, where the other lists made by windowsList use Name. The event logs set
// none.
const std::vector<ScreenRow>& screens() {
    // The links can be followed from id to id. SCREEN_WIN_HOME_ID has a tile for
    // SCREEN_WIN_ACTIVE_DIRECTORY_ID, which has one for SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID. That
    // list's childscreen is SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID, a menu with the membership
    // list and three actions. The membership list pairs its parameter DN with the id of the user
    // list, just as the site applications pair Name with the id of the site list. Renaming an id
    // therefore means changing it in tiles, childscreen and parameters as well.
    static const std::vector<ScreenRow> table{
        // ---- menus ----
        windowsMenu({.id = "SCREEN_WIN_HOME_ID",
                     .title = "Management",
                     .tiles = {"SCREEN_WIN_SERVICE_ID", "SCREEN_WIN_PROCESS_ID", "SCREEN_WIN_EVENTLOG_ID",
                               "SCREEN_WIN_IIS_ID", "SCREEN_WIN_ACTIVE_DIRECTORY_ID",
                               "SCREEN_WIN_HYPERVISOR_ID", "SCREEN_WIN_ESX_ID"},
                     .titleField = "name"}),
        windowsMenu({.id = "SCREEN_WIN_EVENTLOG_ID",
                     .title = "EventLogs",
                     .image = "eventlogs",
                     .tiles = {"SCREEN_WIN_EVENTLOG_APPLICATION_ID", "SCREEN_WIN_EVENTLOG_SYSTEM_ID",
                               "SCREEN_WIN_EVENTLOG_SECURITY_ID"}}),
        windowsMenu({.id = "SCREEN_WIN_IIS_ID",
                     .title = "IIS",
                     .image = "iis",
                     .tiles = {"SCREEN_WIN_IIS_APPLICATION_POOL_ID", "SCREEN_WIN_IIS_SITE_ID"}}),
        windowsMenu(
            {.id = "SCREEN_WIN_ACTIVE_DIRECTORY_ID",
             .title = "Active Directory",
             .image = "activedirectory",
             .tiles = {"SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID", "SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID",
                       "SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID", "SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"}}),
        // Its tiles are actions, which only its own controller runs.
        windowsMenu({.id = "SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID",
                     .title = "Active Directory",
                     .dataController = Grid,
                     .tiles = {"SCREEN_WIN_USER_MEMBEROF_ID", "ACTION_WIN_USER_SET_PASSWORD_ID",
                               "ACTION_WIN_USER_CHANGE_STATE_ID", "ACTION_WIN_USER_UNLOCK_ID"},
                     .titleField = "Name"}),
        // ---- lists ----
        windowsList({.id = "SCREEN_WIN_SERVICE_ID",
                     .title = "Services",
                     .image = "services",
                     .buttons = listSet({14, 15, 22, 23}),
                     .toolbarMethod = "showServiceAction:",
                     .type = Services,
                     .method = "GetServices",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_PROCESS_ID",
                     .title = "Processes",
                     .image = "services",
                     .buttons = listSet(),
                     .type = Processes,
                     .method = "GetAllProcesses",
                     .keyFields = {"Name"}}),
        eventLog("SCREEN_WIN_EVENTLOG_APPLICATION_ID", "Application"),
        eventLog("SCREEN_WIN_EVENTLOG_SYSTEM_ID", "System"),
        eventLog("SCREEN_WIN_EVENTLOG_SECURITY_ID", "Security"),
        windowsList({.id = "SCREEN_WIN_IIS_APPLICATION_POOL_ID",
                     .title = "Application Pools",
                     .image = "iisapplicationpool",
                     .buttons = listSet({14, 15, 23}),
                     .toolbarMethod = "showApplicationPoolAction:",
                     .type = ApplicationPools,
                     .method = "GetApplicationPools",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_IIS_SITE_ID",
                     .title = "Sites",
                     .image = "iissite",
                     .childscreen = "SCREEN_WIN_SITE_APPLICATION_ID",
                     .buttons = listSet({14, 15, 23}),
                     .toolbarMethod = "showSiteAction:",
                     .type = Sites,
                     .method = "GetSites",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_SITE_APPLICATION_ID",
                     .title = "Applications",
                     .image = "iisapplications",
                     .buttons = listSet(),
                     .type = Sites,
                     .method = "GetApplications",
                     .parameters = {{"Name", "SCREEN_WIN_IIS_SITE_ID"}},
                     .keyFields = {"Path"}}),
        windowsList({.id = "SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID",
                     .title = "BuiltIn",
                     .image = "adbuiltin",
                     .buttons = listSet(),
                     .type = ActiveDirectory,
                     .method = "GetBuiltIn",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID",
                     .title = "Groups",
                     .image = "groups",
                     .buttons = listSet(),
                     .type = ActiveDirectory,
                     .method = "GetGroups",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID",
                     .title = "Computer",
                     .image = "adcomputer",
                     .buttons = listSet({15, 23}),
                     .toolbarMethod = "showComputerAction:",
                     .type = ActiveDirectory,
                     .method = "GetComputers",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID",
                     .title = "Users",
                     .image = "users",
                     .form = "WindowsUserDetailViewController",
                     .childscreen = "SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID",
                     .buttons = listSet({1, 3}),
                     .type = ActiveDirectory,
                     .method = "GetUsers",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_USER_MEMBEROF_ID",
                     .title = "MemberOf",
                     .image = "groups",
                     .buttons = listSet({1, 3}),
                     .type = ActiveDirectory,
                     .method = "GetUserMemberof",
                     .parameters = {{"DN", "SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"}},
                     .keyFields = {"Group"}}),
        windowsList({.id = "SCREEN_WIN_USER_GROUP_SELECTION_ID",
                     .title = "Select Group",
                     .image = "groups",
                     .childscreen = "ACTION_WIN_USER_SAVE_GROUP_ID",
                     .buttons = listSet(),
                     .type = ActiveDirectory,
                     .method = "GetGroups",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_HYPERVISOR_ID",
                     .title = "HyperVisor",
                     .image = "hypervisor",
                     .buttons = listSet({14, 15, 22, 24}),
                     .toolbarMethod = "showComputerAction:",
                     .type = HyperVisor,
                     .method = "GetVirtualMachines",
                     .keyFields = {"Name"}}),
        windowsList({.id = "SCREEN_WIN_ESX_ID",
                     .title = "ESX",
                     .image = "esx",
                     .buttons = listSet({14, 15, 24}),
                     .toolbarMethod = "showComputerAction:",
                     .type = VmxHost,
                     .method = "GetVirtualMachines",
                     .keyFields = {"Guest"}}),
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
    // The action rows go through neither helper, so they have no controller and no row view of
    // their own. ACTION_WIN_USER_SAVE_GROUP_ID stands in no menu's tiles: it is the childscreen of
    // the group selection list, which is how choosing a group leads to saveGroup, and it carries
    // no title or image.
    return table;
}

} // namespace

// This is the function registered for APP_WINDOWS. The search by id is left to the shared
// template, whose type argument selects WindowsBridgeScreenData as the kind of screen data; the
// parent is passed on unchecked.
ScreenDataPtr WindowsScreenFactory::GetScreen(const QString& screenId, const ParentPtr& parent) {
    return ModuleScreenFactories::screenFromTable<WindowsBridgeScreenData>(screens(), screenId, parent);
}

// Gives the ids in table order, those of the action rows included, so a caller that wants only
// real screens has to filter them. The list is made anew on each call.
QStringList WindowsScreenFactory::screenIds() {
    QStringList ids;
    for (const ScreenRow& row : screens())
        ids.append(QString::fromLatin1(row.id));
    return ids;
}
