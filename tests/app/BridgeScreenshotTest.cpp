// Pictures of the first screens of the real application, written next to the test binary for review:
// the saved-bridges list, the bridge form and the settings form, in both idioms.
#include "AppFixture.h"
#include "support/ReviewPictures.h"

namespace {

class BridgeScreenshotTest : public AppFixture {
protected:
    // Saves the window's picture once nothing fades any more, reads it back and checks that something
    // was drawn.
    void shoot(const QString& name) {
        EXPECT_TRUE(waitUntilNothingFades(window.get(), kWait));
        writeCheckedReviewPicture(window.get(), QStringLiteral("%1-%2.png").arg(name, idiom()));
    }

    void saveBridge(const QString& host) {
        BridgePtr saved = Bridge::Add();
        saved->setServer(host);
        saved->setUserid(QStringLiteral("admin"));
        saved->setPassword(md5(QStringLiteral("s3cret")));
        ASSERT_TRUE(saved->Save());
    }

    void waitForList() {
        ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bridges"); }, kWait))
            << topTitle().toStdString();
    }

    void pressButton(const QString& name) {
        QAccessibleInterface* button = waitFor(name, QAccessible::Button);
        ASSERT_NE(button, nullptr)
            << name.toStdString() << " among "
            << AccessibleTree::names(window.get(), QAccessible::Button).join(", ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(button));
    }
};

TEST_P(BridgeScreenshotTest, writesTheBridgesListAndTheBridgeForm) {
    waitForList();
    saveBridge(QStringLiteral("bridge.example.com"));
    saveBridge(QStringLiteral("10.0.0.17"));
    pressButton(QStringLiteral("Refresh"));
    ASSERT_NE(AccessibleTree::findSaying(window.get(), QStringLiteral("10.0.0.17"), QAccessible::ListItem),
              nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return AccessibleTree::findSaying(window.get(), QStringLiteral("bridge.example.com"),
                                              QAccessible::ListItem) != nullptr;
        },
        kWait));
    shoot(QStringLiteral("bridges-list"));

    pressButton(QStringLiteral("Add"));
    QAccessibleInterface* host = waitFor(QStringLiteral("Bridge Server"), QAccessible::EditableText);
    ASSERT_NE(host, nullptr);
    ASSERT_TRUE(AccessibleTree::typeInto(host, QStringLiteral("bridge.example.org")));
    // The accessory bar docks over the next row while a field is edited; Done puts it away.
    pressButton(QStringLiteral("Done"));
    QAccessibleInterface* port = waitFor(QStringLiteral("Port"), QAccessible::EditableText);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->text(QAccessible::Value), QStringLiteral("12,345"));
    shoot(QStringLiteral("bridge-form"));
}

TEST_P(BridgeScreenshotTest, writesTheSettingsForm) {
    waitForList();
    pressButton(QStringLiteral("Settings"));
    QAccessibleInterface* preferences = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (preferences = AccessibleTree::findSaying(window.get(), QStringLiteral("Preferences"),
                                                             QAccessible::ListItem)) != nullptr;
        },
        kWait))
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(", ").toStdString();
    ASSERT_TRUE(AccessibleTree::press(preferences));
    ASSERT_NE(waitFor(QStringLiteral("Tiles"), QAccessible::EditableText), nullptr);
    shoot(QStringLiteral("settings-form"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, BridgeScreenshotTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
