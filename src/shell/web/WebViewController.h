#pragma once

#include "platform/ui/WebView.h"
#include "shell/controllers/OrietnationViewController.h"

#include <QPointer>
#include <QString>

// A plain web view on one address, with a title and no controls (see WebView for what shows in the app
// and what opens in the desktop's browser).
class WebViewController : public OrietnationViewController {
    Q_OBJECT
public:
    WebViewController(const QString& webUrl, const QString& title, QObject* parent = nullptr);
    ~WebViewController() override;

    QString webUrl;

    WebView* webView() const { return webView_.data(); }

protected:
    void loadView() override;
    // Hides the navigation stack's toolbar: the page has no controls.
    void viewDidLoad() override;

private:
    void setupView();

    QPointer<WebView> webView_;
};
