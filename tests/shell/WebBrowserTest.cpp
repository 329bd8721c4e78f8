/*
 * Takes the in-app browser through its item layout, load states, page menu and modal form. The
 * fixture supplies local pages and doubles for the desktop browser and mail, and tests replace
 * Chrome through DesktopOpener. pushBrowser opens a window and pushes the browser on a plain root
 * screen, loaded waits for the current load, and choose triggers a menu item by its text. What a
 * choice did is then read from the catcher, the recorded Chrome arguments, the clipboard or the
 * drafts. Tests that loop over cases drop the window after each one, since the next opens its own.
 */
#include "PopoverTestSupport.h"
#include "WebBrowserTestSupport.h"
#include "platform/DesktopOpener.h"
#include "platform/NavigationController.h"
#include "platform/ui/ModalPresentation.h"
#include "platform/ui/NavigationBar.h"
#include "shell/web/UlmoraModalWebViewController.h"
#include "shell/web/UlmoraWebViewController.h"
#include "support/DesktopUrlCatcher.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>

namespace {

class WebBrowserTest : public PopupWindowFixture {
protected:
    void TearDown() override {
        // The Chrome replacement is set through a static call and would outlast the test. gtest
        // runs TearDown after a failed ASSERT as well, so the next test starts without it.
        DesktopOpener::clearChromeForTesting();
        PopupWindowFixture::TearDown();
    }

    // A window with a plain root screen; the browser is pushed on it and its first page loaded.
    UlmoraWebViewController* pushBrowser(const QUrl& url, QSize size, Device::Idiom idiom,
                                         quint32 actions = UlmoraWebViewController::DefaultActions) {
        openWindow(size, idiom);
        window->navigationController()->setRootViewController(new PopupContent);
        auto* browser = new UlmoraWebViewController(url);
        // Set before the push, so that the bits are in place when the browser comes on screen.
        browser->availableActions = actions;
        window->navigationController()->pushViewController(browser, true);
        // The load may still be running here; callers wait with loaded() before they check a
        // finished page.
        return browser;
    }

    static bool loaded(UlmoraWebViewController* browser) {
        // True at once when no load is running, so call it after the load has been started. False
        // means that the load outlasted three seconds.
        return QTest::qWaitFor([browser] { return !browser->mainWebView()->isLoading(); }, 3000);
    }

    // The menu's buttons: its texts without the address heading it.
    static QStringList sheetButtons(QMenu* sheet) {
        // The address heading is recognised by being disabled, so a choice that was disabled would
        // be missing from the result as well.
        QStringList texts;
        for (QAction* action : sheet->actions()) {
            if (!action->isSeparator() && action->isEnabled())
                texts << action->text();
        }
        return texts;
    }

    static void choose(UlmoraWebViewController* browser, const QString& title) {
        // A menu already open is used as it is, so a test can inspect it before choosing.
        if (!browser->pageActionSheet())
            browser->actionButtonClicked();
        QMenu* sheet = browser->pageActionSheet();
        // ASSERT and FAIL leave this function but not the calling test, which goes on with the
        // failure recorded.
        ASSERT_NE(sheet, nullptr);
        for (QAction* action : sheet->actions()) {
            if (action->text() == title) {
                action->trigger();
                // Leaves right after the trigger, because a choice ends the menu whose items are
                // being walked.
                return;
            }
        }
        FAIL() << "no menu button " << title.toStdString();
    }

