/*
 * Checks the shared defaults store: registered defaults answer reads without being saved, stored
 * values win over them, and booleans read back after a save. The tests share the one object
 * `standard()` returns, so the fixture resets it before and after each.
 */
#include "platform/UserDefaults.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override { UserDefaults::standard().resetForTesting(); }
    void TearDown() override { UserDefaults::standard().resetForTesting(); }
};

TEST_F(UserDefaultsTest, registeredDefaultsAnswerButAreNeverWritten) {
    auto& defaults = UserDefaults::standard();
    defaults.registerDefaults({{"rows", 22}, {"debug", false}});
    defaults.setObject("product", "Pellorin");
    defaults.synchronize();

    EXPECT_EQ(defaults.objectForKey("rows").toInt(), 22);
    EXPECT_FALSE(defaults.hasStoredValue("rows"));
    // A separate QSettings on the same file knows nothing of the registered defaults, so `rows`
    // would be found here only if it had been stored.
    QSettings onDisk(defaults.fileName(), QSettings::IniFormat);
    EXPECT_FALSE(onDisk.contains("rows"));
    EXPECT_EQ(onDisk.value("product").toString(), "Pellorin");
}

TEST_F(UserDefaultsTest, storedValueWinsOverDefaultAndSurvivesReopen) {
    auto& defaults = UserDefaults::standard();
    defaults.registerDefaults({{"listenerPort", 12345}});
    // Stored over the registered 12345, so a read that put defaults first would give 12345 below.
    defaults.setObject("listenerPort", 8080);
    defaults.synchronize();
    QSettings onDisk(defaults.fileName(), QSettings::IniFormat);
    EXPECT_EQ(onDisk.value("listenerPort").toInt(), 8080);
    EXPECT_EQ(defaults.objectForKey("listenerPort").toInt(), 8080);
}

TEST_F(UserDefaultsTest, booleansReadBackFromTextAndMissingKeysReadFalse) {
    auto& defaults = UserDefaults::standard();
    defaults.setObject("gradient", true);
    defaults.synchronize();
    EXPECT_TRUE(defaults.boolForKey("gradient"));
    EXPECT_FALSE(defaults.boolForKey("never-set"));
    defaults.removeObject("gradient");
    EXPECT_FALSE(defaults.boolForKey("gradient"));
}
