/*
 * Exercises the typed settings accessors against the process-wide UserDefaults store beneath them
 * and the ini file that store writes. The fixture empties the store, pins the screen size and
 * registers the defaults before a test body runs, then clears the pin and the store again, because
 * the whole process shares both. Tests mostly write at one layer and read back at another.
 */
#include "core/settings/Preferences.h"
#include "support/PrivateHome.h"
#include "platform/Device.h"
#include "platform/UserDefaults.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PreferencesTest : public ::testing::Test {
protected:
    PrivateHome home_;

    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        // Must come before registerDefaults(): the default page sizes depend on the screen height,
        // and 667 gives the 22 tiles and 22 rows expected below.
        Device::setOverrideForTesting(QSizeF(375, 667));
        Preferences::registerDefaults();
    }
    void TearDown() override {
        Device::clearOverrideForTesting();
        UserDefaults::standard().resetForTesting();
    }

    // Reads the file itself, past the registered defaults, so contains() is true only for keys
    // really written. Call synchronize() on the store first, or a pending write may not be there
    // yet.
    QSettings onDisk() const { return QSettings(UserDefaults::standard().fileName(), QSettings::IniFormat); }

    Preferences prefs;
};

TEST_F(PreferencesTest, freshInstallReadsRegisteredDefaultsWithoutWritingThem) {
    EXPECT_EQ(prefs.tiles(), QVariant(22));
    EXPECT_EQ(prefs.rows(), QVariant(22));
    EXPECT_EQ(prefs.listenerPort(), QVariant(12345));
    EXPECT_EQ(prefs.imagetheme(), "Blue");
    EXPECT_EQ(prefs.bartheme(), "Blue");
    EXPECT_EQ(prefs.background(), "TinyGrid");
    EXPECT_EQ(prefs.tilestheme(), "Grey");
    EXPECT_TRUE(prefs.sslvalidation());
    EXPECT_FALSE(prefs.statusbar());
    EXPECT_TRUE(prefs.firstlaunch());
    EXPECT_TRUE(prefs.autofitfont());
    EXPECT_TRUE(prefs.ioslanguage());
    EXPECT_FALSE(prefs.gradient());
    EXPECT_FALSE(prefs.debug());
    EXPECT_TRUE(prefs.disablebuttonborder());

    const QVariantMap defaults = Preferences::defaultValues();
    EXPECT_EQ(defaults.size(), 15);
    UserDefaults::standard().synchronize();
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        EXPECT_FALSE(onDisk().contains(it.key())) << qPrintable(it.key());
}

TEST_F(PreferencesTest, unsetKeysReadAsNilOrNo) {
    // Drops the defaults registered by SetUp too, which leaves the getters nothing to fall back
    // on.
    UserDefaults::standard().resetForTesting();
    EXPECT_FALSE(prefs.tiles().isValid());
    EXPECT_TRUE(prefs.imagetheme().isNull());
    EXPECT_FALSE(prefs.sslvalidation());
    EXPECT_TRUE(prefs.disablebuttonborder());
}

