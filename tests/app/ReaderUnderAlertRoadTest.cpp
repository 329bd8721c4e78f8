// In the real application with alerts shown as the desktop shows them: while "Successfully Saved." stands
// over the services list, a screen reader's press of Share (on a phone, of the share screen's back button)
// does nothing behind it; the alert's Close answers the reader, and then Share works again.
#include "BoxedAlerts.h"
#include "ExportRoadFixture.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

namespace {

class ReaderUnderAlertRoadTest : public ExportRoadFixture {};

TEST_P(ReaderUnderAlertRoadTest, theSavedAlertHoldsTheReadersShareMenuUntilItIsClosed) {
    openServices();
    ASSERT_FALSE(HasFatalFailure());
    // The folder is there already: the one alert on the way is the saved file's.
    ASSERT_TRUE(QDir(documents()).mkpath(kFolder));
    BoxedAlerts shown(alerts);
    saveThroughDialog(QStringLiteral("Save XLS"), QStringLiteral("Services.xls"));
    ASSERT_FALSE(HasFatalFailure());
    const QPointer<QMessageBox> box = activeBox(kWait);
    ASSERT_NE(box, nullptr);
    const int alertsShown = alerts.count();

    // Behind the alert a reader presses Share, once the menu chosen from has gone; on a phone the menu is
    // the screen under the alert, and the press is its back button's.
    const QString title = topTitle();
    if (tablet()) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !AccessibleTree::findSaying(window.get(), QStringLiteral("Save PDF"),
                                                   QAccessible::ListItem);
            },
            kWait));
        QAccessibleInterface* share = waitFor(QStringLiteral("Share"), QAccessible::Button);
        ASSERT_NE(share, nullptr);
        ASSERT_TRUE(AccessibleTree::press(share));
        EXPECT_EQ(AccessibleTree::findSaying(window.get(), QStringLiteral("Save PDF"), QAccessible::ListItem),
                  nullptr);
    } else {
        QAccessibleInterface* back = waitFor(QStringLiteral("Back to Services"), QAccessible::Button);
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(AccessibleTree::press(back));
    }
    EXPECT_NE(typedName(), QStringLiteral("Services.pdf"));
    EXPECT_EQ(topTitle(), title);
    EXPECT_EQ(alerts.count(), alertsShown);
    EXPECT_EQ(QApplication::activeModalWidget(), box.data());

    QAbstractButton* close = nullptr;
    for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Close"))
            close = button;
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(AccessibleTree::press(QAccessible::queryAccessibleInterface(close)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isNull() && !QApplication::activeModalWidget(); }, kWait));
    if (!tablet()) {
        ASSERT_TRUE(waitForTitle(QStringLiteral("Options"))) << topTitle().toStdString();
        press(QStringLiteral("Back to Services"), QAccessible::Button);
    }
    ASSERT_TRUE(waitForTitle(QStringLiteral("Services"))) << topTitle().toStdString();

    chooseExport(QStringLiteral("Save PDF"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(QTest::qWaitFor([&] { return typedName() == QStringLiteral("Services.pdf"); }, kWait))
        << typedName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ReaderUnderAlertRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
