#pragma once

#include "shell/controllers/OrietnationViewController.h"

#include "platform/ui/WebView.h"

#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QToolButton>
#include <QUrl>

// The in-app web browser, pushed on a navigation stack: back, forward, reload or stop, and an action
// menu (copy the link, open it in the desktop's browser or in Chrome, mail it). Local pages show in the
// app; a web address opens in the desktop's browser (see WebView).
class UlmoraWebViewController : public OrietnationViewController {
    Q_OBJECT
public:
    // Bits of availableActions.
    static constexpr quint32 OpenInSafari = 1;
    static constexpr quint32 MailLink = 2;
    static constexpr quint32 CopyLink = 4;
    static constexpr quint32 OpenInChrome = 8;
    static constexpr quint32 DefaultActions = OpenInSafari | MailLink | OpenInChrome;

    // What viewWillAppear reports when no navigation controller holds the browser.
    static inline const QString NeedsNavigationMessage = QStringLiteral(
        "UlmoraWebViewController needs to be contained in a UINavigationController. If you are presenting "
        "UlmoraWebViewController modally, use UlmoraModalWebViewController instead.");

    // The address as a URL.
    explicit UlmoraWebViewController(const QString& address, QObject* parent = nullptr);
    explicit UlmoraWebViewController(const QUrl& url, QObject* parent = nullptr);
    ~UlmoraWebViewController() override;

    quint32 availableActions = DefaultActions;
    // The first page.
    QUrl URL;

    // The controller's view; null until it loads.
    WebView* mainWebView() const { return mainWebView_.data(); }
    void loadURL(const QUrl& url);

    // The bar items, each made on first use and kept.
    QToolButton* backBarButtonItem();
    QToolButton* forwardBarButtonItem();
    QToolButton* refreshBarButtonItem();
    QToolButton* stopBarButtonItem();
    QToolButton* actionBarButtonItem();
    // The open action menu; null when none is open.
    QMenu* pageActionSheet() const { return pageActionSheet_.data(); }

    // Puts the items in the navigation bar (tablet) or the bottom toolbar (phone), enabled by the page.
    void updateToolbarItems();
    // The items as last laid out, left to right, by object name: "back", "forward", "refresh", "stop",
    // "action", and "fixed" and "flexible" for the spaces.
    QStringList laidOutItems() const { return laidOut_; }
    // True when they went to the navigation bar (tablet), false for the bottom toolbar (phone).
    bool barsInNavigationItem() const { return barsInNavigationItem_; }

    void goBackClicked();
    void goForwardClicked();
    void reloadClicked();
    void stopClicked();
    void actionButtonClicked();
    void doneButtonClicked();
    // The chosen button of the action menu, counted from its first button (the URL above them is no
    // button); the last one is Cancel.
    void actionSheetClickedButtonAtIndex(int index);

    // Chrome's address for a web address ("googlechrome" for http, "googlechromes" for https); empty for
    // any other scheme.
    static QUrl chromeURL(const QUrl& url);

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // A page pushed like any other screen: Escape goes back as the back button does.
    bool leavesOnEscape() const override { return true; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // The browser's own string table.
    static QString localized(const char* english);
    void didStartProvisionalNavigation();
    void didFinishNavigation();
    // The page says why it could not load, and screen readers hear it.
    void didFailNavigation(const QString& error);
    QToolButton* makeItem(const QString& name, const QIcon& icon, void (UlmoraWebViewController::*action)());
    // The menu's button titles, in order, for the current actions and desktop.
    QStringList actionSheetTitles() const;
    void dropActionSheet();

    QPointer<WebView> mainWebView_;
    QPointer<QToolButton> back_;
    QPointer<QToolButton> forward_;
    QPointer<QToolButton> refresh_;
    QPointer<QToolButton> stop_;
    QPointer<QToolButton> action_;
    // Keeps the items while no bar shows them.
    QPointer<QWidget> itemHolder_;
    QStringList laidOut_;
    QPointer<QMenu> pageActionSheet_;
    QStringList sheetTitles_;
    bool barsInNavigationItem_ = false;
};
