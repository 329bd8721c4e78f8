#pragma once

#include <QList>
#include <QTextBrowser>
#include <QUrl>
#include <memory>

// The app's web view, without a web engine: local pages (files and resources of a text kind) are shown
// here as rich text; a web address opens in the desktop's browser while the view says so. Links on a
// page lead to local pages in the view, to web and mail addresses on the desktop, and nowhere else. A
// load finishes on a later turn of the event loop, so the caller sees the order of a real engine: start,
// then finish or failure. Main thread only.
class WebView : public QTextBrowser {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    void loadRequest(const QUrl& url);
    // The page's links resolve against the base address.
    void loadHTMLString(const QString& html, const QUrl& baseUrl = {});

    // A page has been shown; false while the first load is under way or after it failed.
    bool hasPage() const { return current_ >= 0; }
    bool canGoBack() const;
    bool canGoForward() const;
    bool isLoading() const { return pending_ != nullptr; }
    void goBack();
    void goForward();
    void reload() override;
    // Drops the load under way; the page shown stays.
    void stopLoading();

    // The shown page's address and title; empty before the first page.
    QUrl URL() const { return current_ >= 0 ? history_.at(current_).url : QUrl(); }
    QString pageTitle() const;

signals:
    void didStartProvisionalNavigation();
    void didFinishNavigation();
    void didFailNavigation(const QString& error);

private:
    struct Entry {
        QUrl url;
        QString html;
        bool isHtmlString = false;
    };
    enum class Move { Push, Back, Forward, Reload };
    struct Pending {
        Entry entry;
        Move move;
    };

    void start(const Entry& entry, Move move);
    void finishPending();
    // Ends the load under way: shown (empty failure) or failed.
    void settle(const QString& failure);
    // Shows the entry; an empty text on success, else why it could not be shown. Not for web addresses,
    // which go to the desktop's browser.
    QString show(const Entry& entry);
    // The page that says where a web address went.
    void showHandedOff(const QUrl& url);
    void followLink(const QUrl& link);

    QList<Entry> history_;
    qsizetype current_ = -1;
    std::unique_ptr<Pending> pending_;
    // Tells a posted load that a newer one or a stop came first.
    quint64 generation_ = 0;
};
