/*
 * Shows local pages and HTML strings as rich text, hands web addresses to the desktop's browser
 * and keeps its own back and forward list. A load goes through start, which queues finishPending;
 * that shows the entry or waits for the browser's answer, and settle then updates the history and
 * reports the outcome. generation_ ties each late callback to the load that asked for it, so a
 * newer load or a stop silences older ones.
 */
#include "platform/ui/WebView.h"

#include "platform/DesktopOpener.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTextDocument>

namespace {

bool isLocalScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"file" || scheme == u"qrc";
}

// Where a local address lies: a file path, or a resource path (":/...").
QString localPath(const QUrl& url) {
    // qrc:/help/a.html becomes :/help/a.html, the form QFile opens.
    if (url.scheme().toLower() == u"qrc")
        return u':' + url.path();
    return url.toLocalFile();
}

} // namespace

WebView::WebView(QWidget* parent) : QTextBrowser(parent) {
    setAccessibleName(tr("Web page"));
    // Links are followed here, by the rules above, never by the browser widget itself.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &WebView::followLink);
}

WebView::~WebView() = default;

void WebView::loadRequest(const QUrl& url) {
    start(Entry{url, {}, false}, Move::Push);
}

void WebView::loadHTMLString(const QString& html, const QUrl& baseUrl) {
    start(Entry{baseUrl, html, true}, Move::Push);
}

bool WebView::canGoBack() const {
    return current_ > 0;
}

bool WebView::canGoForward() const {
    return current_ >= 0 && current_ + 1 < history_.size();
}

void WebView::goBack() {
    // current_ moves only in settle, so a failed step keeps the place in the history, and a second
    // press before the first load ends aims at the same entry.
    if (canGoBack())
        start(history_.at(current_ - 1), Move::Back);
}

void WebView::goForward() {
    if (canGoForward())
        start(history_.at(current_ + 1), Move::Forward);
}

void WebView::reload() {
    if (current_ >= 0)
        start(history_.at(current_), Move::Reload);
}

void WebView::stopLoading() {
    // The new number outdates both a queued finishPending and a browser answer still to come; no
    // signal is sent for the dropped load.
    ++generation_;
    pending_.reset();
}

QString WebView::pageTitle() const {
    return documentTitle();
}

void WebView::start(const Entry& entry, Move move) {
    // Kept as a local copy: if a slot of the start signal stops this load or begins another, the
    // call posted below no longer matches and does nothing.
    const quint64 generation = ++generation_;
    pending_ = std::make_unique<Pending>(Pending{entry, move});
    emit didStartProvisionalNavigation();
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == generation_)
                finishPending();
        },
        Qt::QueuedConnection);
}

void WebView::finishPending() {
    const Entry& entry = pending_->entry;
    // HTML strings are tested first because their address is only a base for links; a web base
    // address must not send them to the browser.
    if (entry.isHtmlString || !DesktopOpener::isWebAddress(entry.url)) {
        settle(show(entry));
        return;
    }
    // Still loading until the browser took the address or failed to: only then does the page say so.
    const quint64 generation = generation_;
    // Copied, since entry lives inside pending_, which may be gone when the browser answers.
    const QUrl url = entry.url;
    DesktopOpener::handOffWebAddress(url, this, [this, generation, url](const QString& failure) {
        if (generation != generation_ || !pending_)
            return;
        if (failure.isEmpty())
            showHandedOff(url);
        settle(failure);
    });
}

void WebView::settle(const QString& failure) {
    // Emptied before any signal goes out, so slots see isLoading() as false and can start a new
    // load that stays in place.
    const std::unique_ptr<Pending> pending = std::move(pending_);
    if (!failure.isEmpty()) {
        emit didFailNavigation(failure);
        return;
    }
    switch (pending->move) {
    case Move::Push:
        // A new page drops the forward entries: with four entries and current_ at 1, two are kept,
        // the page becomes the third and current_ is 2.
        history_.resize(current_ + 1);
        history_.append(pending->entry);
        current_ = history_.size() - 1;
        break;
    case Move::Back:
        --current_;
        break;
    case Move::Forward:
        ++current_;
        break;
    case Move::Reload:
        break;
    }
    emit didFinishNavigation();
}

QString WebView::show(const Entry& entry) {
    if (entry.isHtmlString) {
        setHtml(entry.html);
        document()->setBaseUrl(entry.url);
        return {};
    }
    const QUrl& url = entry.url;
    if (!isLocalScheme(url))
        return tr("This address cannot be shown: %1").arg(url.toDisplayString());
    const QString path = localPath(url);
    const QFileInfo info(path);
    if (!info.isFile() || !QFile(path).open(QIODevice::ReadOnly))
        return tr("The page %1 could not be read.").arg(path);
    // Only text kinds make a page; other files would show as noise.
    if (!QMimeDatabase().mimeTypeForFile(path).inherits(QStringLiteral("text/plain")))
        return tr("The file %1 is not a page.").arg(path);
    setSource(url);
    return {};
}

void WebView::showHandedOff(const QUrl& url) {
    const QString address = url.toDisplayString().toHtmlEscaped();
    // One arg() call with all four texts fills the places in a single pass; chained calls could
    // take the %20 of an encoded address for a place marker.
    setHtml(QStringLiteral("<html><head><title>%1</title></head><body><p>%2</p><p><a href=\"%3\">%4</a>"
                           "</p></body></html>")
                .arg(url.host().toHtmlEscaped(), tr("This page opened in your web browser.").toHtmlEscaped(),
                     url.toString(QUrl::FullyEncoded).toHtmlEscaped(), address));
}

void WebView::followLink(const QUrl& link) {
    const QUrl target = link.isRelative() ? URL().resolved(link) : link;
    const QUrl shown = URL().adjusted(QUrl::RemoveFragment);
    if (target.hasFragment() && target.adjusted(QUrl::RemoveFragment) == shown) {
        scrollToAnchor(target.fragment());
        return;
    }
    if (isLocalScheme(target)) {
        loadRequest(target);
        return;
    }
    // A link of any other scheme ends here with nothing done.
    const QString scheme = target.scheme().toLower();
    if (DesktopOpener::isWebAddress(target) || scheme == u"mailto")
        DesktopOpener::openURL(target);
}