    // gtest builds a new fixture for every test, so pages, caught addresses and drafts do not
    // carry over from one to the next.
    LocalPages pages;
    DesktopUrlCatcher catcher;
    DraftRecorder composer;
};

// Where the items go and in which order, for both idioms, with and without actions.
TEST_F(WebBrowserTest, laysOutItsItemsByIdiomAndActions) {
    const QStringList fixed{QStringLiteral("fixed")};
    struct Case {
        const char* name;
        QSize size;
        Device::Idiom idiom;
        quint32 actions;
        QString order;
    };
    // Without actions the spacing changes along with the missing item: the phone's outer gaps turn
    // from fixed to flexible, and the pad's gap between back and forward turns from flexible to
    // fixed.
    const QList<Case> cases = {
        {"phone", kPhone, Device::Idiom::Phone, 11,
         "fixed back flexible forward flexible refresh flexible action fixed"},
        {"phone, no actions", kPhone, Device::Idiom::Phone, 0,
         "flexible back flexible forward flexible refresh flexible"},
        {"pad", kPad, Device::Idiom::Pad, 11,
         "flexible refresh flexible back flexible forward fixed action fixed"},
        {"pad, no actions", kPad, Device::Idiom::Pad, 0,
         "flexible refresh flexible back fixed forward fixed"},
    };
    const QUrl url = pages.titled(QStringLiteral("start.html"), QStringLiteral("Start"));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        UlmoraWebViewController* browser = pushBrowser(url, each.size, each.idiom, each.actions);
        ASSERT_TRUE(loaded(browser));
        // Spacers are listed by name too, so one string comparison covers both the items and the
        // gaps between them.
        EXPECT_EQ(browser->laidOutItems().join(u' '), each.order);
        NavigationController* navigation = window->navigationController();
        QWidget* strip = nullptr;
        // On the pad the items form one widget at the right of the navigation bar and the toolbar
        // stays empty; on the phone that widget is the toolbar's single item.
        if (each.idiom == Device::Idiom::Pad) {
            EXPECT_TRUE(browser->barsInNavigationItem());
            EXPECT_TRUE(browser->toolbarItems().isEmpty());
            strip = browser->rightBarButtonItem();
            EXPECT_EQ(navigation->navigationBar()->rightItem(), strip);
        } else {
            EXPECT_FALSE(browser->barsInNavigationItem());
            EXPECT_EQ(browser->rightBarButtonItem(), nullptr);
            ASSERT_EQ(browser->toolbarItems().size(), 1);
            strip = browser->toolbarItems().first();
            EXPECT_TRUE(strip->isVisible());
        }
        ASSERT_NE(strip, nullptr);
        // Every item a person can press is named.
        const auto buttons = strip->findChildren<QAbstractButton*>();
        // Back, forward and refresh make three, the action button four. findChildren returns
        // hidden children as well, so a stop button left in the strip after the load would be
        // counted.
        EXPECT_EQ(buttons.size(), each.actions ? 4 : 3);
        for (QAbstractButton* button : buttons)
            EXPECT_FALSE(button->accessibleName().isEmpty()) << button->objectName().toStdString();
        // The next case opens a window of its own size and idiom.
        window.reset();
    }
}

// While a page loads the reload slot holds stop and the menu waits; the activity indicator follows.
TEST_F(WebBrowserTest, showsStopWhileLoadingAndRefreshAfterwards) {
    const QUrl first = pages.titled(QStringLiteral("first.html"), QStringLiteral("First Page"));
    const QUrl second = pages.titled(QStringLiteral("second.html"), QStringLiteral("Second Page"));
    UlmoraWebViewController* browser = pushBrowser(first, kPhone, Device::Idiom::Phone);
    // Nothing waits between the push and these checks: once loaded() runs the event loop, the
    // loading state is soon over.
    EXPECT_TRUE(browser->mainWebView()->isLoading());
    EXPECT_TRUE(browser->laidOutItems().contains(QStringLiteral("stop")));
    EXPECT_FALSE(browser->laidOutItems().contains(QStringLiteral("refresh")));
    EXPECT_FALSE(browser->actionBarButtonItem()->isEnabled());
    EXPECT_TRUE(Device::isNetworkActivityIndicatorVisible());

    ASSERT_TRUE(loaded(browser));
    EXPECT_TRUE(browser->laidOutItems().contains(QStringLiteral("refresh")));
    EXPECT_FALSE(browser->laidOutItems().contains(QStringLiteral("stop")));
    EXPECT_TRUE(browser->actionBarButtonItem()->isEnabled());
    EXPECT_FALSE(Device::isNetworkActivityIndicatorVisible());
    EXPECT_EQ(browser->title(), QStringLiteral("First Page"));
    EXPECT_EQ(window->navigationController()->navigationBar()->title(), QStringLiteral("First Page"));
    // With a single page in the history there is nowhere to go in either direction.
    EXPECT_FALSE(browser->backBarButtonItem()->isEnabled());
    EXPECT_FALSE(browser->forwardBarButtonItem()->isEnabled());

    browser->loadURL(second);
    ASSERT_TRUE(loaded(browser));
    EXPECT_EQ(browser->title(), QStringLiteral("Second Page"));
    EXPECT_TRUE(browser->backBarButtonItem()->isEnabled());

    // Moving through the history is waited for like a load, since title and buttons are settled
    // once it ends. On the first page back is off and forward on, the reverse of what the second
    // page showed.
    QTest::mouseClick(browser->backBarButtonItem(), Qt::LeftButton);
    ASSERT_TRUE(loaded(browser));
    EXPECT_EQ(browser->title(), QStringLiteral("First Page"));
    EXPECT_FALSE(browser->backBarButtonItem()->isEnabled());
    EXPECT_TRUE(browser->forwardBarButtonItem()->isEnabled());

    QTest::mouseClick(browser->forwardBarButtonItem(), Qt::LeftButton);
    ASSERT_TRUE(loaded(browser));
    EXPECT_EQ(browser->title(), QStringLiteral("Second Page"));
}

