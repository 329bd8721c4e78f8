// The query studio's result grid, Share > Mail CSV by keyboard alone with no mail program on the desktop:
// Return on the alert that says so gives the keyboard back where Mail CSV was chosen from, every time, and
// the next Return does not leave the grid.
#include "AccessRoadReplies.h"
#include "BoxedAlerts.h"
#include "DatabaseRoadFixture.h"
#include "KeyboardWalk.h"
#include "query/QueryModuleTable.h"
#include "support/DesktopMailDouble.h"

#include <QApplication>
#include <QMessageBox>

// Named, as the unity build puts this file beside others with names of their own.
namespace queryresultmailroad {

using namespace KeyboardWalk;

class QueryResultMailRoadTest : public DatabaseRoadFixture {
protected:
    void SetUp() override {
        replaceDesktopMail([] { return false; }, [](const QUrl&) { return false; });
        DatabaseRoadFixture::SetUp();
    }
    void TearDown() override {
        restoreDesktopMail();
        DatabaseRoadFixture::TearDown();
    }

    void prepareModule() override {
        accessroad::addLogOnAndTables(bridge);
        bridge.addReply(
            QString::fromLatin1(QueryModuleTable::forApplication(QStringLiteral("APP_ACCESS"))->type),
            QStringLiteral("Execute"),
            FakeBridge::textTableReply({"Id", "Customer"}, accessroad::numberedOrders(12),
                                       QStringLiteral("Orders"), 20));
        ASSERT_TRUE(newConnection(9, QStringLiteral("Shop.accdb"), QStringLiteral("C:\\Data\\Shop.accdb"),
                                  QStringLiteral("Admin"), QString())
                        ->Save());
    }

    void activate() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), kWait));
    }

    void tabTo(const QString& name, QAccessible::Role role) {
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), name, role, &stops))
            << name.toStdString() << " never had the keyboard; Tab stopped at "
            << stops.join(", ").toStdString();
    }

    bool waitUntilEnabled(const QString& button) {
        return QTest::qWaitFor(
            [&] {
                QAccessibleInterface* control =
                    AccessibleTree::find(window.get(), button, QAccessible::Button);
                return control && !control->state().disabled;
            },
            kWait);
    }

    // Tables, the studio from the bar, a query run and its result grid, all by keys.
    void openResultGridByKeys() {
        ASSERT_NO_FATAL_FAILURE(logOn(QStringLiteral("Access"), QStringLiteral("Shop.accdb"),
                                      QStringLiteral("SCREEN_ACCESS_HOME")));
        ASSERT_NO_FATAL_FAILURE(open(QStringLiteral("Tables")));
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_ACCESS_TABLE")));
        ASSERT_NO_FATAL_FAILURE(activate());
        ASSERT_TRUE(waitUntilEnabled(QStringLiteral("Query")));
        ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Query"), QAccessible::Button));
        key(window.get(), Qt::Key_Return);
        QueryStudioViewController* studio = waitForStudio();
        ASSERT_NE(studio, nullptr);
        QueryStudioContentViewController* tab = studio->contentController();
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(
            window.get(), [&](QAccessibleInterface* element) { return element->object() == tab->query(); },
            &stops))
            << stops.join(", ").toStdString();
        QTest::keyClicks(tab->query(), QStringLiteral("SELECT * FROM Orders"));
        ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Execute"), QAccessible::Button));
        key(window.get(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return tab->tableButton()->isVisible(); }, kWait));
        ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Table"), QAccessible::Button));
        key(window.get(), Qt::Key_Return);
        ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_QUERY_RESULT"))) << topScreenId().toStdString();
        ASSERT_NE(waitSaying(QStringLiteral("Customer 12"), QAccessible::ListItem), nullptr);
        ASSERT_TRUE(waitUntilEnabled(QStringLiteral("Share")));
        // What the window posted for the push is done before the next key, as it is between a person's
        // keys: the grid then opens on its first control.
        QCoreApplication::processEvents();
        ASSERT_TRUE(waitUntilOn(QStringLiteral("Search"), QAccessible::EditableText))
            << whereTheKeyboardIs().toStdString();
    }

    // Share, then Mail CSV among its options, by keys.
    void chooseMailCsvByKeys() {
        ASSERT_NO_FATAL_FAILURE(tabTo(QStringLiteral("Share"), QAccessible::Button));
        key(window.get(), Qt::Key_Return);
        ASSERT_NE(waitSaying(QStringLiteral("Mail CSV"), QAccessible::ListItem), nullptr);
        QStringList stops;
        ASSERT_TRUE(KeyboardWalk::tabTo(
            window.get(),
            [](QAccessibleInterface* element) {
                return element->role() == QAccessible::ListItem &&
                       element->text(QAccessible::Name).contains(QStringLiteral("CSV"));
            },
            &stops))
            << stops.join(", ").toStdString();
        QStringList heard;
        ASSERT_TRUE(arrowTo(window.get(), QStringLiteral("Mail CSV"), &heard))
            << heard.join(", ").toStdString();
        key(window.get(), Qt::Key_Return);
    }

    // Where Mail CSV was chosen from: a tablet's options float over the grid and are gone, so Share; a
    // phone's are a screen of their own that stays, so Mail CSV there.
    bool onWhatAskedForTheMail() const {
        if (tablet())
            return isOn(QStringLiteral("Share"), QAccessible::Button);
        QAccessibleInterface* now = focused();
        return now && shows(QApplication::focusWidget()) && now->role() == QAccessible::ListItem &&
               now->text(QAccessible::Name).contains(QStringLiteral("Mail CSV"));
    }
};

TEST_P(QueryResultMailRoadTest, theNoMailProgramAlertGivesTheKeyboardBackToShareEveryTime) {
    BoxedAlerts boxes(alerts);
    ASSERT_NO_FATAL_FAILURE(openResultGridByKeys());
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const int before = alerts.count();
        ASSERT_NO_FATAL_FAILURE(chooseMailCsvByKeys());
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() > before; }, kWait));
        EXPECT_EQ(alerts.shown().last().message, QStringLiteral("Mail not Configured."));
        QMessageBox* const box = activeBox(kWait);
        ASSERT_NE(box, nullptr);
        key(box, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWait));
        // Offscreen, nothing gives the main window its turn back when the box closes: the test does.
        ASSERT_NO_FATAL_FAILURE(activate());
        EXPECT_TRUE(QTest::qWaitFor([&] { return onWhatAskedForTheMail(); }, kWait))
            << whereTheKeyboardIs().toStdString();
        // Once nothing fades it has not moved on to the window's first control, the Back button.
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        EXPECT_TRUE(onWhatAskedForTheMail()) << whereTheKeyboardIs().toStdString();
        if (!tablet()) {
            QStringList stops;
            ASSERT_TRUE(KeyboardWalk::tabTo(window.get(), KeyboardWalk::isBackButton, &stops))
                << stops.join(", ").toStdString();
            key(window.get(), Qt::Key_Return);
            ASSERT_TRUE(waitForScreen(QStringLiteral("SCREEN_QUERY_RESULT"))) << topScreenId().toStdString();
            ASSERT_TRUE(waitUntilEnabled(QStringLiteral("Share")));
        }
    }
    EXPECT_EQ(topScreenId(), QStringLiteral("SCREEN_QUERY_RESULT"));
    EXPECT_EQ(shownComposeDialog(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, QueryResultMailRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace queryresultmailroad
