/*
 * Runs a browser page and keeps its bar items in step with it. Loading the view connects the
 * navigation signals and requests the first page; after that a start, finish, failure or stop each
 * end in updateToolbarItems, which reads the page's state afresh. The items are made on demand and
 * move between a hidden holder and the strip that a bar shows. The device type decides which bar
 * gets the strip.
 */
#include "shell/web/UlmoraWebViewController.h"

#include "core/strings/LocalizedStrings.h"
#include "platform/Device.h"
#include "platform/NavigationController.h"
#include "platform/ui/ModalPresentation.h"
#include "platform/ui/WebView.h"
#include "shell/theme/Theme.h"
#include "shell/web/WebBarIcons.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

namespace {

// Width of the items' strip in the navigation bar, which its flexible spaces share.
constexpr int kNavigationItemWidth = 250;
// Narrower, because this strip has one item and one flexible space fewer.
constexpr int kNavigationItemWidthWithoutActions = 200;
constexpr int kFixedSpace = 5;

} // namespace

QString UlmoraWebViewController::localized(const char* english) {
    return LocalizedStrings::getLocalizedString(QString::fromUtf8(english),
                                                QStringLiteral("UlmoraWebViewController"));
}

UlmoraWebViewController::UlmoraWebViewController(const QString& address, QObject* parent)
    : UlmoraWebViewController(QUrl(address), parent) {}

UlmoraWebViewController::UlmoraWebViewController(const QUrl& url, QObject* parent)
    : OrietnationViewController(parent), URL(url) {}

UlmoraWebViewController::~UlmoraWebViewController() {
    // The view may never have loaded or may be gone already. Its signals are cut here so that none
    // reach the handlers while the rest of the destructor runs.
    if (mainWebView_) {
        mainWebView_->stopLoading();
        mainWebView_->disconnect(this);
    }
    Device::setNetworkActivityIndicatorVisible(false);
    // Hiding an open menu queues another drop on this controller; Qt discards that call together
    // with the object.
    dropActionSheet();
    // Items that no bar holds go with their holder; the others with the bar items.
    delete itemHolder_.data();
}

void UlmoraWebViewController::loadView() {
    auto* web = new WebView;
    web->setObjectName(QStringLiteral("mainWebView"));
    mainWebView_ = web;
    connect(web, &WebView::didStartProvisionalNavigation, this,
            &UlmoraWebViewController::didStartProvisionalNavigation);
    connect(web, &WebView::didFinishNavigation, this, &UlmoraWebViewController::didFinishNavigation);
    connect(web, &WebView::didFailNavigation, this, &UlmoraWebViewController::didFailNavigation);
    setView(web);
    // Requested last, so even a start reported at once finds its handler connected.
    web->loadRequest(URL);
}

void UlmoraWebViewController::viewDidLoad() {
    OrietnationViewController::viewDidLoad();
    updateToolbarItems();
}

void UlmoraWebViewController::loadURL(const QUrl& url) {
    // Called for its effect: it makes the web view when there is none yet. In that case loadView
    // requests the first page, and the given address is requested right after it.
    view();
    if (mainWebView_)
        mainWebView_->loadRequest(url);
}

void UlmoraWebViewController::viewWillAppear(bool animated) {
    NavigationController* navigation = navigationController();
    // A missing navigation controller is reported and the appearance goes on; the toolbar step
    // below is then skipped.
    if (!navigation)
        qCritical("*** Assertion failure in UlmoraWebViewController:184: %s",
                  qPrintable(NeedsNavigationMessage));
    OrietnationViewController::viewWillAppear(animated);
    if (navigation && Device::isPhone())
        navigation->setToolbarHidden(false, animated);
}

void UlmoraWebViewController::viewWillDisappear(bool animated) {
    OrietnationViewController::viewWillDisappear(animated);
    // Undoes what viewWillAppear did, so the toolbar does not stay up for the next screen on the
    // stack.
    if (NavigationController* navigation = navigationController(); navigation && Device::isPhone())
        navigation->setToolbarHidden(true, animated);
}

void UlmoraWebViewController::viewDidDisappear(bool animated) {
    OrietnationViewController::viewDidDisappear(animated);
    // The page may still be loading when the screen goes, and the indicator would otherwise stay
    // on.
    Device::setNetworkActivityIndicatorVisible(false);
}

// ---- navigation of the page ----

void UlmoraWebViewController::didStartProvisionalNavigation() {
    Device::setNetworkActivityIndicatorVisible(true);
    updateToolbarItems();
}

