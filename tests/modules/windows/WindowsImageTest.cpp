// Every picture the Windows screens, menus and rows name is in the bundle: a missing one shows the
// theme's question mark.
#include "WindowsFixture.h"
#include "framework/data/TableDataController.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/windows/WindowsScreenFactory.h"
#include "shell/theme/ThemedImage.h"

#include <set>

namespace {

// Rows and tiles recolour the master "<name>Black" in the accent colour; a plain "<name>" beside it
// would be shown as it is, uncoloured.
bool windowsImageInBundle(const QString& name) {
    return ThemedImage::hasImageNamed(name + QStringLiteral("Black")) && !ThemedImage::hasImageNamed(name);
}

class WindowsImageTest : public WindowsFixture {};

TEST_F(WindowsImageTest, everyScreenTileAndRowNamesAPictureOfTheBundle) {
    struct Case {
        const char* id;
        const char* image; // empty: the screen shows no picture of its own
    };
    const std::vector<Case> cases{
        {"SCREEN_WINOWS_SERVER", "windows"},
        {"SCREEN_WIN_HOME_ID", ""},
        {"SCREEN_WIN_SERVICE_ID", "services"},
        {"SCREEN_WIN_PROCESS_ID", "services"},
        {"SCREEN_WIN_EVENTLOG_ID", "eventlogs"},
        {"SCREEN_WIN_EVENTLOG_APPLICATION_ID", "eventlogs"},
        {"SCREEN_WIN_EVENTLOG_SYSTEM_ID", "eventlogs"},
        {"SCREEN_WIN_EVENTLOG_SECURITY_ID", "eventlogs"},
        {"SCREEN_WIN_IIS_ID", "iis"},
        {"SCREEN_WIN_IIS_APPLICATION_POOL_ID", "iisapplicationpool"},
        {"SCREEN_WIN_IIS_SITE_ID", "iissite"},
        {"SCREEN_WIN_SITE_APPLICATION_ID", "iisapplications"},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_ID", "activedirectory"},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_BUILTIN_ID", "adbuiltin"},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_GROUP_ID", "groups"},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_COMPUTER_ID", "adcomputer"},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_USER_ID", "users"},
        {"SCREEN_WIN_ACTIVE_DIRECTORY_USER_HOME_ID", ""},
        {"SCREEN_WIN_USER_MEMBEROF_ID", "groups"},
        {"SCREEN_WIN_USER_GROUP_SELECTION_ID", "groups"},
        {"SCREEN_WIN_HYPERVISOR_ID", "hypervisor"},
        {"SCREEN_WIN_ESX_ID", "esx"},
        {"ACTION_WIN_USER_SET_PASSWORD_ID", "usersetpassword"},
        {"ACTION_WIN_USER_CHANGE_STATE_ID", "userenabledisable"},
        {"ACTION_WIN_USER_UNLOCK_ID", "userunlock"},
        {"ACTION_WIN_USER_SAVE_GROUP_ID", ""},
    };
    std::set<QString> covered;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QString id = QString::fromLatin1(c.id);
        covered.insert(id);
        const ScreenDataPtr screen = id == QStringLiteral("SCREEN_WINOWS_SERVER")
                                         ? ScreenFactory::GetScreen(id, nullptr)
                                         : WindowsScreenFactory::GetScreen(id, nullptr);
        EXPECT_EQ(screen->image, QString::fromLatin1(c.image));
        if (!screen->image.isEmpty()) {
            EXPECT_TRUE(windowsImageInBundle(screen->image)) << screen->image.toStdString();
        }

        // A menu's tiles show their screens' pictures: every tile has one, and none is missing.
        auto link = std::make_shared<Parent>();
        link->screen = screen;
        for (const QVariant& tile : TableDataController::buildContentMenu(screen->childScreens, link)) {
            const GMGridDataPtr item = tile.value<GMGridDataPtr>();
            ASSERT_TRUE(item);
            EXPECT_FALSE(item->Image.isEmpty()) << item->Menu.toStdString();
            EXPECT_TRUE(windowsImageInBundle(item->Image))
                << item->Menu.toStdString() << ": " << item->Image.toStdString();
        }
    }
    // A screen added to the table later is checked too.
    for (const QString& id : WindowsScreenFactory::screenIds())
        EXPECT_TRUE(covered.count(id)) << id.toStdString();
}

TEST_F(WindowsImageTest, theQuestionMarkStandsInOnlyForAPictureTheBundleLacks) {
    EXPECT_FALSE(windowsImageInBundle(QStringLiteral("evntlogs")));
    EXPECT_TRUE(windowsImageInBundle(QStringLiteral("eventlogs")));
    // The recoloured master, not the stand-in, is what a tile draws.
    EXPECT_NE(ThemedImage::themedimageNamed(QStringLiteral("eventlogs")),
              ThemedImage::themedimageNamed(QStringLiteral("evntlogs")));
}

} // namespace
