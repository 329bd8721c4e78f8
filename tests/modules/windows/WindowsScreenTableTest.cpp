// The Windows screen table against the calls the bridge receives.
#include "WindowsFixture.h"
#include "core/bridge/ResponseRow.h"
#include "framework/screens/BridgeScreenData.h"
#include "modules/windows/WindowsBridgeDataController.h"
#include "modules/windows/WindowsScreenFactory.h"

#include <QRegularExpression>
#include <set>

namespace {

// A list open on a grid double under a link, with its own controller.
struct OpenList {
    GridDouble grid;
    // Declared after the grid, so it is destroyed before the grid it was loaded on.
    WindowsBridgeDataController controller;
    std::shared_ptr<BridgeScreenData> screen;
};

// Opens every list of the table through the factory and a controller, and compares the request the
// bridge got with the expected one. SetUp must queue a reply for each type and method first, as
// open waits for the list call to finish. The menus and the unknown id need no reply, since those
// tests look only at the definition the factory returns.
class WindowsScreenTableTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        // One row is enough for these lists, since only their requests are checked. A list added
        // to the cases below needs its type and method here as well.
        for (const auto& [kind, method] :
             std::vector<std::pair<const char*, const char*>>{{"Services", "GetServices"},
                                                              {"Processes", "GetAllProcesses"},
                                                              {"EventLogs", "GetEventLogs"},
                                                              {"ApplicationPools", "GetApplicationPools"},
                                                              {"Sites", "GetApplications"},
                                                              {"ActiveDirectory", "GetBuiltIn"},
                                                              {"ActiveDirectory", "GetGroups"},
                                                              {"ActiveDirectory", "GetComputers"},
                                                              {"ActiveDirectory", "GetUserMemberof"},
                                                              {"HyperVisor", "GetVirtualMachines"},
                                                              {"VmxHost", "GetVirtualMachines"}})
            bridge.addReply(type(kind), QString::fromLatin1(method), tableReply({"Name"}, {{"one"}}));
        // Two rows each for sites and users, so that selecting the second shows that the parameter
        // comes from the selection and not simply from the first row.
        bridge.addReply(type("Sites"), QStringLiteral("GetSites"),
                        tableReply({"Name"}, {{"Default Web Site"}, {"Intranet"}}));
        bridge.addReply(type("ActiveDirectory"), QStringLiteral("GetUsers"),
                        tableReply({"Name", "DN"}, {{"Ann", "CN=Ann,DC=corp"}, {"Bob", "CN=Bob,DC=corp"}}));
    }

    // Opens the screen under the link and waits for its list call; the call's body.
    QJsonObject open(OpenList& list, const QString& id, const ParentPtr& link) {
        // The cast is not checked at run time, so the id must be one for which the factory builds
        // a BridgeScreenData.
        list.screen = std::static_pointer_cast<BridgeScreenData>(WindowsScreenFactory::GetScreen(id, link));
        return loadOnGrid(list.grid, list.controller, list.screen, link);
    }
};