void UlmoraWebViewController::didFinishNavigation() {
    Device::setNetworkActivityIndicatorVisible(false);
    if (mainWebView_) {
        // Removes the failure text that didFailNavigation may have left for screen readers.
        mainWebView_->setAccessibleDescription(QString());
        setTitle(mainWebView_->pageTitle());
    }
    updateToolbarItems();
}

void UlmoraWebViewController::didFailNavigation(const QString& error) {
    Device::setNetworkActivityIndicatorVisible(false);
    if (WebView* web = mainWebView_.data()) {
        const QString said = localized("This page could not be loaded.");
        // Shown in the view without becoming a page of its history: Back still goes where it went.
        web->setHtml(QStringLiteral("<html><body><p><b>%1</b></p><p>%2</p></body></html>")
                         .arg(said.toHtmlEscaped(), error.toHtmlEscaped()));
        // Screen readers get plain text, so nothing is escaped here as it is for the page; an
        // empty error adds no trailing space.
        web->setAccessibleDescription(error.isEmpty() ? said : said + QLatin1Char(' ') + error);
        // The alert carries no text of its own, so the description has to be set before it is
        // sent.
        QAccessibleEvent told(web, QAccessible::Alert);
        QAccessible::updateAccessibility(&told);
    }
    updateToolbarItems();
}

void UlmoraWebViewController::goBackClicked() {
    if (mainWebView_)
        mainWebView_->goBack();
}

void UlmoraWebViewController::goForwardClicked() {
    if (mainWebView_)
        mainWebView_->goForward();
}

void UlmoraWebViewController::reloadClicked() {
    if (!mainWebView_)
        return;
    // A first page that never loaded has no history to reload: it is asked for again.
    if (!mainWebView_->hasPage())
        mainWebView_->loadRequest(URL);
    else
        mainWebView_->reload();
}

void UlmoraWebViewController::stopClicked() {
    if (mainWebView_)
        mainWebView_->stopLoading();
    // The indicator and items are reset directly, without waiting for the view to report the
    // stopped load.
    Device::setNetworkActivityIndicatorVisible(false);
    updateToolbarItems();
}

void UlmoraWebViewController::doneButtonClicked() {
    ModalPresentation::dismiss(this, true);
}

// ---- bar items ----

QToolButton* UlmoraWebViewController::makeItem(const QString& name, const QIcon& icon,
                                               void (UlmoraWebViewController::*action)()) {
    // The holder has no parent, so the destructor deletes it. Giving each new item this hidden
    // parent means it has an owner before a strip takes it and does not show up as a window.
    if (!itemHolder_) {
        itemHolder_ = new QWidget;
        itemHolder_->hide();
    }
    auto* item = new QToolButton(itemHolder_);
    item->setObjectName(name);
    item->setIcon(icon);
    item->setAutoRaise(true);
    item->setFocusPolicy(Qt::TabFocus);
    connect(item, &QToolButton::clicked, this, action);
    return item;
}

QToolButton* UlmoraWebViewController::backBarButtonItem() {
    // The pointer is null before first use and again if a bar deleted the item with its strip;
    // both cases build a new one.
    if (!back_) {
        back_ = makeItem(QStringLiteral("back"), WebBarIcons::back(Theme::current()->buttonTitleColor()),
                         &UlmoraWebViewController::goBackClicked);
        // That is 30, the same as the forward item, so the pair matches.
        back_->setFixedWidth(18 + 2 * 6);
        back_->setAccessibleName(localized("Go Back"));
        back_->setToolTip(back_->accessibleName());
    }
    return back_.data();
}

QToolButton* UlmoraWebViewController::forwardBarButtonItem() {
    if (!forward_) {
        forward_ =
            makeItem(QStringLiteral("forward"), WebBarIcons::forward(Theme::current()->buttonTitleColor()),
                     &UlmoraWebViewController::goForwardClicked);
        forward_->setFixedWidth(18 + 2 * 6);
        forward_->setAccessibleName(localized("Go Forward"));
        forward_->setToolTip(forward_->accessibleName());
    }
    return forward_.data();
}

QToolButton* UlmoraWebViewController::refreshBarButtonItem() {
    if (!refresh_) {
        refresh_ =
            makeItem(QStringLiteral("refresh"), WebBarIcons::refresh(Theme::current()->buttonTitleColor()),
                     &UlmoraWebViewController::reloadClicked);
        // The item shows an icon without text, so this name is what screen readers have to say.
        refresh_->setAccessibleName(localized("Reload"));
        refresh_->setToolTip(refresh_->accessibleName());
    }
    return refresh_.data();
}

