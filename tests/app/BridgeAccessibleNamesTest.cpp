// Every control of the first screens has a name a screen reader can say and Tab reaches it: the bridges
// list with its help and settings menus, the bridge form and the settings form.
#include "AppFixture.h"

#include <QApplication>

namespace {

class BridgeAccessibleNamesTest : public AppFixture {
protected:
    void expectAllNamed(const char* screen) {
        SCOPED_TRACE(screen);
        QCoreApplication::processEvents();
        EXPECT_TRUE(AccessibleTree::unnamedControls(window.get()).isEmpty())
            << AccessibleTree::unnamedControls(window.get()).join(", ").toStdString();
        // The keyboard reaches every control, and every place it stops at says what it is.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const QStringList faults = AccessibleTree::focusOrderFaults(window.get());
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    }

    void press(const QString& name, QAccessible::Role role) {
        QAccessibleInterface* element = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return (element = AccessibleTree::findSaying(window.get(), name, role)) != nullptr; },
            kWait))
            << name.toStdString() << " among "
            << AccessibleTree::names(window.get(), role).join(", ").toStdString();
        // What a popover covered takes presses again once it goes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !element->state().disabled; }, kWait))
            << name.toStdString() << " stays disabled";
        ASSERT_TRUE(AccessibleTree::press(element));
    }

    // Closes the open form: its Close button on a tablet, the back button on a phone.
    void leaveForm() {
        const bool tablet = GetParam().width() >= 768;
        press(tablet ? QStringLiteral("Close") : QStringLiteral("Bridges"), QAccessible::Button);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !AccessibleTree::find(window.get(), QStringLiteral("Save"), QAccessible::Button); },
            kWait));
    }
};

TEST_P(BridgeAccessibleNamesTest, everyControlOfTheFirstScreensHasAName) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return topTitle() == QStringLiteral("Bridges"); }, kWait));
    BridgePtr saved = Bridge::Add();
    saved->setServer(QStringLiteral("bridge.example.com"));
    saved->setUserid(QStringLiteral("admin"));
    saved->setPassword(md5(QStringLiteral("s3cret")));
    ASSERT_TRUE(saved->Save());
    press(QStringLiteral("Refresh"), QAccessible::Button);
    expectAllNamed("bridges list");

    press(QStringLiteral("Expand or Collapse"), QAccessible::Button);
    expectAllNamed("bridges as columns");
    press(QStringLiteral("Expand or Collapse"), QAccessible::Button);

    press(QStringLiteral("Help"), QAccessible::Button);
    ASSERT_NE(waitFor(QStringLiteral("User Guide"), QAccessible::ListItem), nullptr);
    expectAllNamed("help menu");
    // The menu keeps the keyboard and the screen behind it until it goes: Escape closes it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !AccessibleTree::find(window.get(), QStringLiteral("User Guide"), QAccessible::ListItem);
        },
        kWait));
    press(QStringLiteral("Settings"), QAccessible::Button);
    ASSERT_NE(waitFor(QStringLiteral("Preferences"), QAccessible::ListItem), nullptr);
    expectAllNamed("settings menu");

    press(QStringLiteral("Preferences"), QAccessible::ListItem);
    ASSERT_NE(waitFor(QStringLiteral("Tiles"), QAccessible::EditableText), nullptr);
    expectAllNamed("settings form");
    leaveForm();

    press(QStringLiteral("Add"), QAccessible::Button);
    ASSERT_NE(waitFor(QStringLiteral("Bridge Server"), QAccessible::EditableText), nullptr);
    expectAllNamed("bridge form");
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, BridgeAccessibleNamesTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace
