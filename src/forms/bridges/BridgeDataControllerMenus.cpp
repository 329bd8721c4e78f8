// The bridges list's help, settings and video menus and the pages they open.
#include "forms/bridges/BridgeDataController.h"

#include "core/app/VantelAppDelegate.h"
#include "platform/Dispatch.h"
#include "platform/NavigationController.h"
#include "shell/controllers/MainCollectionViewController.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "shell/popover/TrevanePopoverController.h"
#include "shell/theme/ThemeColors.h"
#include "shell/web/UlmoraWebViewController.h"
#include "shell/web/VantelPreviewController.h"
#include "shell/web/YoutubeViewController.h"

#include <QFile>
#include <QPointer>
#include <QUrl>

namespace {

// showMenu hands one of these numbers to showMenuPopup with each menu; the QObject the touch
// handlers receive plays no part in it.
constexpr quint32 kHelpButton = 25;
constexpr quint32 kSettingsButton = 28;
constexpr quint32 kVideoButton = 33;
const QString kItemImage = QStringLiteral("newitem");
// Shared by the help menu's first item and by quickstartTouched, so both open the same page.
const QString kQuickStartPage = QStringLiteral("Products/Pellorin/QuickStart.aspx");
const QString kPreferencesForm = QStringLiteral("PreferencesDetailViewController");
const QString kLocalFileBrowser = QStringLiteral("SCREEN_GENERAL_LOCAL_FILE_BROWSER_ID");
const QString kUserGuide = QStringLiteral(":/PellorinUserGuide.pdf");

} // namespace

// The action runs when the item is chosen, which may be after this controller is gone. The
// QPointer turns null when the controller is destroyed, and the tap then does nothing. Actions get
// the live controller as their argument, so they should use that and not capture this.
MenuItemPtr BridgeDataController::item(const QString& text,
                                       std::function<void(BridgeDataController*)> action) {
    const QPointer<BridgeDataController> weak(this);
    return MenuItem::create(text, kItemImage, [weak, action](const MenuItemPtr&) {
        if (weak)
            action(weak.data());
    });
}

void BridgeDataController::showMenu(const QList<MenuItemPtr>& items, quint32 buttonNumber) {
    // The screen is checked before the menu is allocated, so an early return leaves no menu
    // without an owner.
    MainCollectionViewController* screen = screenController();
    if (!screen)
        return;
    auto* menu = new VerticalMenuViewController(items, screen, ThemeColors::toolbarColor());
    screen->showMenuPopup(menu, menu->menuSize(), buttonNumber);
}

void BridgeDataController::helpTouched(QObject* button) {
    Q_UNUSED(button);
    const QString quickStart = QStringLiteral("Quick Start");
    // The title is captured by value because the action runs after this method has returned and
    // its local string is gone.
    showMenu({item(quickStart,
                   [quickStart](BridgeDataController* self) {
                       self->showUrl(VantelAppDelegate::getUrl(kQuickStartPage), quickStart);
                   }),
              item(QStringLiteral("User Guide"), [](BridgeDataController* self) { self->showLocalHelp(); })},
             kHelpButton);
}

void BridgeDataController::settingsTouched(QObject* button) {
    Q_UNUSED(button);
    showMenu(
        {item(QStringLiteral("Preferences"), [](BridgeDataController* self) { self->showPreferences(); }),
         item(QStringLiteral("FIle Browser"),
              [](BridgeDataController* self) {
                  // The screen is looked up when the item is tapped, not when the menu is built,
                  // so both pointers are checked again here before toSegue is read.
                  MainCollectionViewController* screen = self->screenController();
                  if (screen && screen->screen())
                      screen->showScreen(kLocalFileBrowser, screen->screen()->toSegue);
              })},
        kSettingsButton);
}

// Opens the settings form through the same ShowDetail call the screen uses for details, by
// swapping the form name the screen holds. The application's settings object is passed as the row
// to edit.
void BridgeDataController::showPreferences() {
    MainCollectionViewController* screen = screenController();
    VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    // Everything that can stop the opening is tested before the swap. A return placed between the
    // swap and the restore would leave the screen naming the settings form for later openings.
    if (!screen || !screen->screen() || !delegate || !delegate->currentPreferences())
        return;
    // The screen names the bridge form; the settings form stands in for this one opening.
    const QString previous = screen->screen()->detailViewController;
    screen->screen()->detailViewController = kPreferencesForm;
    // The settings go in as a plain QObject pointer, since a QVariant remembers the exact type it
    // was made with.
    screen->ShowDetail(QVariant::fromValue<QObject*>(delegate->currentPreferences()),
                       screen->screen()->detailViewController, QString());
    // Restored from a copy of the old name, so the list's next detail opening finds its own form
    // again.
    screen->screen()->detailViewController = previous;
}