TEST_F(WebBrowserTest, stopEndsTheLoadAndKeepsThePage) {
    const QUrl first = pages.titled(QStringLiteral("first.html"), QStringLiteral("First Page"));
    const QUrl second = pages.titled(QStringLiteral("second.html"), QStringLiteral("Second Page"));
    UlmoraWebViewController* browser = pushBrowser(first, kPad, Device::Idiom::Pad);
    ASSERT_TRUE(loaded(browser));
    browser->loadURL(second);
    // The load must still be running here, or the click on stop would prove nothing.
    ASSERT_TRUE(browser->laidOutItems().contains(QStringLiteral("stop")));
    QTest::mouseClick(browser->stopBarButtonItem(), Qt::LeftButton);
    // Checked without waiting: the click itself has to end the load and bring refresh and the menu
    // back.
    EXPECT_TRUE(browser->laidOutItems().contains(QStringLiteral("refresh")));
    EXPECT_TRUE(browser->actionBarButtonItem()->isEnabled());
    EXPECT_FALSE(Device::isNetworkActivityIndicatorVisible());
    // Reloading runs its course on the page that stayed.
    QTest::mouseClick(browser->refreshBarButtonItem(), Qt::LeftButton);
    ASSERT_TRUE(loaded(browser));
    // The stopped address must not have replaced the page's own, or the reload would have fetched
    // the second page.
    EXPECT_EQ(browser->mainWebView()->URL(), first);
    EXPECT_EQ(browser->title(), QStringLiteral("First Page"));
}

// The menu's buttons follow the action bits and what this desktop offers; Cancel is always last.
TEST_F(WebBrowserTest, actionMenuListsTheAvailableChoices) {
    struct Case {
        const char* name;
        quint32 actions;
        bool chrome;
        bool mail;
        QStringList buttons;
    };
    const QString browserText = QStringLiteral("Open in Browser");
    // The rows show the bits: 15 - 11 = 4 adds Copy Link, and 12 - 4 = 8 leaves Open in Chrome. A
    // choice needs both its bit and the desktop's support, so 12 lists no mail although mail is
    // available, and 11 on a bare desktop lists neither Chrome nor mail.
    const QList<Case> cases = {
        {"default, bare desktop", 11, false, false, {browserText, "Cancel"}},
        {"default, Chrome and mail",
         11,
         true,
         true,
         {browserText, "Open in Chrome", "Mail Link to this Page", "Cancel"}},
        {"with copy", 15, false, false, {"Copy Link", browserText, "Cancel"}},
        {"copy and Chrome only", 12, true, true, {"Copy Link", "Open in Chrome", "Cancel"}},
        {"none", 0, true, true, {"Cancel"}},
    };
    const QUrl url = pages.titled(QStringLiteral("page.html"), QStringLiteral("Page"));
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // An empty path stands for a desktop without Chrome. The launcher reports success without
        // starting a program.
        DesktopOpener::setChromeForTesting(each.chrome ? QStringLiteral("/usr/bin/google-chrome") : QString(),
                                           [](const QString&, const QStringList&) { return true; });
        // Chrome and mail are settled before the menu opens, as its list depends on both.
        composer.canSend = each.mail;
        UlmoraWebViewController* browser = pushBrowser(url, kPad, Device::Idiom::Pad, each.actions);
        ASSERT_TRUE(loaded(browser));
        browser->actionButtonClicked();
        QMenu* sheet = browser->pageActionSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheetButtons(sheet), each.buttons);
        // The heading is the first action, which sheetButtons leaves out.
        EXPECT_EQ(sheet->actions().first()->text(), url.toDisplayString());
        window.reset();
    }
}

