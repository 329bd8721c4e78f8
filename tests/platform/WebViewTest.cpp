/*
 * Drives a WebView through page loads, hand-offs to the desktop, history moves and link clicks,
 * and checks its signals, address, title and text. Local pages are files written into a temporary
 * directory. Loads end on a later turn of the event loop, so the tests wait on signal spies,
 * through `load()` or with spies of their own. Addresses that leave the view are recorded by
 * `DesktopUrlCatcher` or held by `WebHandOffDouble`, whose `answer()` decides when and how a
 * hand-off ends.
 */
#include "platform/ui/WebView.h"
#include "support/DesktopUrlCatcher.h"
#include "support/WebHandOffDouble.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class WebViewTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no page is written without a
    // directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The file is closed when `file` goes out of scope, so its bytes are written out before a view
    // is given the URL. Using a name twice replaces the first content.
    QUrl page(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return QUrl::fromLocalFile(path);
    }

    // Loads and waits for the end of it; true when it finished rather than failed.
    static bool load(WebView& view, const QUrl& url) {
        // Both spies exist before the request, so a signal sent from inside `loadRequest` is
        // counted too.
        QSignalSpy finished(&view, &WebView::didFinishNavigation);
        QSignalSpy failed(&view, &WebView::didFailNavigation);
        view.loadRequest(url);
        // Either signal ends the wait. If neither comes within 3000 ms the test is marked failed
        // and `load` returns false.
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished.size() + failed.size() > 0; }, 3000));
        return finished.size() == 1;
    }

    QTemporaryDir dir;
    DesktopUrlCatcher catcher;
};

// A load starts at once and finishes on a later turn, as an engine's would.
TEST_F(WebViewTest, showsALocalPageAfterStartingToLoadIt) {
    const QUrl url = page(QStringLiteral("start.html"),
                          "<html><head><title>Quick Start</title></head><body><p>Hello</p></body></html>");
    WebView view;
    QSignalSpy started(&view, &WebView::didStartProvisionalNavigation);
    QSignalSpy finished(&view, &WebView::didFinishNavigation);
    view.loadRequest(url);
    // No event loop has run since the request, so the start is announced inside `loadRequest` and
    // the finish is not.
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(view.isLoading());
    EXPECT_EQ(finished.size(), 0);
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_FALSE(view.isLoading());
    EXPECT_EQ(view.pageTitle(), QStringLiteral("Quick Start"));
    EXPECT_EQ(view.URL(), url);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Hello")));
    EXPECT_TRUE(catcher.opened.isEmpty());
}

TEST_F(WebViewTest, webAddressesOpenInTheBrowserAndTheViewSaysSo) {
    WebView view;
    const QUrl address(QStringLiteral("https://www.pellorin.example/main/Products/Pellorin/QuickStart.aspx"));
    ASSERT_TRUE(load(view, address));
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first(), address);
    EXPECT_EQ(view.URL(), address);
    // The title is only the host of the address, without scheme or path.
    EXPECT_EQ(view.pageTitle(), QStringLiteral("www.pellorin.example"));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("opened in your web browser")));
}

