// The browsing modules as composed at start-up: a saved list's child screen is built by its module's
// factory, and its lists' data controller is known by name.
#include "DatabaseFixture.h"
#include "framework/factory/ScreenFactory.h"
#include "framework/registry/ClassRegistry.h"

namespace {

// Inherits the registration of all the database modules, which the shared ScreenFactory and
// ClassRegistry lookups below depend on.
class DatabaseScreenRegistrationTest : public DatabaseFixture {};

TEST_F(DatabaseScreenRegistrationTest, eachModulesFirstScreenComesFromItsOwnTableUnderItsSavedList) {
    // The application goes in through the opener; the title and controller are what must come out.
    struct Case {
        const char* application;
        const char* firstScreen;
        const char* title;
        const char* controller;
    };
    const std::vector<Case> cases{
        {"APP_POSTGRESQL", "SCREEN_POSTGRESQL_HOME", "Objects", "PostgreSqlBridgeDataController"},
        {"APP_DB2", "SCREEN_DB2_SCREEN_DB2_SCHEMA", "Schemas", "DB2BridgeDataController"},
        {"APP_ACCESS", "SCREEN_ACCESS_HOME", "Home", "AccessBridgeDataController"},
        {"APP_ORACLE", "SCREEN_ORACLE_USERS", "Users", "OracleBridgeDataController"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        // The opener carries nothing but its application, so that is all the lookup can learn from
        // it.
        auto opener = std::make_shared<ScreenData>();
        opener->application = QString::fromLatin1(c.application);
        auto link = std::make_shared<Parent>();
        link->screen = opener;

        // This goes through the general factory rather than a module's own, so the call has to
        // find the right module first.
        const ScreenDataPtr screen = ScreenFactory::GetScreen(QString::fromLatin1(c.firstScreen), link);

        // A null screen ends the whole test, not just this case, as the lines below dereference
        // it.
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->title, QString::fromLatin1(c.title));
        // The child must carry the same application as its opener, so that screens opened from it
        // can still be matched to their module.
        EXPECT_EQ(screen->application, QString::fromLatin1(c.application));
        EXPECT_TRUE(ClassRegistry::isRegistered(QString::fromLatin1(c.controller)));
    }
}

} // namespace
