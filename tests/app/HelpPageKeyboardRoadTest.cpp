// The help pages of the bridges list by keyboard alone in the real application: Quick Start, from the
// help menu, with no way to reach the page says so on the page and to a screen reader,
// and Escape leaves it as it leaves other pushed screens, the keyboard back on what opened it.
#include "AppFixture.h"
#include "KeyboardWalk.h"
#include "platform/ui/WebView.h"
#include "shell/web/UlmoraWebViewController.h"
#include "support/WebHandOffDouble.h"

#include <QApplication>

namespace {

using namespace KeyboardWalk;

const QString kNoWay = QStringLiteral("No web browser could be opened for the page.");

class HelpPageKeyboardRoadTest : public AppFixture {
protected:
    UlmoraWebViewController* page() const {
        return qobject_cast<UlmoraWebViewController*>(window->navigationController()->topViewController());
    }

    void tabTo(const std::function<bool(QAccessibleInterface*)>& wanted, const char* what) {
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), wanted, &stops))
            << what << " never had the keyboard; Tab stopped at " << stops.join(", ").toStdString();
    }

    WebHandOffDouble handOff;
};

TEST_P(HelpPageKeyboardRoadTest, aQuickStartPageThatCannotLoadSaysSoAndEscapeLeavesIt) {
    ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    const QString opener = QStringLiteral("Help");
    {
        ASSERT_NO_FATAL_FAILURE(tabTo(
            [&](QAccessibleInterface* element) {
                return element->role() == QAccessible::Button && element->text(QAccessible::Name) == opener;
            },
            "Help"));
        key(window.get(), Qt::Key_Return);
        ASSERT_NE(waitSaying(QStringLiteral("Quick Start"), QAccessible::ListItem), nullptr);
        ASSERT_NO_FATAL_FAILURE(tabTo(
            [](QAccessibleInterface* element) {
                return element->role() == QAccessible::ListItem &&
                       element->text(QAccessible::Name).contains(QStringLiteral("Quick Start"));
            },
            "Quick Start in the menu"));
        key(window.get(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return page() != nullptr; }, kWait)) << topTitle().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !handOff.waiting.isEmpty(); }, kWait));
        ASSERT_TRUE(handOff.answer(kNoWay));
        WebView* web = page()->mainWebView();
        ASSERT_NE(web, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !web->isLoading(); }, kWait));

        // The page says why, and so does the view to a screen reader on it.
        EXPECT_TRUE(web->toPlainText().contains(QStringLiteral("This page could not be loaded.")))
            << web->toPlainText().toStdString();
        EXPECT_TRUE(web->toPlainText().contains(kNoWay)) << web->toPlainText().toStdString();
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(web);
        ASSERT_NE(heard, nullptr);
        EXPECT_TRUE(heard->text(QAccessible::Description).contains(kNoWay))
            << heard->text(QAccessible::Description).toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return page()->isViewLoaded() && web->isVisible(); }, kWait));
        // The page, when it has the keyboard, is heard as a page to read, not as a label; every stop of
        // the screen is a named control.
        EXPECT_EQ(heard->role(), QAccessible::Document);
        EXPECT_EQ(AccessibleTree::stopFault(heard), QString());
        const QStringList faults = AccessibleTree::tabStopFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join(", ").toStdString();

        // Escape from wherever the keyboard is on the page goes back, onto what opened it.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        key(window.get(), Qt::Key_Escape);
        ASSERT_TRUE(waitForTitle(QStringLiteral("Bridges"))) << topTitle().toStdString();
        EXPECT_TRUE(waitUntilOn(opener, QAccessible::Button)) << whereTheKeyboardIs().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, HelpPageKeyboardRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
