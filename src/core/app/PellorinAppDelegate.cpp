/*
 * Runs the product's launch and fills in the operations its base class leaves empty. Launch goes
 * from exception handlers and settings to the theme, a short hold, the status bar and the request
 * for tutorial videos; the order matters because later steps read the settings made by earlier
 * ones. Screens, theme and export menu come from factories in AppDelegateRegistry, and a factory
 * that is not registered simply leaves its feature out.
 */
#include "core/app/PellorinAppDelegate.h"

#include "core/store/StoreStack.h"

#include "core/app/AppDelegateRegistry.h"
#include "core/debug/DebugHelper.h"
#include "platform/RatingPrompt.h"
#include "platform/StatusBarState.h"
#include "platform/UserDefaults.h"

#include <QEventLoop>
#include <QTimer>

PellorinAppDelegate::PellorinAppDelegate(QObject* parent) : VantelAppDelegate(parent) {}

PellorinAppDelegate::~PellorinAppDelegate() = default;

// The cast gives null when no delegate is shared yet or the shared one is of another class.
PellorinAppDelegate* PellorinAppDelegate::ApplicationDelegate() {
    return qobject_cast<PellorinAppDelegate*>(ApplicationDelegateBase::shared());
}

bool PellorinAppDelegate::didFinishLaunching() {
    // First, so that the handlers are in place for the rest of the launch.
    DebugHelper::installUncaughtExceptionHandlers();

    // The limits are set here, ahead of appLaunched below, so this launch is already counted under
    // them.
    RatingPrompt& rating = RatingPrompt::shared();
    rating.setAppId(QStringLiteral(PELLORIN_STORE_IDENTIFIER));
    rating.setDaysUntilPrompt(15.0);
    rating.setUsesUntilPrompt(10);
    rating.setSignificantEventsUntilPrompt(-1);
    rating.setDaysBeforeReminding(2.0);

    currentPreferences_ = std::make_unique<Preferences>();
    // Must come before the first read of a preference; the status bar and debug checks below rely
    // on it.
    Preferences::registerDefaults();

    // The theme reads the settings, so it comes after the defaults.
    if (const auto& themeFactory = AppDelegateRegistry::themeFactory())
        currentStyle_ = themeFactory();

    rating.appLaunched(true);

    // Events are handled during this hold, so other code can run while the launch is only half
    // done: the theme exists, but the status bar is not set yet.
    pause(launchPause_);

    StatusBarState& statusBar = StatusBarState::shared();
    statusBar.setHidden(!currentPreferences_->statusbar());
    statusBar.setStyle(StatusBarState::Style::LightContent, true);

    setVestionInSettings();
    // Follows the version and product entries so that they are part of what is synchronized.
    UserDefaults::standard().synchronize();

    if (currentPreferences_->debug())
        DebugHelper::singleton().logToFile();

    // The answer arrives through a callback, and the launch reports success whatever becomes of
    // it.
    getVideoLinks();
    return true;
}

void PellorinAppDelegate::willEnterForeground() {
    RatingPrompt::shared().appEnteredForeground(true);
}

QObject* PellorinAppDelegate::managedObjectContext() const {
    return StoreStack::shared().managedObjectContext();
}

// Replaces the base version, which knows no screens. An unregistered lookup gives null, the same
// answer as the base.
std::shared_ptr<void> PellorinAppDelegate::GetScreen(const QString& screenId,
                                                     const std::shared_ptr<void>& parent) {
    const auto& lookup = AppDelegateRegistry::screenLookup();
    return lookup ? lookup(screenId, parent) : nullptr;
}

void PellorinAppDelegate::showShareMenu(QObject* dataController) {
    const auto& factory = AppDelegateRegistry::shareMenuFactory();
    if (!factory)
        return;
    // Both parts are kept as members so the menu outlives this call. Without a factory the method
    // has already returned, and the previous menu stays in place.
    AppDelegateRegistry::ShareMenu menu = factory(dataController);
    reportDataSource_ = std::move(menu.reportDataSource);
    reportController_ = std::move(menu.reportController);
}

// Zero or less returns at once, so setLaunchPause(0) removes the hold.
void PellorinAppDelegate::pause(double seconds) {
    if (seconds <= 0)
        return;
    // Hold without freezing: events keep flowing while the launch waits.
    QEventLoop loop;
    // Seconds become whole milliseconds, the rest cut off: 1.5 gives 1500. The quit is delivered
    // by the loop itself, so setting the timer before exec cannot lose it.
    QTimer::singleShot(static_cast<int>(seconds * 1000.0), &loop, &QEventLoop::quit);
    loop.exec();
}

#include "moc_PellorinAppDelegate.cpp"
