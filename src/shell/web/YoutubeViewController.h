#pragma once

#include "platform/ui/WebView.h"
#include "shell/controllers/OrietnationViewController.h"

#include <QPointer>
#include <QSizeF>
#include <QString>

// One tutorial video in a view of a fixed size, shown in a popover. There is no player in the app: the
// video opens in the desktop's browser and the view says so. Only a web address (http or https) opens;
// the video list comes from outside, so anything else is refused with a message.
class YoutubeViewController : public OrietnationViewController {
    Q_OBJECT
public:
    YoutubeViewController(const QString& videoUrl, const QString& title, QSizeF size,
                          QObject* parent = nullptr);
    ~YoutubeViewController() override;

    QString videoUrl;
    QSizeF videoSize;

    // The size of a video on this screen: its width less 60, at 16:9.
    static QSizeF getHDSize();

    WebView* webView() const { return webView_.data(); }
    // True once the video went to the browser.
    bool videoOpened() const { return opened_; }

protected:
    void loadView() override;

private:
    void setupWebview();
    // The view's page: a message and, after it, the given HTML (a link).
    void showMessage(const QString& message, const QString& linkHtml = QString());

    QPointer<WebView> webView_;
    bool opened_ = false;
};