TEST_F(WebBrowserTest, aSecondMenuWaitsUntilTheFirstIsDoneAndShowsTheAddressOfItsMoment) {
    const QUrl first = pages.titled(QStringLiteral("first.html"), QStringLiteral("First"));
    const QUrl second = pages.titled(QStringLiteral("second.html"), QStringLiteral("Second"));
    UlmoraWebViewController* browser = pushBrowser(first, kPhone, Device::Idiom::Phone);
    ASSERT_TRUE(loaded(browser));
    QTest::mouseClick(browser->actionBarButtonItem(), Qt::LeftButton);
    // A QPointer turns null when the menu is deleted, which is checked further down.
    const QPointer<QMenu> sheet = browser->pageActionSheet();
    ASSERT_NE(sheet, nullptr);
    browser->actionButtonClicked();
    EXPECT_EQ(browser->pageActionSheet(), sheet.data());
    // Counting the menus under the view would also reveal a second one that pageActionSheet() does
    // not report.
    EXPECT_EQ(browser->view()->findChildren<QMenu*>().size(), 1);

    choose(browser, QStringLiteral("Cancel"));
    // The browser lets go of the menu at once, while the menu object itself is deleted later from
    // the event loop, hence the wait that follows.
    EXPECT_EQ(browser->pageActionSheet(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(sheet.isNull(), 3000);

    browser->loadURL(second);
    ASSERT_TRUE(loaded(browser));
    browser->actionButtonClicked();
    ASSERT_NE(browser->pageActionSheet(), nullptr);
    EXPECT_EQ(browser->pageActionSheet()->actions().first()->text(), second.toDisplayString());

    // Closed without a choice counts as Cancel.
    const QPointer<QMenu> closed = browser->pageActionSheet();
    closed->hide();
    // If the browser held on to the hidden menu, the rule of one menu at a time would keep the
    // next click from opening another.
    QTRY_COMPARE_WITH_TIMEOUT(browser->pageActionSheet(), nullptr, 3000);
    browser->actionButtonClicked();
    EXPECT_NE(browser->pageActionSheet(), nullptr);
}

// Each choice works on the page's address of the moment: a web page here, which the browser opened.
TEST_F(WebBrowserTest, choicesCopyOpenAndMailTheCurrentAddress) {
    QList<QStringList> chromeStarts;
    DesktopOpener::setChromeForTesting(QStringLiteral("/usr/bin/chromium"),
                                       [&chromeStarts](const QString&, const QStringList& arguments) {
                                           // The arguments are what matters here; returning true
                                           // reports that Chrome started.
                                           chromeStarts.append(arguments);
                                           return true;
                                       });
    composer.canSend = true;
    const QUrl address(QStringLiteral("https://www.pellorin.example/main/Products/Pellorin/QuickStart.aspx"));
    UlmoraWebViewController* browser = pushBrowser(address, kPad, Device::Idiom::Pad, 15);
    ASSERT_TRUE(loaded(browser));
    // Loading a web address already hands it to the desktop browser once, before any menu choice.
    ASSERT_EQ(catcher.opened, QList<QUrl>{address});

    choose(browser, QStringLiteral("Open in Browser"));
    // One entry comes from the load and one from the menu. The outer parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    EXPECT_EQ(catcher.opened, (QList<QUrl>{address, address}));
    choose(browser, QStringLiteral("Open in Chrome"));
    ASSERT_EQ(chromeStarts.size(), 1);
    // Chrome receives the plain https address as its one argument, not the googlechromes form that
    // chromeURL makes.
    EXPECT_EQ(chromeStarts.first(), QStringList{address.toString()});
    choose(browser, QStringLiteral("Copy Link"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address.toString());
    choose(browser, QStringLiteral("Mail Link to this Page"));
    ASSERT_EQ(composer.drafts.size(), 1);
    // The subject expected for this page is the address's host, and the recipients stay empty for
    // the user to fill in.
    EXPECT_EQ(composer.drafts.first().subject, QStringLiteral("www.pellorin.example"));
    EXPECT_EQ(composer.drafts.first().body, address.toString());
    EXPECT_TRUE(composer.drafts.first().toRecipients.isEmpty());
    EXPECT_EQ(browser->pageActionSheet(), nullptr);

    // A local page has no address Chrome could take.
    browser->loadURL(pages.titled(QStringLiteral("local.html"), QStringLiteral("Local")));
    ASSERT_TRUE(loaded(browser));
    choose(browser, QStringLiteral("Open in Chrome"));
    // The choice is still listed, or choose would have failed, but it starts nothing: the count
    // stays at the one start from before.
    EXPECT_EQ(chromeStarts.size(), 1);
}

TEST_F(WebBrowserTest, chromeAddressesKeepEverythingAfterTheScheme) {
    // http becomes googlechrome and https becomes googlechromes, with port, path, query and
    // fragment kept. Other schemes give an empty URL. The upper-case host comes out in lower case
    // because QUrl stores it that way.
    const QList<QPair<QString, QString>> cases = {
        {"http://example.com/a?b=1#c", "googlechrome://example.com/a?b=1#c"},
        {"https://example.com:8443/x%20y", "googlechromes://example.com:8443/x%20y"},
        {"HTTPS://Example.com/", "googlechromes://example.com/"},
        {"file:///tmp/page.html", ""},
        {"ftp://example.com/", ""},
        {"mailto:a@example.com", ""},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(from.toStdString());
        // Fully encoded, so that %20 is compared as written and not as a space.
        EXPECT_EQ(UlmoraWebViewController::chromeURL(QUrl(from)).toString(QUrl::FullyEncoded).toStdString(),
                  to.toStdString());
    }
}

// Shown outside a navigation stack it says how it must be used; a phone's toolbar is its own while it
// is on top.
TEST_F(WebBrowserTest, needsANavigationStackAndOwnsThePhoneToolbarWhileOnTop) {
    // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture and
    // needs a static list. A static survives a repeated run of the test, hence the clear().
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            // Warnings and debug output from elsewhere must not disturb the count below.
            if (type == QtCriticalMsg)
                messages << message;
        });
    {
        UlmoraWebViewController loose(pages.titled(QStringLiteral("a.html"), QStringLiteral("A")));
        loose.view();
        loose.viewWillAppear(false);
    }
    // Put back before the first ASSERT, whose early return would otherwise leave the handler
    // installed for later tests.
    qInstallMessageHandler(previous);
    // One message in all, although both view() and viewWillAppear() ran.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("UlmoraWebViewController:184")));
    EXPECT_TRUE(messages.first().contains(UlmoraWebViewController::NeedsNavigationMessage));

    openWindow(kPhone, Device::Idiom::Phone);
    NavigationController* navigation = window->navigationController();
    navigation->setRootViewController(new PopupContent);
    // Hidden beforehand, so that the push has to show the toolbar and the pop has to restore the
    // earlier state.
    navigation->setToolbarHidden(true);
    navigation->pushViewController(new UlmoraWebViewController(pages.titled(QStringLiteral("b.html"), "B")),
                                   true);
    EXPECT_FALSE(navigation->isToolbarHidden());
    navigation->popViewControllerAnimated(true);
    EXPECT_TRUE(navigation->isToolbarHidden());
    // The page's load was not waited for, so leaving the browser must also clear the indicator of
    // a load still under way.
    EXPECT_FALSE(Device::isNetworkActivityIndicatorVisible());
}

TEST_F(WebBrowserTest, modalBrowserHasADoneButtonThatClosesIt) {
    openWindow(kPad, Device::Idiom::Pad);
    auto* root = new PopupContent;
    window->navigationController()->setRootViewController(root);
    auto* modal =
        new UlmoraModalWebViewController(pages.titled(QStringLiteral("m.html"), QStringLiteral("Modal")));
    modal->barsTintColor = QColor(10, 90, 160);
    modal->setAvailableActions(UlmoraWebViewController::CopyLink);
    // Tracks the browser's lifetime: it has to go once the modal is closed.
    const QPointer<UlmoraWebViewController> browser = modal->webViewController();
    ASSERT_TRUE(ModalPresentation::present(root, modal, ModalPresentation::Style::FormSheet, true));
    ASSERT_TRUE(loaded(browser));
    EXPECT_EQ(browser->availableActions, UlmoraWebViewController::CopyLink);
    // The browser sits in the modal's own navigation stack, not in the window's.
    EXPECT_EQ(browser->navigationController(), modal->navigation());
    EXPECT_EQ(modal->navigation()->navigationBar()->palette().color(QPalette::Window), QColor(10, 90, 160));

    auto* done = qobject_cast<QAbstractButton*>(modal->navigation()->navigationBar()->leftItem());
    ASSERT_NE(done, nullptr);
    // A button may carry its name as accessible name or as plain text; either will do.
    EXPECT_EQ(done->accessibleName().isEmpty() ? done->text() : done->accessibleName(),
              QStringLiteral("Done"));
    QTest::mouseClick(done, Qt::LeftButton);
    // The dismissal shows at once, while the browser is deleted later from the event loop.
    EXPECT_EQ(ModalPresentation::presentedViewController(root), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(browser.isNull(), 3000);
}

} // namespace
