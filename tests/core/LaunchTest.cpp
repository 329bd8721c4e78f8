/*
 * Runs the app delegate's launch against replaced surroundings and checks what it leaves behind:
 * settings on disk, preferences, theme, status bar, video links and rating counters. Much of this
 * state is shared by the process, so the fixture resets the defaults, registry and screen override
 * around each test. The video request is caught and answered only when a test chooses to. The last
 * test starts the real executable as a separate process with its own home directory.
 */
#include "core/app/AppDelegateRegistry.h"
#include "support/PrivateHome.h"
#include "core/app/PellorinAppDelegate.h"
#include "platform/Device.h"
#include "platform/Dispatch.h"
#include "platform/RatingPrompt.h"
#include "platform/StatusBarState.h"
#include "platform/UserDefaults.h"

#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class LaunchTest : public ::testing::Test {
protected:
    PrivateHome home_;

    void SetUp() override {
        UserDefaults::standard().resetForTesting();
        AppDelegateRegistry::resetForTesting();
        Device::setOverrideForTesting(QSizeF(375, 667));
        // Starts from a visible bar in the default style, so a launch that changes neither can be
        // told apart.
        StatusBarState::shared().setHidden(false);
        StatusBarState::shared().setStyle(StatusBarState::Style::Default);
        delegate = std::make_unique<PellorinAppDelegate>();
        delegate->setLaunchPause(0);
        // Records the address and keeps the callback instead of fetching, so a test decides when,
        // or whether, the reply arrives through `videoReply`.
        delegate->setVideoFetchForTesting([this](const QString& address, auto received) {
            fetched << address;
            videoReply = std::move(received);
        });
    }
    void TearDown() override {
        // The delegate goes first, while the registry and defaults it was launched with are still
        // in place.
        delegate.reset();
        Device::clearOverrideForTesting();
        AppDelegateRegistry::resetForTesting();
        UserDefaults::standard().resetForTesting();
    }

    // Reads the settings file by its name instead of asking UserDefaults. QSettings cannot be
    // copied, so it is built directly in the return statement.
    QSettings onDisk() const { return QSettings(UserDefaults::standard().fileName(), QSettings::IniFormat); }

    std::unique_ptr<PellorinAppDelegate> delegate;
    QStringList fetched;
    std::function<void(const QVariant&)> videoReply;
};

TEST_F(LaunchTest, launchWritesVersionAndProductToTheSettingsFile) {
    EXPECT_TRUE(delegate->didFinishLaunching());
    EXPECT_EQ(onDisk().value("version").toString(), PELLORIN_VERSION);
    EXPECT_EQ(onDisk().value("product").toString(), PELLORIN_DISPLAY_NAME);
}

TEST_F(LaunchTest, launchMakesPreferencesAndRegistersDefaultsBeforeTheTheme) {
    bool defaultsRegisteredFirst = false;
    auto theme = std::make_shared<QString>("theme");
    // The factory runs during launch, so it can note whether the defaults were registered at that
    // very moment; a check after launch could not show the order.
    AppDelegateRegistry::setThemeFactory([&] {
        defaultsRegisteredFirst = UserDefaults::standard().registeredDefaults().contains("bartheme");
        return theme;
    });
    ASSERT_EQ(delegate->currentPreferences(), nullptr);
    delegate->didFinishLaunching();
    ASSERT_NE(delegate->currentPreferences(), nullptr);
    EXPECT_EQ(delegate->currentPreferences()->tiles(), QVariant(22));
    EXPECT_TRUE(defaultsRegisteredFirst);
    EXPECT_EQ(delegate->currentStyle(), theme);
}

TEST_F(LaunchTest, launchWithoutARegisteredThemeLeavesTheStyleUnset) {
    EXPECT_TRUE(delegate->didFinishLaunching());
    EXPECT_EQ(delegate->currentStyle(), nullptr);
}

