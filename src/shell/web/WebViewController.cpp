/*
 * Shows one web address as the whole screen. The web view is made and its request started while
 * the view loads, so the address and the title must be set by then.
 */
#include "shell/web/WebViewController.h"

#include "platform/NavigationController.h"
#include "platform/ui/WebView.h"

#include <QUrl>

WebViewController::WebViewController(const QString& webUrl, const QString& title, QObject* parent)
    : OrietnationViewController(parent), webUrl(webUrl) {
    setTitle(title);
}

WebViewController::~WebViewController() = default;

void WebViewController::loadView() {
    OrietnationViewController::loadView();
    setupView();
}

void WebViewController::setupView() {
    auto* web = new WebView;
    web->setObjectName(QStringLiteral("webView"));
    web->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (!title().isEmpty())
        web->setAccessibleName(title());
    // Kept as a weak pointer, so webView() gives null once the widget is gone.
    webView_ = web;
    setView(web);
    web->loadRequest(QUrl(webUrl));
}

void WebViewController::viewDidLoad() {
    OrietnationViewController::viewDidLoad();
    if (NavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true);
}
