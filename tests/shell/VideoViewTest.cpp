/*
 * Exercises the video page and the plain web page view with test doubles in place of the desktop's
 * web browser. DesktopUrlCatcher lists the addresses handed over, while WebHandOffDouble keeps a
 * hand-off open until the test answers it. A test sets up its double first, because the address
 * has already gone out when view() returns. It then creates the controller, asks for its view or
 * shows it on screen, waits in shownText for the load to end, and compares the page's text with
 * what the double recorded.
 */
#include "PopoverTestSupport.h"
#include "WebBrowserTestSupport.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "shell/controllers/BaseViewController.h"
#include "shell/web/WebViewController.h"
#include "shell/web/YoutubeViewController.h"
#include "support/DesktopUrlCatcher.h"
#include "support/WebHandOffDouble.h"

#include <QSignalSpy>

namespace {

class VideoViewTest : public PopupWindowFixture {
protected:
    // The view's page once its load has finished.
    static QString shownText(WebView* view) {
        // The wait runs the event loop, without which the load could not finish. A timeout is
        // recorded as a failure, but the text is still returned, so the caller's own checks report
        // what the page held.
        EXPECT_TRUE(QTest::qWaitFor([view] { return !view->isLoading(); }, 3000));
        return view->toPlainText();
    }
};

TEST_F(VideoViewTest, hdSizeIsTheScreenWidthLessSixtyAtSixteenToNine) {
    // The width alone decides the result: 768 - 60 = 708 and 708 * 9 / 16 = 398.25. The screen's
    // height plays no part, so portrait and landscape follow the same rule.
    const QList<QPair<QSizeF, QSizeF>> cases = {
        {QSizeF(768, 1024), QSizeF(708, 398.25)},
        {QSizeF(1024, 768), QSizeF(964, 542.25)},
        {QSizeF(390, 700), QSizeF(330, 185.625)},
    };
    for (const auto& [screen, video] : cases) {
        Device::setOverrideForTesting(screen);
        EXPECT_EQ(YoutubeViewController::getHDSize(), video) << screen.width();
    }
}

// The video list comes from the web site: only an http or https address may leave the app; anything
// else is refused with a message and opens nothing.
TEST_F(VideoViewTest, opensOnlyWebAddressesOfTheVideoList) {
    // The refused schemes are caught too, so that a file or mailto address handed over by mistake
    // would turn up in the list and fail the test.
    DesktopUrlCatcher catcher({QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                               QStringLiteral("mailto"), QStringLiteral("javascript"), QStringLiteral("ftp"),
                               QStringLiteral("smb"), QStringLiteral("data")});
    struct Case {
        QString address;
        bool opens;
    };
    // An upper-case scheme still counts as a web address. The last four are refused for other
    // reasons than a foreign scheme: no scheme at all, no host, a space in the host, and an empty
    // address.
    const QList<Case> cases = {
        {QStringLiteral("https://www.youtube.com/embed/abc123?rel=0"), true},
        {QStringLiteral("http://videos.example.com/v/1"), true},
        {QStringLiteral("HTTPS://VIDEOS.EXAMPLE.COM/V/2"), true},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("/home/user/.ssh/id_rsa"), false},
        {QStringLiteral("javascript:alert(document.cookie)"), false},
        {QStringLiteral("ftp://example.com/video.mp4"), false},
        {QStringLiteral("smb://server/share/video.mp4"), false},
        {QStringLiteral("data:text/html,<script>x</script>"), false},
        {QStringLiteral("mailto:someone@example.com"), false},
        {QStringLiteral("www.youtube.com/embed/abc"), false},
        {QStringLiteral("https://"), false},
        {QStringLiteral("https://exa mple.com/v"), false},
        {QString(), false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.address.toStdString());
        // One catcher serves all the cases, so its list is emptied for the count below to mean
        // this case alone.
        catcher.opened.clear();
        YoutubeViewController video(each.address, QStringLiteral("Pellorin"), QSizeF(708, 398.25));
        video.view();
        EXPECT_EQ(video.videoOpened(), each.opens);
        const QString text = shownText(video.webView());
        if (each.opens) {
            // Guards first() against an empty list.
            ASSERT_EQ(catcher.opened.size(), 1);
            // Both sides are QUrls, which hold scheme and host in lower case, so the upper-case
            // address matches too; its path /V/2 keeps its case.
            EXPECT_EQ(catcher.opened.first(), QUrl(each.address));
            EXPECT_TRUE(text.contains(QStringLiteral("\"Pellorin\" opened in your web browser.")))
                << text.toStdString();
        } else {
            EXPECT_TRUE(catcher.opened.isEmpty());
            EXPECT_TRUE(text.contains(QStringLiteral("This video address cannot be opened")))
                << text.toStdString();
        }
    }
}

