// The Access road: log on to a saved database file, open a table's indexes and Script an index into the
// studio. A picture of the module's first screen, its home menu, is written for review.
#include "AccessRoadReplies.h"
#include "DatabaseRoadFixture.h"

namespace {

using accessroad::accessType;
using accessroad::kAccessToken;

const QString kAccessIndexText = QStringLiteral("CREATE UNIQUE INDEX [PrimaryKey] ON [Orders] ([Id])");

class AccessRoadTest : public DatabaseRoadFixture {
protected:
    void prepareModule() override {
        accessroad::addLogOnAndTables(bridge);
        // The index rows do not name their table: Script takes it from the tables list.
        bridge.addReply(
            accessType("Table"), QStringLiteral("Indexes"),
            FakeBridge::textTableReply({"Index", "Unique", "Primary"},
                                       {{"CustomerId", "No", "No"}, {"PrimaryKey", "Yes", "Yes"}}));
        bridge.addReply(accessType("Database"), QStringLiteral("Script"), rowsReply({kAccessIndexText}));
        // A file without a password, as the add from the open dialog saves it.
        ASSERT_TRUE(newConnection(9, QStringLiteral("Shop.accdb"), QStringLiteral("C:\\Data\\Shop.accdb"),
                                  QStringLiteral("Admin"), QString())
                        ->Save());
    }
};

TEST_P(AccessRoadTest, logsOnOpensATablesIndexesAndScriptsAnIndexIntoTheStudio) {
    ASSERT_NO_FATAL_FAILURE(
        logOn(QStringLiteral("Access"), QStringLiteral("Shop.accdb"), QStringLiteral("SCREEN_ACCESS_HOME")));
    EXPECT_EQ(BridgeCaller::AppToken(), kAccessToken);
    EXPECT_EQ(lastParameters(QStringLiteral("GetToken")),
              (QJsonArray{"C:\\Data\\Shop.accdb", "Admin", "", "", kSessionToken}));
    EXPECT_EQ(topTitle(), QStringLiteral("Home"));
    ASSERT_NE(waitSaying(QStringLiteral("Macros"), QAccessible::ListItem), nullptr);
    shootNamed(QStringLiteral("access-home"));

    // The tables, a table's objects, then its indexes.
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ACCESS_TABLE")));
    EXPECT_EQ(lastParameters(QStringLiteral("Tables")), QJsonArray{kAccessToken});
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Orders")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ACCESS_TABLE_HOME")));
    EXPECT_TRUE(waitForTitle(QStringLiteral("Orders"))) << topTitle().toStdString();
    ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Indexes")));
    ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ACCESS_TABLE_INDEX")));
    EXPECT_EQ(lastParameters(QStringLiteral("Indexes")), (QJsonArray{kAccessToken, "Orders"}));

    // Script: one call whose key values travel as an array, the index's name then the table chosen above;
    // the reply's first row opens in the studio.
    ASSERT_NO_FATAL_FAILURE(select(QStringLiteral("PrimaryKey")));
    EXPECT_EQ(scriptIntoStudio(), kAccessIndexText);
    EXPECT_EQ(lastParameters(QStringLiteral("Script")),
              (QJsonArray{kAccessToken, QJsonArray{"PrimaryKey", "Orders"}, "INDEX"}));

    // Home from the studio.
    ASSERT_NO_FATAL_FAILURE(goHome(QStringLiteral("SCREEN_ACCESS_HOME")));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, AccessRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