// Covers the whole path from screen id to request: the factory picks type, method and parameters,
// the controller sends them, and the body is compared piece by piece. Lists that depend on a
// selection further up get a link built from lists that were really opened.
TEST_F(WindowsScreenTableTest, everyListSendsItsOwnTypeMethodAndParametersAfterTheConnectionToken) {
    // Ancestors: the second site and the second user are selected, and the user menu stands between the
    // users list and the member-of list.
    OpenList sites;
    open(sites, QStringLiteral("SCREEN_WIN_IIS_SITE_ID"), nullptr);
    // Selected before createParent, so that the link carries the second row: index 1 is
    // "Intranet", which the applications list must send.
    sites.grid.selected = 1;
    const ParentPtr siteLink = sites.grid.createParent();
    OpenList users;
    open(users, QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID"), nullptr);
    // Index 1 is Bob. The member-of list must send the DN column, "CN=Bob,DC=corp", not the name.
    users.grid.selected = 1;
    const ParentPtr userLink = users.grid.createParent();
    const ScreenDataPtr userMenu =
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID"), userLink);
    // Built by hand because a menu has no grid here. The link holds the menu's screen but no
    // selected row, so the member-of list has to look one parent further, in userLink, to find the
    // user.
    auto menuLink = std::make_shared<Parent>();
    menuLink->screen = userMenu;
    menuLink->parent = userLink;

    // Only the shape of the date is fixed, not its value. The anchors and digit counts refuse a
    // one-digit month or trailing seconds.
    const QString dateShape = QStringLiteral(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}$)");
    struct Case {
        const char* id;
        const char* kind;
        const char* method;
        QStringList parameters; // "<date>" stands for the event-log date
        // Null for a list that takes nothing from the screens above it.
        ParentPtr link;
        // Compared as a whole vector, so a missing, extra or differently ordered button number
        // fails.
        std::vector<quint32> buttons;
        // Empty when the screen has no toolbar method; otherwise the full name, trailing colon
        // included.
        const char* toolbarMethod;
    };
    // In this table button 15 stands in just those rows that name a toolbar method, and 26
    // replaces 35 in the event logs. The group list and the group selection send the same call and
    // differ only in their id. Keep such pairs in step when a row changes.
    const std::vector<Case> cases{
        {"SCREEN_WIN_SERVICE_ID",
         "Services",
         "GetServices",
         {},
         nullptr,
         {4, 7, 12, 14, 15, 22, 23, 27, 35, 40},
         "showServiceAction:"},
        {"SCREEN_WIN_PROCESS_ID", "Processes", "GetAllProcesses", {}, nullptr, {4, 7, 12, 27, 35, 40}, ""},
        {"SCREEN_WIN_EVENTLOG_APPLICATION_ID",
         "EventLogs",
         "GetEventLogs",
         {"Application", "<date>"},
         nullptr,
         {4, 7, 12, 26, 27, 40},
         ""},
        {"SCREEN_WIN_EVENTLOG_SYSTEM_ID",
         "EventLogs",
         "GetEventLogs",
         {"System", "<date>"},
         nullptr,
         {4, 7, 12, 26, 27, 40},
         ""},
        {"SCREEN_WIN_EVENTLOG_SECURITY_ID",
         "EventLogs",
         "GetEventLogs",
         {"Security", "<date>"},
         nullptr,
         {4, 7, 12, 26, 27, 40},
         ""},
        {"SCREEN_WIN_IIS_APPLICATION_POOL_ID",
         "ApplicationPools",
         "GetApplicationPools",
         {},
         nullptr,
         {4, 7, 12, 14, 15, 23, 27, 35, 40},
         "showApplicationPoolAction:"},
        {"SCREEN_WIN_IIS_SITE_ID",
         "Sites",
         "GetSites",
         {},
         nullptr,
         {4, 7, 12, 14, 15, 23, 27, 35, 40},
         "showSiteAction:"},
        {"SCREEN_WIN_SITE_APPLICATION_ID",
         "Sites",
         "GetApplications",
         {"Intranet"},
         siteLink,
         {4, 7, 12, 27, 35, 40},
         ""},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID",
         "ActiveDirectory",
         "GetBuiltIn",
         {},
         nullptr,
         {4, 7, 12, 27, 35, 40},
         ""},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID",
         "ActiveDirectory",
         "GetGroups",
         {},
         nullptr,
         {4, 7, 12, 27, 35, 40},
         ""},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID",
         "ActiveDirectory",
         "GetComputers",
         {},
         nullptr,
         {4, 7, 12, 15, 23, 27, 35, 40},
         "showComputerAction:"},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID",
         "ActiveDirectory",
         "GetUsers",
         {},
         nullptr,
         {1, 3, 4, 7, 12, 27, 35, 40},
         ""},
        {"SCREEN_WIN_USER_MEMBEROF_ID",
         "ActiveDirectory",
         "GetUserMemberof",
         {"CN=Bob,DC=corp"},
         menuLink,
         {1, 3, 4, 7, 12, 27, 35, 40},
         ""},
        {"SCREEN_WIN_USER_GROUP_SELECTION_ID",
         "ActiveDirectory",
         "GetGroups",
         {},
         nullptr,
         {4, 7, 12, 27, 35, 40},
         ""},
        {"SCREEN_WIN_HYPERVISOR_ID",
         "HyperVisor",
         "GetVirtualMachines",
         {},
         nullptr,
         {4, 7, 12, 14, 15, 22, 24, 27, 35, 40},
         "showComputerAction:"},
        {"SCREEN_WIN_ESX_ID",
         "VmxHost",
         "GetVirtualMachines",
         {},
         nullptr,
         {4, 7, 12, 14, 15, 24, 27, 35, 40},
         "showComputerAction:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new grid and controller for each case, so no rows or selection carry over from the
        // list before.
        OpenList list;
        const QJsonObject body = open(list, QString::fromLatin1(c.id), c.link);

        EXPECT_EQ(body.value("Type").toString(), type(c.kind));
        EXPECT_EQ(body.value("Method").toString(), QString::fromLatin1(c.method));
        const QJsonArray sent = body.value("Parameters").toArray();
        // The extra one is the connection token: an event log expects two parameters and so sends
        // three. It is an ASSERT because the loop below indexes by the expected count; a failure
        // ends the whole test, not just this case.
        ASSERT_EQ(sent.size(), c.parameters.size() + 1);
        EXPECT_EQ(sent[0].toString(), kConnection);
        // Shifted by one past the token: for the application log, i = 0 compares "Application"
        // with sent[1], and i = 1 checks the date in sent[2].
        for (qsizetype i = 0; i < c.parameters.size(); ++i) {
            if (c.parameters[i] == QStringLiteral("<date>"))
                EXPECT_TRUE(QRegularExpression(dateShape).match(sent[i + 1].toString()).hasMatch())
                    << sent[i + 1].toString().toStdString();
            else
                EXPECT_EQ(sent[i + 1].toString(), c.parameters[i]);
        }
        EXPECT_EQ(buttonsOf(*list.screen), c.buttons);
        EXPECT_EQ(list.screen->toolbarMethod, QString::fromLatin1(c.toolbarMethod));
        EXPECT_EQ(list.screen->application, QStringLiteral("APP_WINDOWS"));
        EXPECT_EQ(list.screen->rowView, QStringLiteral("ColumnsRowViewController"));
        // Event logs have no tiles to switch to.
        const bool eventLog = QString::fromLatin1(c.method) == QStringLiteral("GetEventLogs");
        // Comparing the two flags checks both directions: an event log must have no alternate
        // view, and any other list must have one.
        EXPECT_EQ(list.screen->alternateRowView.isEmpty(), eventLog);
    }
}