// The view says a page opened in the browser only once a browser took it; until then it is still loading,
// and a hand-off that fails is a failed load that leaves the page as it was.
TEST_F(WebViewTest, saysAPageOpenedOnlyOnceABrowserTookIt) {
    // Keeps the web address waiting until `answer()` is called, so the view can be examined while
    // the hand-off is pending.
    WebHandOffDouble handOff;
    WebView view;
    const QUrl first = page(QStringLiteral("first.html"), "<html><body>First page</body></html>");
    ASSERT_TRUE(load(view, first));
    const QUrl address(QStringLiteral("https://www.pellorin.example/guide"));

    QSignalSpy finished(&view, &WebView::didFinishNavigation);
    QSignalSpy failed(&view, &WebView::didFailNavigation);
    view.loadRequest(address);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handOff.waiting.size() == 1; }, 3000));
    EXPECT_EQ(handOff.addresses, QList<QUrl>{address});
    EXPECT_TRUE(view.isLoading());
    const QString failure = DesktopOpener::handOffFailure(address, QStringLiteral("no program opens it"));
    // An answer with text ends the hand-off as a failure, and one without, further down, as a
    // success. The signals are checked with no wait, so they must arrive during the call.
    ASSERT_TRUE(handOff.answer(failure));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.first().first().toString(), failure);
    EXPECT_EQ(finished.size(), 0);
    EXPECT_FALSE(view.isLoading());
    EXPECT_EQ(view.URL(), first);
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("opened in your web browser")));

    view.loadRequest(address);
    ASSERT_TRUE(QTest::qWaitFor([&] { return handOff.waiting.size() == 1; }, 3000));
    EXPECT_EQ(finished.size(), 0);
    ASSERT_TRUE(handOff.answer());
    // This spy has counted since before the failed attempt, so 1 means only the second attempt
    // finished.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(view.URL(), address);
    EXPECT_TRUE(view.canGoBack());
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("This page opened in your web browser.")));
}

// A failure leaves the shown page and the history as they were, and opens nothing.
TEST_F(WebViewTest, refusesWhatItCannotShowAndKeepsThePage) {
    const QUrl first = page(QStringLiteral("first.html"), "<html><body>First page</body></html>");
    // Unlike missing.html this file exists, so its refusal cannot come from a failed lookup.
    const QUrl picture =
        page(QStringLiteral("picture.png"), QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    WebView view;
    ASSERT_TRUE(load(view, first));
    // The schemes to be refused get their own catcher, so handing one of them to the desktop would
    // show in `others.opened`.
    DesktopUrlCatcher others({QStringLiteral("javascript"), QStringLiteral("ftp"), QStringLiteral("data")});
    const QList<QUrl> refused = {
        QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.html"))),
        picture,
        QUrl(QStringLiteral("javascript:alert(1)")),
        QUrl(QStringLiteral("ftp://example.com/readme.txt")),
        QUrl(QStringLiteral("data:text/html,<p>x</p>")),
    };
    for (const QUrl& url : refused) {
        SCOPED_TRACE(url.toString().toStdString());
        EXPECT_FALSE(load(view, url));
        EXPECT_EQ(view.URL(), first);
        EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("First page")));
        // The first page is the sole history entry; a refused address added to the history would
        // make this true.
        EXPECT_FALSE(view.canGoBack());
    }
    EXPECT_TRUE(catcher.opened.isEmpty());
    EXPECT_TRUE(others.opened.isEmpty());
}

TEST_F(WebViewTest, goesBackAndForwardThroughItsPages) {
    const QUrl a = page(QStringLiteral("a.html"), "<html><body>Page A</body></html>");
    const QUrl b = page(QStringLiteral("b.html"), "<html><body>Page B</body></html>");
    const QUrl c = page(QStringLiteral("c.html"), "<html><body>Page C</body></html>");
    WebView view;
    ASSERT_TRUE(load(view, a));
    ASSERT_TRUE(load(view, b));
    EXPECT_TRUE(view.canGoBack());
    EXPECT_FALSE(view.canGoForward());

    QSignalSpy finished(&view, &WebView::didFinishNavigation);
    view.goBack();
    // `wait` needs a signal sent after it is called, whatever the spy already holds, so `goBack`
    // has to finish on a later turn.
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(view.URL(), a);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Page A")));
    EXPECT_FALSE(view.canGoBack());
    EXPECT_TRUE(view.canGoForward());

    view.goForward();
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(view.URL(), b);

    // A new page after going back drops the pages ahead.
    view.goBack();
    ASSERT_TRUE(finished.wait(3000));
    // The history was a, b with a shown; loading c makes it a, c. Nothing is ahead, and one step
    // back gives a, not b.
    ASSERT_TRUE(load(view, c));
    EXPECT_FALSE(view.canGoForward());
    view.goBack();
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(view.URL(), a);
}