// Fetched links win when there is at least one. A missing delegate or an empty list falls back to
// the built-in titles, so the video menu has entries in either case.
void BridgeDataController::videoTouched(QObject* button) {
    Q_UNUSED(button);
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    const bool fetched = delegate && !delegate->videoLinks().isEmpty();
    showMenu(fetched ? linkVideos() : defaultVideos(), kVideoButton);
}

void BridgeDataController::quickstartTouched(QObject* button) {
    Q_UNUSED(button);
    if (MainCollectionViewController* screen = screenController())
        if (NavigationController* navigation = screen->navigationController())
            navigation->pushViewController(
                new UlmoraWebViewController(VantelAppDelegate::getUrl(kQuickStartPage)), true);
}

void BridgeDataController::showUrl(const QString& address, const QString& title) {
    Q_UNUSED(title);
    if (MainCollectionViewController* screen = screenController())
        if (NavigationController* navigation = screen->navigationController())
            navigation->pushViewController(new UlmoraWebViewController(address), true);
}

// The popup is dismissed before the guide opens. QFile finds the resource as
// ":/PellorinUserGuide.pdf" but QUrl needs a scheme, so "qrc" is put in front to give
// "qrc:/PellorinUserGuide.pdf".
void BridgeDataController::showLocalHelp() {
    MainCollectionViewController* screen = screenController();
    if (!screen)
        return;
    screen->dismissPopup();
    // A build without the guide in its resources opens the one on the product site.
    if (QFile::exists(kUserGuide))
        VantelPreviewController::createPreviewController(QUrl(QStringLiteral("qrc") + kUserGuide), screen);
    else
        VantelAppDelegate::openHelp();
}

// The player opens from a delayed call and not from within the menu item's action. The controller
// may be destroyed in between, so the call holds a QPointer and its own copy of the address.
void BridgeDataController::showVideo(const QString& address) {
    const QPointer<BridgeDataController> self(this);
    Dispatch::dispatchAfter(0.1, [self, address] {
        if (self)
            self->showpopupAfterDely(address);
    });
}

void BridgeDataController::showpopupAfterDely(const QString& address) {
    // Looked up afresh, as the screen may have changed or gone during the delay.
    MainCollectionViewController* screen = screenController();
    if (!screen)
        return;
    const QSizeF size = YoutubeViewController::getHDSize();
    // The popup is larger than the player by 20 across and 51 down: a player of 640 by 360 would
    // get a popup of 660 by 411.
    screen->showPopupController(new YoutubeViewController(address, QStringLiteral("Pellorin"), size),
                                QSizeF(size.width() + 20, size.height() + 51),
                                TrevanePopoverController::ArrowNone, nullptr, true);
}

QList<MenuItemPtr> BridgeDataController::linkVideos() {
    QList<MenuItemPtr> items;
    const VantelAppDelegate* delegate = VantelAppDelegate::ApplicationDelegate();
    if (!delegate)
        return items;
    for (const QVariant& entry : delegate->videoLinks()) {
        // A link without a "url" or "name" key gives an empty string for it and still adds an
        // item, because value() returns an invalid QVariant for an absent key.
        const QVariantMap link = entry.toMap();
        const QString address = link.value(QStringLiteral("url")).toString();
        items.append(item(link.value(QStringLiteral("name")).toString(),
                          [address](BridgeDataController* self) { self->showVideo(address); }));
    }
    return items;
}

QList<MenuItemPtr> BridgeDataController::defaultVideos() {
    // Each pair is a menu title and a page name. The table is built once, while the items are made
    // anew on each call because they are tied to this controller.
    static const QList<std::pair<const char*, const char*>> videos{
        {"Getting Started", "getting-started"},
        {"Bridge Setup", "bridge-setup"},
        {"Windows Services", "windows-services"},
        {"Windows Processes and Events", "windows-processes"},
        {"TFS Work Items", "tfs-work-items"},
        {"Visual Studio Builds", "visual-studio-builds"},
        {"SQL Server", "sql-server"},
        {"MySql", "mysql"},
        {"Oracle", "oracle"},
        {"PostgreSQL and DB2", "postgresql-db2"},
        {"Query Studio", "query-studio"},
    };
    QList<MenuItemPtr> items;
    for (const auto& [title, page] : videos) {
        // The page name fills the %1, so "sql-server" becomes
        // "Products/Pellorin/Videos/sql-server.aspx" before getUrl turns it into the address to
        // play.
        const QString address = VantelAppDelegate::getUrl(
            QStringLiteral("Products/Pellorin/Videos/%1.aspx").arg(QLatin1String(page)));
        items.append(item(QString::fromLatin1(title),
                          [address](BridgeDataController* self) { self->showVideo(address); }));
    }
    return items;
}