TEST_F(WindowsScreenTableTest, menusListTheirTilesInOrderAndActionsRunInsteadOfOpening) {
    struct Case {
        const char* id;
        const char* title;
        // Compared as a list, so the order of the tiles counts as well as their titles.
        QStringList tiles;
    };
    const std::vector<Case> cases{
        {"SCREEN_WIN_HOME_ID",
         "Management",
         {"Services", "Processes", "EventLogs", "IIS", "Active Directory", "HyperVisor", "ESX"}},
        {"SCREEN_WIN_EVENTLOG_ID", "EventLogs", {"Application", "System", "Security"}},
        {"SCREEN_WIN_IIS_ID", "IIS", {"Application Pools", "Sites"}},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_ID", "Active Directory", {"BuiltIn", "Groups", "Computer", "Users"}},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID",
         "Active Directory",
         {"MemberOf", "Set Password", "Enable/Disable", "Unlock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // No link is needed even for the user menu, whose title and tiles do not depend on the
        // chosen user.
        const ScreenDataPtr screen = WindowsScreenFactory::GetScreen(QString::fromLatin1(c.id), nullptr);
        EXPECT_TRUE(screen->contentismenu);
        EXPECT_EQ(screen->title, QString::fromLatin1(c.title));
        EXPECT_EQ(tileTitles(screen), c.tiles);
        EXPECT_TRUE(screen->buttonBits.getBit(12));
        // Bit 4 is set on every list in the test above, so this tells a menu from a list; bit 12
        // is common to both.
        EXPECT_FALSE(screen->buttonBits.getBit(4));
    }
    // An action is built by the same factory as a screen, but what matters is the method it names
    // to run when its tile is chosen.
    const auto action = std::static_pointer_cast<BridgeScreenData>(
        WindowsScreenFactory::GetScreen(QStringLiteral("ACTION_WIN_USER_UNLOCK_ID"), nullptr));
    EXPECT_EQ(action->selectMethod, QStringLiteral("showUnlockUser"));
}

TEST_F(WindowsScreenTableTest, anUnknownIdHasOnlyItsIdTransitionAndApplicationAndCallsNothing) {
    auto link = std::make_shared<Parent>();
    const ScreenDataPtr opener =
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_HOME_ID"), nullptr);
    // Set before GetScreen is called with the link, because the new screen's transition is
    // expected to come from its opener.
    opener->toSegue = QStringLiteral("Menus2");
    link->screen = opener;

    const auto screen = std::static_pointer_cast<BridgeScreenData>(
        WindowsScreenFactory::GetScreen(QStringLiteral("SCREEN_WIN_NOTHING"), link));

    // Even an id the table does not know gives a usable object rather than null: the id as asked
    // for, "Menus2" from the opener and the Windows application, with the rest left bare.
    expectBareScreenDefinition(*screen, QStringLiteral("SCREEN_WIN_NOTHING"), QStringLiteral("Menus2"),
                               QStringLiteral("APP_WINDOWS"));
}

} // namespace
