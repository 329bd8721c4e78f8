#include "platform/ui/InputDock.h"
#include "platform/ui/OverlayFocus.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window whose root view holds a screen with a docked editor, as the application's does; the editor's
// bar docks under it while it has the keyboard.
class InputDockOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 500);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        root = new QWidget(&window);
        outer->addWidget(root);
        auto* screen = new QWidget(root);
        screen->setGeometry(0, 0, 400, 500);
        editor = new QLineEdit(screen);
        editor->setGeometry(10, 100, 300, 30);
        bar.setFixedHeight(44);
        InputDock::setInputAccessoryView(editor, &bar);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        editor->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return bar.isVisible(); }, 3000));
        docked = bar.geometry();
    }

    void TearDown() override { InputDock::setInputAccessoryView(editor, nullptr); }

    // A panel over the whole root view with one button, as a popover or a sheet lies over the screen.
    QWidget* overlay() {
        auto* panel = new QWidget(root);
        panel->setGeometry(root->rect());
        auto* button = new QPushButton(QStringLiteral("Save"), panel);
        button->setGeometry(20, 20, 80, 30);
        panel->show();
        panel->raise();
        return panel;
    }

    QWidget window;
    QWidget* root = nullptr;
    QLineEdit* editor = nullptr;
    QWidget bar;
    QRect docked;
};

// The bar lies above the window's root view: under a popover that took the keyboard it would draw over
// the popover, so it goes until the editor has the keyboard back, and comes back where it was.
TEST_F(InputDockOverlayTest, anOverlayInTheWindowThatTakesTheKeyboardHidesTheBarUntilItGives) {
    QWidget* panel = overlay();
    OverlayFocus::hold(panel);
    ASSERT_FALSE(editor->hasFocus());
    EXPECT_FALSE(bar.isVisible()) << "the bar draws over the overlay";
    EXPECT_EQ(InputDock::dockedEditor(), nullptr);

    OverlayFocus::release(panel);
    ASSERT_TRUE(editor->hasFocus());
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(bar.geometry(), docked);
    EXPECT_EQ(InputDock::dockedEditor(), editor);
    delete panel;
}

// A popup window (a menu, a list dropped down) opening over the editor leaves the bar with it.
TEST_F(InputDockOverlayTest, aPopupWindowOpeningLeavesTheBarShown) {
    QWidget popup(&window, Qt::Popup);
    popup.resize(100, 100);
    popup.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &popup; }, 3000));
    EXPECT_TRUE(bar.isVisible());
    EXPECT_EQ(InputDock::dockedEditor(), editor);
    popup.close();
    EXPECT_TRUE(bar.isVisible());
}

} // namespace