// "opened in your web browser" only once a browser took the video; a hand-off that fails says why.
TEST_F(VideoViewTest, saysTheVideoOpenedOnlyOnceABrowserTookIt) {
    WebHandOffDouble handOff;
    const QString address = QStringLiteral("https://videos.example.com/v/1");
    {
        YoutubeViewController video(address, QStringLiteral("Intro"), QSizeF(708, 398.25));
        video.view();
        // The address is out but unanswered: the page may say it is opening the video, not yet
        // that it opened.
        ASSERT_EQ(handOff.addresses, QList<QUrl>{QUrl(address)});
        EXPECT_FALSE(video.videoOpened());
        EXPECT_TRUE(
            shownText(video.webView()).contains(QStringLiteral("Opening \"Intro\" in your web browser")));
        // An answer without a failure text reports success.
        ASSERT_TRUE(handOff.answer());
        EXPECT_TRUE(video.videoOpened());
        EXPECT_TRUE(
            shownText(video.webView()).contains(QStringLiteral("\"Intro\" opened in your web browser.")));
    }
    {
        YoutubeViewController video(address, QStringLiteral("Intro"), QSizeF(708, 398.25));
        video.view();
        // The expected text comes from the same function that words such failures, so the check
        // does not depend on the wording around the reason.
        const QString failure = DesktopOpener::handOffFailure(
            QUrl(address), QStringLiteral("no program on this desktop opens web pages"));
        ASSERT_TRUE(handOff.answer(failure));
        EXPECT_FALSE(video.videoOpened());
        const QString text = shownText(video.webView());
        EXPECT_TRUE(text.contains(failure)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("opened in your web browser"))) << text.toStdString();
    }
    // A view gone before the answer hears nothing of it.
    {
        YoutubeViewController video(address, QStringLiteral("Intro"), QSizeF(708, 398.25));
        video.view();
    }
    // The hand-off is still pending although its controller ended at the brace above, so there is
    // something to answer; the answer must not reach the destroyed controller.
    EXPECT_TRUE(handOff.answer());
}

// As the saved-bridges screen shows it: a popover of the video size plus (20, 51) with a Close button.
TEST_F(VideoViewTest, showsInAPopoverAtTheVideoSize) {
    DesktopUrlCatcher catcher;
    openWindow(kPad, Device::Idiom::Pad);
    auto* screen = new BaseViewController;
    window->navigationController()->setRootViewController(screen);
    const QSizeF size = YoutubeViewController::getHDSize();
    // Markup in a title or address shows as text; it never becomes part of the page.
    auto* video = new YoutubeViewController(QStringLiteral("https://videos.example.com/v?a=1&b=<2>"),
                                            QStringLiteral("<b>Intro</b>"), size);
    screen->showPopupController(video, size + QSizeF(20, 51), TrevanePopoverController::ArrowNone, nullptr,
                                true);
    ASSERT_NE(screen->popupController, nullptr);
    ASSERT_NE(video->webView(), nullptr);
    // Widgets have whole-pixel sizes, so the video size is rounded first: 708 x 398.25 becomes 708
    // x 398.
    EXPECT_EQ(video->webView()->size(), size.toSize());
    EXPECT_EQ(video->webView()->accessibleName(), QStringLiteral("<b>Intro</b>"));
    const QString text = shownText(video->webView());
    // Had the title been taken as markup, its tags would be gone from the plain text.
    EXPECT_TRUE(text.contains(QStringLiteral("\"<b>Intro</b>\" opened"))) << text.toStdString();
    ASSERT_EQ(catcher.opened.size(), 1);
    // Escaping is for the page's text alone; an address handed over with &amp;amp; in it would
    // fail here.
    EXPECT_EQ(catcher.opened.first().query(), QStringLiteral("a=1&b=<2>"));

    // Its link opens the video again.
    emit video->webView()->anchorClicked(catcher.opened.first());
    // The signal stands in for a click on the link. A count of two shows that an address opened
    // before is handed over again.
    EXPECT_EQ(catcher.opened.size(), 2);
}

TEST_F(VideoViewTest, plainWebViewShowsItsPageWithATitleAndNoToolbar) {
    DesktopUrlCatcher catcher;
    LocalPages pages;
    openWindow(kPhone, Device::Idiom::Phone);
    NavigationController* navigation = window->navigationController();
    navigation->setRootViewController(new PopupContent);
    // Shown on purpose, so that finding it hidden after the push proves the page hid it.
    navigation->setToolbarHidden(false);
    auto* page =
        new WebViewController(pages.titled(QStringLiteral("about.html"), QStringLiteral("About")).toString(),
                              QStringLiteral("About Pellorin"));
    navigation->pushViewController(page, true);
    EXPECT_TRUE(navigation->isToolbarHidden());
    EXPECT_EQ(navigation->navigationBar()->title(), QStringLiteral("About Pellorin"));
    EXPECT_TRUE(shownText(page->webView()).contains(QStringLiteral("About")));
    EXPECT_EQ(page->webView()->accessibleName(), QStringLiteral("About Pellorin"));
    EXPECT_TRUE(catcher.opened.isEmpty());

    // A web address goes to the browser.
    auto* remote =
        new WebViewController(QStringLiteral("https://www.pellorin.example/main/"), QStringLiteral("Site"));
    navigation->pushViewController(remote, true);
    // Called for its wait alone; the text is not needed.
    shownText(remote->webView());
    EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://www.pellorin.example/main/"))});
}

} // namespace