TEST_F(PreferencesTest, defaultPageSizesAreTruncatedFromScreenHeight) {
    struct Case {
        const char* device;
        QSizeF size;
        int tiles;
        int rows;
    };
    const Case cases[] = {
        {"667-point phone in portrait", {375, 667}, 22, 22},
        {"1024-point tablet in portrait", {768, 1024}, 31, 34},
        {"phone launched in landscape", {667, 375}, 12, 12},
        {"568-point phone", {320, 568}, 18, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // defaultValues() follows the screen at call time. Height decides: 375x667 gives 22 rows,
        // 667x375 gives 12. At 1024 the two settings part, with 31 tiles but 34 rows.
        Device::setOverrideForTesting(c.size);
        const QVariantMap defaults = Preferences::defaultValues();
        EXPECT_EQ(defaults.value("tiles"), QVariant(c.tiles));
        EXPECT_EQ(defaults.value("rows"), QVariant(c.rows));
    }
}

TEST_F(PreferencesTest, barthemeDefaultReadsTheImageTheme) {
    prefs.setImagetheme("Green");
    prefs.setBartheme("Default");
    EXPECT_EQ(prefs.bartheme(), "Green");
    // The word "Default" stays in the store; the getter puts the image theme in its place on
    // reading.
    EXPECT_EQ(UserDefaults::standard().objectForKey("bartheme").toString(), "Default");

    prefs.setBartheme("Red");
    EXPECT_EQ(prefs.bartheme(), "Red");
}

TEST_F(PreferencesTest, disablebuttonborderIsAlwaysYesButTheSetterStores) {
    prefs.setDisablebuttonborder(false);
    EXPECT_TRUE(prefs.disablebuttonborder());
    EXPECT_FALSE(UserDefaults::standard().boolForKey("disablebuttonborder"));
}

TEST_F(PreferencesTest, listenerPortIsWrittenAtOnceAndReadsBackAsNumberFromTheFile) {
    prefs.setListenerPort(8080);
    UserDefaults::standard().synchronize();
    EXPECT_EQ(onDisk().value("listenerPort").toInt(), 8080);
    EXPECT_EQ(prefs.listenerPort(), QVariant(8080));

    // After a restart the settings file gives the number back as text.
    UserDefaults::standard().setObject("listenerPort", QStringLiteral("8080"));
    // QVariant does not count the text "8080" equal to the number 8080, so the getter has to
    // convert.
    EXPECT_EQ(prefs.listenerPort(), QVariant(8080));

    prefs.setlistenerPort(9090);
    EXPECT_EQ(prefs.listenerPort(), QVariant(9090));
}

TEST_F(PreferencesTest, zeroOrNegativePageSizesStayStored) {
    // Nothing clamps these values, so code that divides by them or loops over them must cope with
    // 0 and -3 itself.
    prefs.setTiles(0);
    prefs.setRows(-3);
    EXPECT_EQ(prefs.tiles(), QVariant(0));
    EXPECT_EQ(prefs.rows(), QVariant(-3));
}

TEST_F(PreferencesTest, flagsAreStoredAsBooleans) {
    prefs.setGradient(true);
    prefs.setDebug(false);
    // The type decides the file's text: QSettings writes a bool as "true", but an integer 1 as
    // "1".
    EXPECT_EQ(UserDefaults::standard().objectForKey("gradient").typeId(), QMetaType::Bool);
    UserDefaults::standard().synchronize();
    EXPECT_EQ(onDisk().value("gradient").toString(), "true");
    EXPECT_EQ(onDisk().value("debug").toString(), "false");
}

TEST_F(PreferencesTest, resetStoresEveryDefaultAndKeepsFirstlaunch) {
    // The default is true, so only the round with false can tell a kept value from a reset one.
    for (const bool firstlaunch : {false, true}) {
        SCOPED_TRACE(firstlaunch ? "firstlaunch on" : "firstlaunch off");
        prefs.setTiles(5);
        prefs.setRows(7);
        prefs.setSslvalidation(false);
        prefs.setStatusbar(true);
        prefs.setFirstlaunch(firstlaunch);
        prefs.setListenerPort(8080);
        prefs.setAutofitfont(false);
        prefs.setImagetheme("Red");
        prefs.setBartheme("Green");
        prefs.setIoslanguage(false);
        prefs.setBackground("Plain");
        prefs.setGradient(true);
        prefs.setDebug(true);
        prefs.setDisablebuttonborder(false);
        prefs.setTilestheme("Blue");

        prefs.resetPreferences();

        const QVariantMap defaults = Preferences::defaultValues();
        auto& store = UserDefaults::standard();
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            SCOPED_TRACE(qPrintable(it.key()));
            // Reading alone would not show a missing write, since a registered default gives the
            // same value.
            EXPECT_TRUE(store.hasStoredValue(it.key()));
            if (it.key() != "firstlaunch") {
                EXPECT_EQ(store.objectForKey(it.key()), it.value());
            }
        }
        EXPECT_EQ(prefs.firstlaunch(), firstlaunch);
        EXPECT_EQ(prefs.tiles(), QVariant(22));
        EXPECT_EQ(prefs.bartheme(), "Blue");
        EXPECT_EQ(store.objectForKey("tilestheme").toString(), "Grey");
        // Asked of the store, because the getter answers true whatever is stored.
        EXPECT_TRUE(store.boolForKey("disablebuttonborder"));
    }
}

TEST_F(PreferencesTest, settingsAreReachableByPropertyName) {
    // setProperty() returns true only for a declared property; an unknown name would become a
    // dynamic property and return false.
    EXPECT_TRUE(prefs.setProperty("bartheme", QStringLiteral("Orange")));
    EXPECT_EQ(prefs.property("bartheme").toString(), "Orange");
    EXPECT_TRUE(prefs.setProperty("tiles", 9));
    EXPECT_EQ(prefs.property("tiles"), QVariant(9));
}

} // namespace
