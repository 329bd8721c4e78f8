#pragma once

#include "core/settings/Preferences.h"
#include "platform/ApplicationDelegateBase.h"

#include <QColor>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>

// The shared state and the product-independent operations of the application delegate: settings,
// theme, bridge endpoints, tutorial videos, folders and the product site's addresses.
class VantelAppDelegate : public ApplicationDelegateBase {
    Q_OBJECT
public:
    // Fetches a JSON document and hands the parsed value (an empty array on failure) to the callback.
    using JsonFetch =
        std::function<void(const QString& address, std::function<void(const QVariant&)> received)>;

    explicit VantelAppDelegate(QObject* parent = nullptr);
    ~VantelAppDelegate() override;

    // The delegate the process runs with; null when none or of another kind.
    static VantelAppDelegate* ApplicationDelegate();

    // Made at launch; null before.
    Preferences* currentPreferences() const { return currentPreferences_.get(); }
    // The theme made at launch; null before or when no theme is registered.
    std::shared_ptr<void> currentStyle() const { return currentStyle_; }

    // Endpoints the bridge client posts to; read from the background pool.
    QString urlBridge() const;
    void setUrlBridge(const QString& url);
    QString urlBridgeMatrix() const;
    void setUrlBridgeMatrix(const QString& url);

    // The tutorial videos; empty until a non-empty list has arrived.
    QVariantList videoLinks() const { return videoLinks_; }
    void setVideoLinks(const QVariantList& links) { videoLinks_ = links; }

    // The local store.
    virtual QObject* managedObjectContext() const { return nullptr; }
    void rollbackContext();
    bool saveContext();

    // Addresses on the product web site.
    static QString getUrl(const QString& relativePath);
    static QString getSecureUrl(const QString& relativePath);
    static QString getProcessUrl(const QString& relativePath);
    static QString getProcessSecureUrl(const QString& relativePath);
    // Opens the user guide in the desktop browser.
    static void openHelp();

    // The visible screen of the main window's navigation.
    QObject* currentViewController() const;
    // The screen definition with that id; null in the base.
    virtual std::shared_ptr<void> GetScreen(const QString& screenId, const std::shared_ptr<void>& parent);

    // The store's folder; throws NamedException when it cannot be had.
    virtual QUrl applicationHiddenDocumentsDirectory();
    virtual QUrl applicationDocumentsDirectory();
    static QUrl URLForTemporaryFolder();
    bool cloudAvailable() const { return false; }

    // Theme colours named by the settings; invalid when no theme colours are registered.
    QColor barColor() const;
    QColor imageColor() const;
    QColor tilesColor() const;

    // Writes "version" and "product" to the user defaults.
    void setVestionInSettings();
    // Opens the export menu of a table data controller; nothing in the base.
    virtual void showShareMenu(QObject* dataController);

    // Fetches the tutorial-video list; only a non-empty array replaces the current one.
    void getVideoLinks();
    void receivedVideoLinks(const QVariant& reply);
    void setVideoFetchForTesting(JsonFetch fetch) { videoFetch_ = std::move(fetch); }

protected:
    std::unique_ptr<Preferences> currentPreferences_;
    std::shared_ptr<void> currentStyle_;

private:
    QVariantList videoLinks_;
    JsonFetch videoFetch_;
};