TEST_F(LaunchTest, statusBarIsHiddenUnlessTheSettingIsOn) {
    struct Case {
        const char* setting;
        QVariant stored;
        bool hidden;
    };
    const Case cases[] = {{"unset", QVariant(), true}, {"off", false, true}, {"on", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        UserDefaults::standard().setObject("statusbar", c.stored);
        // Sets the opposite of the expected state first, so the case passes only if the launch
        // itself sets the bar.
        StatusBarState::shared().setHidden(!c.hidden);
        // Each case launches a delegate of its own, which needs its own pause and fetch
        // replacement because the fixture's settings apply to `delegate` alone.
        PellorinAppDelegate launched;
        launched.setLaunchPause(0);
        launched.setVideoFetchForTesting([](const QString&, auto) {});
        launched.didFinishLaunching();
        EXPECT_EQ(StatusBarState::shared().isHidden(), c.hidden);
        EXPECT_EQ(StatusBarState::shared().style(), StatusBarState::Style::LightContent);
    }
}

TEST_F(LaunchTest, launchStartsTheVideoFetchWithoutWaitingForIt) {
    delegate->didFinishLaunching();
    ASSERT_EQ(fetched, QStringList{QStringLiteral(PELLORIN_SITE_BASE_URL) + "process/api/link/videos"});
    // The launch has returned but no reply has come, so the list is still empty; the single entry
    // delivered next makes it one.
    EXPECT_TRUE(delegate->videoLinks().isEmpty());
    videoReply(QVariantList{QVariantMap{{"name", "Intro"}, {"url", "http://intro"}}});
    EXPECT_EQ(delegate->videoLinks().size(), 1);
}

TEST_F(LaunchTest, ratingPromptIsConfiguredAndCountsLaunchAndForeground) {
    RatingPrompt& rating = RatingPrompt::shared();
    // The prompt is shared by the process, so its counters are reset at the start and again at the
    // end.
    rating.resetCounters();
    delegate->didFinishLaunching();
    EXPECT_EQ(rating.daysUntilPrompt(), 15.0);
    EXPECT_EQ(rating.usesUntilPrompt(), 10);
    EXPECT_EQ(rating.significantEventsUntilPrompt(), -1);
    EXPECT_EQ(rating.daysBeforeReminding(), 2.0);
    EXPECT_EQ(rating.useCount(), 1);

    // Losing focus is not leaving the foreground; hiding and coming back is.
    delegate->applicationStateChanged(Qt::ApplicationInactive);
    delegate->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(rating.useCount(), 1);
    delegate->applicationStateChanged(Qt::ApplicationHidden);
    delegate->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(rating.useCount(), 2);
    rating.resetCounters();
}

TEST_F(LaunchTest, launchPauseKeepsTheEventLoopRunning) {
    bool ran = false;
    // Queued for the main loop, the block must have run by the time launch returns, so the pause
    // has to process events rather than block the thread.
    Dispatch::dispatchMain([&] { ran = true; });
    delegate->setLaunchPause(0.01);
    delegate->didFinishLaunching();
    EXPECT_TRUE(ran);
}

TEST_F(LaunchTest, programStartsOffscreenAndWritesVersionAndProduct) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Starts from the current environment to keep whatever the program needs to run, then
    // redirects the home and XDG directories into the temporary folder, so the settings land there
    // and not in the user's own.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.insert("XDG_RUNTIME_DIR", home.path());

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(PELLORIN_APP_EXECUTABLE, {"--quit-after-launch"});
    // Waits up to 60000 ms; the call also returns false if the program could not be started, and
    // the error string then gives the reason.
    ASSERT_TRUE(program.waitForFinished(60000)) << qPrintable(program.errorString());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();

    QStringList files;
    QDirIterator it(home.path() + "/config", {"*.ini"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The search does not assume the file's name or subfolder, but there must be exactly one, so
    // `first()` below is unambiguous.
    ASSERT_EQ(files.size(), 1) << qPrintable(files.join(", "));
    QSettings settings(files.first(), QSettings::IniFormat);
    EXPECT_EQ(settings.value("version").toString(), PELLORIN_VERSION);
    EXPECT_EQ(settings.value("product").toString(), PELLORIN_DISPLAY_NAME);
}

} // namespace