QToolButton* UlmoraWebViewController::stopBarButtonItem() {
    // Until something asks for this item it stays null, which is why updateToolbarItems checks
    // each pointer before moving it.
    if (!stop_) {
        stop_ = makeItem(QStringLiteral("stop"), WebBarIcons::stop(Theme::current()->buttonTitleColor()),
                         &UlmoraWebViewController::stopClicked);
        stop_->setAccessibleName(localized("Stop"));
        stop_->setToolTip(stop_->accessibleName());
    }
    return stop_.data();
}

QToolButton* UlmoraWebViewController::actionBarButtonItem() {
    if (!action_) {
        action_ =
            makeItem(QStringLiteral("action"), WebBarIcons::action(Theme::current()->buttonTitleColor()),
                     &UlmoraWebViewController::actionButtonClicked);
        action_->setAccessibleName(localized("Page Actions"));
        action_->setToolTip(action_->accessibleName());
    }
    return action_.data();
}

// Rebuilds the whole strip on each call, so it can be called at any time and as often as needed.
// Without a web view it still lays the items out, with back and forward disabled.
void UlmoraWebViewController::updateToolbarItems() {
    const bool loading = mainWebView_ && mainWebView_->isLoading();
    QToolButton* back = backBarButtonItem();
    QToolButton* forward = forwardBarButtonItem();
    QToolButton* action = actionBarButtonItem();
    // Reload and stop share one place. The one not chosen, if it was ever made, stays in the
    // holder.
    QToolButton* reload = loading ? stopBarButtonItem() : refreshBarButtonItem();
    back->setEnabled(mainWebView_ && mainWebView_->canGoBack());
    forward->setEnabled(mainWebView_ && mainWebView_->canGoForward());
    action->setEnabled(!loading);

    // An empty mask removes the action item from the strip rather than disabling it.
    const bool withActions = availableActions != 0;
    const bool pad = Device::isPad();
    // A null item is a space: the fixed one when flexible is false.
    struct Slot {
        QToolButton* item = nullptr;
        bool flexible = false;
    };
    const Slot fixed{nullptr, false};
    const Slot flexible{nullptr, true};
    QList<Slot> arrangement;
    if (pad) {
        // Right bar items count from the right edge; these are theirs, left to right.
        if (withActions)
            arrangement = {flexible, {reload}, flexible, {back}, flexible, {forward}, fixed, {action}, fixed};
        else
            arrangement = {flexible, {reload}, flexible, {back}, fixed, {forward}, fixed};
    } else if (withActions) {
        arrangement = {fixed, {back}, flexible, {forward}, flexible, {reload}, flexible, {action}, fixed};
    } else {
        arrangement = {flexible, {back}, flexible, {forward}, flexible, {reload}, flexible};
    }

    // Take every item out of the old strip first: the bar deletes that strip later.
    for (QToolButton* each : {back_.data(), forward_.data(), refresh_.data(), stop_.data(), action_.data()}) {
        if (each)
            each->setParent(itemHolder_);
    }
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("webBarItems"));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Refilled in the same loop as the layout, so the names match the strip. An idle phone page
    // without actions gives flexible, back, flexible, forward, flexible, refresh, flexible.
    laidOut_.clear();
    for (const Slot& slot : arrangement) {
        if (slot.item) {
            // This makes the strip the item's parent, so deleting the strip would delete the item
            // too.
            layout->addWidget(slot.item);
            // Changing a widget's parent hides it, so it must be shown again; it becomes visible
            // together with the strip.
            slot.item->show();
            laidOut_.append(slot.item->objectName());
        } else if (slot.flexible) {
            // Equal stretch factors give the flexible spaces equal shares of the width left over.
            layout->addStretch(1);
            laidOut_.append(QStringLiteral("flexible"));
        } else {
            layout->addSpacing(kFixedSpace);
            laidOut_.append(QStringLiteral("fixed"));
        }
    }

    if (pad) {
        // With actions, 250 less two fixed spaces of 5 leaves 240 for the four items and three
        // flexible spaces.
        strip->setFixedWidth(withActions ? kNavigationItemWidth : kNavigationItemWidthWithoutActions);
        // Empties the bottom toolbar if an earlier layout put a strip there.
        if (!toolbarItems().isEmpty())
            setToolbarItems({});
        setRightBarButtonItem(strip);
    } else {
        // The flag still describes the previous layout here, so the navigation bar is cleared only
        // when this method had filled it. On a first phone layout it is false and the bar is left
        // alone.
        if (barsInNavigationItem_)
            setRightBarButtonItem(nullptr);
        // Lets the strip grow with the toolbar, which gives the flexible spaces room to share.
        strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        setToolbarItems({strip});
    }
    // Set last, because the phone branch above needs the old value.
    barsInNavigationItem_ = pad;
}
