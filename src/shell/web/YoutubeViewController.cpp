/*
 * Hands a video address to the desktop's browser and reports the progress in a small page.
 * Building the view also starts the hand-off, and its callback later replaces the waiting message
 * with a failure or with a link to open the video again.
 */
#include "shell/web/YoutubeViewController.h"

#include "core/helpers/DeviceHelper.h"
#include "core/strings/LocalizedStrings.h"
#include "platform/DesktopOpener.h"
#include "platform/ui/WebView.h"

#include <QPalette>
#include <QUrl>

YoutubeViewController::YoutubeViewController(const QString& videoUrl, const QString& title, QSizeF size,
                                             QObject* parent)
    : OrietnationViewController(parent), videoUrl(videoUrl), videoSize(size) {
    setTitle(title);
}

YoutubeViewController::~YoutubeViewController() = default;

QSizeF YoutubeViewController::getHDSize() {
    // A screen 1340 wide gives 1340 - 60 = 1280, and 1280 / 16 * 9 = 720 for the height.
    const float width = static_cast<float>(DeviceHelper::getScreenSize().width()) - 60.0f;
    const float height = width / 16.0f * 9.0f;
    return QSizeF(width, height);
}

void YoutubeViewController::loadView() {
    OrietnationViewController::loadView();
    setupWebview();
}

void YoutubeViewController::setupWebview() {
    auto* web = new WebView;
    web->setObjectName(QStringLiteral("videoView"));
    web->setAccessibleName(title());
    web->setFixedSize(videoSize.toSize());
    web->setFrameShape(QFrame::NoFrame);
    // The page's background is the popover's.
    web->viewport()->setAutoFillBackground(false);
    QPalette palette = web->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    web->setPalette(palette);
    // Set before the first message, because showMessage writes to webView_ and does nothing while
    // it is null.
    webView_ = web;
    setView(web);

    // The list of videos comes from the web site: only a web address may leave the app.
    const QUrl address(videoUrl.trimmed());
    if (!DesktopOpener::isWebAddress(address)) {
        showMessage(LocalizedStrings::getMessageWithFormat(
            QStringLiteral("This video address cannot be opened: %@"), videoUrl));
        return;
    }
    // Shown before the hand-off, so that the callback's message is the one that stays.
    showMessage(LocalizedStrings::getMessageWithFormat(
        QStringLiteral("Opening \"%@\" in your web browser..."), title()));
    // It says "opened" only once a browser took the address.
    DesktopOpener::handOffWebAddress(address, this, [this, address](const QString& failure) {
        if (!failure.isEmpty()) {
            showMessage(failure);
            return;
        }
        opened_ = true;
        // Both values go in with one arg call, so percent signs in the encoded address are not
        // taken for place markers.
        showMessage(
            LocalizedStrings::getMessageWithFormat(QStringLiteral("\"%@\" opened in your web browser."),
                                                   title()),
            QStringLiteral("<p><a href=\"%1\">%2</a></p>")
                .arg(address.toString(QUrl::FullyEncoded).toHtmlEscaped(),
                     LocalizedStrings::getLocalizedString(QStringLiteral("Open it again")).toHtmlEscaped()));
    });
}

// The message is escaped here, but linkHtml goes in as it is, so the caller must escape what it
// puts there.
void YoutubeViewController::showMessage(const QString& message, const QString& linkHtml) {
    WebView* web = webView_.data();
    if (!web)
        return;
    const QString html =
        QStringLiteral("<html><head><style>body { background-color: transparent; color: #ffffff; }</style>"
                       "</head><body style=\"margin: 0\"><div style=\"width: %1px; height: %2px\"><p>%3</p>%4"
                       "</div></body></html>")
            .arg(QString::number(videoSize.width(), 'f', 0), QString::number(videoSize.height(), 'f', 0),
                 message.toHtmlEscaped(), linkHtml);
    web->loadHTMLString(html);
}
