/*
 * Puts a web browser controller in a navigation stack of its own and gives it a Done button. The
 * public constructors create the browser and delegate to the private one, which takes over its
 * starting action mask. The button is added when the view loads, and the bar is tinted at each
 * appearance.
 */
#include "shell/web/UlmoraModalWebViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "shell/controls/BButton.h"
#include "shell/theme/Theme.h"
#include "shell/web/UlmoraWebViewController.h"

UlmoraModalWebViewController::UlmoraModalWebViewController(const QString& address, QObject* parent)
    : UlmoraModalWebViewController(new UlmoraWebViewController(address), parent) {}

UlmoraModalWebViewController::UlmoraModalWebViewController(const QUrl& url, QObject* parent)
    : UlmoraModalWebViewController(new UlmoraWebViewController(url), parent) {}

UlmoraModalWebViewController::UlmoraModalWebViewController(UlmoraWebViewController* browser, QObject* parent)
    : NavigationViewController(browser, parent), webViewController_(browser),
      availableActions_(browser->availableActions) {}

UlmoraModalWebViewController::~UlmoraModalWebViewController() = default;

quint32 UlmoraModalWebViewController::availableActions() const {
    return availableActions_;
}

// The mask is kept here too, so the getter still answers once the browser is gone.
void UlmoraModalWebViewController::setAvailableActions(quint32 actions) {
    availableActions_ = actions;
    if (webViewController_) {
        webViewController_->availableActions = actions;
        // Before its view loads the browser needs no refresh: its viewDidLoad lays the items out
        // with the new mask.
        if (webViewController_->isViewLoaded())
            webViewController_->updateToolbarItems();
    }
}

void UlmoraModalWebViewController::loadView() {
    // Widgets are made here, on the main thread, rather than where the controller was made.
    if (webViewController_ && !webViewController_->leftBarButtonItem()) {
        // A guarded pointer, so a click after the browser's deletion does nothing.
        const QPointer<UlmoraWebViewController> browser = webViewController_;
        BButton* done = Theme::current()->createBarButtonItemWithTitle(
            LocalizedStrings::getLocalizedString(QStringLiteral("Done"),
                                                 QStringLiteral("UlmoraWebViewController")),
            browser.data(), [browser] {
                if (browser)
                    browser->doneButtonClicked();
            });
        done->setObjectName(QStringLiteral("doneButton"));
        webViewController_->setLeftBarButtonItem(done);
    }
    // Called last, so the Done button is in place when the base class builds the view.
    NavigationViewController::loadView();
}

void UlmoraModalWebViewController::viewWillAppear(bool animated) {
    Q_UNUSED(animated);
    NavigationViewController::viewWillAppear(false);
    // A default QColor is invalid, which leaves the bar's colour alone.
    if (barsTintColor.isValid() && navigation())
        navigation()->navigationBar()->setBarColor(barsTintColor);
}