TEST_F(WebViewTest, aStoppedLoadNeverFinishes) {
    const QUrl a = page(QStringLiteral("a.html"), "<html><body>Page A</body></html>");
    const QUrl b = page(QStringLiteral("b.html"), "<html><body>Page B</body></html>");
    WebView view;
    ASSERT_TRUE(load(view, a));
    QSignalSpy finished(&view, &WebView::didFinishNavigation);
    QSignalSpy failed(&view, &WebView::didFailNavigation);
    view.loadRequest(b);
    // Called in the same turn as the request, before b has had a chance to finish.
    view.stopLoading();
    EXPECT_FALSE(view.isLoading());
    // A later load runs its course; the stopped one does not come back before it.
    ASSERT_TRUE(load(view, a));
    // The spy was set up before b was requested: 1 is the load of a alone, and b finishing as well
    // would make it 2.
    EXPECT_EQ(finished.size(), 1);
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("Page B")));
}

// Links lead to local pages in the view, to web and mail addresses on the desktop, and nowhere else.
TEST_F(WebViewTest, followsLinksByTheirKind) {
    const QUrl index =
        page(QStringLiteral("index.html"), "<html><body><p>Index</p><a name=\"end\"></a></body></html>");
    const QUrl next =
        page(QStringLiteral("next.html"), "<html><head><title>Next</title></head><body>Next</body></html>");
    WebView view;
    ASSERT_TRUE(load(view, index));
    DesktopUrlCatcher others({QStringLiteral("javascript"), QStringLiteral("smb")});
    QSignalSpy started(&view, &WebView::didStartProvisionalNavigation);

    for (const char* ignored : {"javascript:alert(1)", "smb://server/share"})
        emit view.anchorClicked(QUrl(QString::fromLatin1(ignored)));
    // A fragment alone points into the page already shown, so no load starts.
    emit view.anchorClicked(QUrl(QStringLiteral("#end")));
    EXPECT_TRUE(others.opened.isEmpty());
    EXPECT_TRUE(started.isEmpty());

    emit view.anchorClicked(QUrl(QStringLiteral("https://example.com/help")));
    emit view.anchorClicked(QUrl(QStringLiteral("mailto:support@example.com")));
    // Checked without a wait, so links reach the desktop during the emit. Unlike a web address
    // given to `loadRequest`, they start no load and leave the view's URL alone.
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened.at(0), QUrl(QStringLiteral("https://example.com/help")));
    EXPECT_EQ(catcher.opened.at(1), QUrl(QStringLiteral("mailto:support@example.com")));
    EXPECT_EQ(view.URL(), index);
    EXPECT_TRUE(started.isEmpty());

    QSignalSpy finished(&view, &WebView::didFinishNavigation);
    // A relative link is resolved against the shown page, here to next.html beside index.html.
    emit view.anchorClicked(QUrl(QStringLiteral("next.html")));
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(view.URL(), next);
    EXPECT_EQ(view.pageTitle(), QStringLiteral("Next"));
    EXPECT_EQ(catcher.opened.size(), 2);
}

TEST_F(WebViewTest, showsAnHtmlStringWithItsBase) {
    // Only the file is needed here; the link clicked later finds it by name.
    page(QStringLiteral("linked.html"), "<html><body>Linked</body></html>");
    WebView view;
    QSignalSpy finished(&view, &WebView::didFinishNavigation);
    // The base ends in a slash because relative links replace whatever follows the last one: from
    // `/tmp/x/` the link gives `/tmp/x/linked.html`, from `/tmp/x` it would give
    // `/tmp/linked.html`.
    view.loadHTMLString(
        QStringLiteral("<html><head><title>Made</title></head><body>Built here</body></html>"),
        QUrl::fromLocalFile(dir.path() + u'/'));
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_EQ(view.pageTitle(), QStringLiteral("Made"));
    emit view.anchorClicked(QUrl(QStringLiteral("linked.html")));
    ASSERT_TRUE(finished.wait(3000));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Linked")));
    // The page made from the string holds a history entry too, or there would be nothing to go
    // back to.
    EXPECT_TRUE(view.canGoBack());
}

} // namespace
