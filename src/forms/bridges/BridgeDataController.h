#pragma once

#include "framework/data/ServerDataController.h"
#include "shell/menus/MenuItem.h"

#include <QList>
#include <QVariant>

class MainCollectionViewController;

// The first screen: the saved bridges as tiles or columns. Adds, edits and deletes them through the
// bridge form, searches them by host, logs on to the tapped bridge and then opens the product screen;
// offers the help and settings menus, and as facilities the video menu, the quick-start page and an
// import of sample connections from the product site.
class BridgeDataController : public ServerDataController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit BridgeDataController(QObject* parent = nullptr);

    // ---- rows ----
    // Every saved bridge, in store order.
    void loadData(const ParentPtr& parent) override;
    GMGridDataPtr getGMGridData(qint64 index) override;
    Q_INVOKABLE QVariantList columnWidths();
    Q_INVOKABLE QStringList columnHeaders();
    Q_INVOKABLE QVariantList columnValues(qint64 index);
    // Bridges whose host contains the text, ignoring case and diacritics.
    Q_INVOKABLE void searchData(const QString& text) override;

    // ---- adding, editing, deleting ----
    // A new, unsaved bridge with empty texts, opened in the bridge form.
    Q_INVOKABLE void addRow();
    // A bridge without an SSL flag gets false before its form opens.
    Q_INVOKABLE void beforeEdit(const QVariant& record);
    // Deletes the selected bridge and saves the store.
    Q_INVOKABLE bool deleteRow() override;
    // Checks the record; reports every failed check in one alert, else saves it. True when saved.
    Q_INVOKABLE bool saveRow(const QVariant& record);

    // ---- log-on ----
    // Version check and authentication; on success the product screen opens.
    Q_INVOKABLE void getToken(const QVariant& record) override;

    // ---- menus and help ----
    Q_INVOKABLE void helpTouched(QObject* button);
    Q_INVOKABLE void settingsTouched(QObject* button);
    Q_INVOKABLE void videoTouched(QObject* button);
    Q_INVOKABLE void quickstartTouched(QObject* button);
    // Opens the page; the title is not shown.
    Q_INVOKABLE void showUrl(const QString& address, const QString& title);
    Q_INVOKABLE void showLocalHelp();
    // Opens the video a moment after its menu item was chosen, once the menu has closed.
    Q_INVOKABLE void showVideo(const QString& address);
    Q_INVOKABLE void showpopupAfterDely(const QString& address);
    // One item per tutorial video fetched at launch; the built-in list otherwise.
    QList<MenuItemPtr> linkVideos();
    QList<MenuItemPtr> defaultVideos();
    // The settings menu's Preferences item: the settings form on the application's settings.
    void showPreferences();

    // ---- sample connections ----
    // Fetches the sample connections from the product site and stores them.
    Q_INVOKABLE void setupDemoServers();
    Q_INVOKABLE void SaveDemoServers(const QVariant& reply);

private:
    MainCollectionViewController* screenController() const;
    void showMenu(const QList<MenuItemPtr>& items, quint32 buttonNumber);
    // A menu item whose action runs on this controller while it lives.
    MenuItemPtr item(const QString& text, std::function<void(BridgeDataController*)> action);
};
