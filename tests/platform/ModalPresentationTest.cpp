/*
 * Presents controllers over a real main window and checks their frames, appearance calls, lifetime
 * and hold on the keyboard. Each test calls open() first, which fixes the device's size and idiom
 * and builds a window with `presenting` as its root, then goes through present() and dismiss().
 * Dismissal takes effect at once for queries and focus, while the dismissed controller may be
 * deleted later, so tests watch it through a QPointer and wait.
 */
#include "platform/ui/ModalPresentation.h"
#include "platform/Device.h"
#include "platform/MainWindow.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationViewController.h"
#include "support/EventuallyAsserts.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A controller that notes the appearance calls it gets.
class NotedController : public ViewController {
public:
    // Kept in order of arrival, since a test compares the whole list. viewDidDisappear is not
    // noted.
    QStringList calls;
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        calls << QStringLiteral("willAppear");
    }
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        calls << QStringLiteral("didAppear");
    }
    void viewWillDisappear(bool animated) override {
        ViewController::viewWillDisappear(animated);
        calls << QStringLiteral("willDisappear");
    }
};

class ModalPresentationTest : public ::testing::Test {
protected:
    void open(QSize size, Device::Idiom idiom) {
        // Comes before the window is built, so that the window is laid out for this size and idiom
        // from the start.
        Device::setOverrideForTesting(QSizeF(size), idiom);
        window = std::make_unique<MainWindow>();
        window->resize(size);
        presenting = new NotedController;
        window->navigationController()->setRootViewController(presenting);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // A desktop without a window manager activates no window by itself.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        // The window goes while the override still holds; clearing it afterwards keeps the idiom
        // from reaching later tests. Resetting is harmless if the test has already done it.
        window.reset();
        Device::clearOverrideForTesting();
    }

    std::unique_ptr<MainWindow> window;
    // Handed to the window's navigation controller, so it is not deleted here and must not be used
    // once the window is reset.
    NotedController* presenting = nullptr;
};

// Over the whole window on a phone; a centred sheet on a tablet, a page sheet as tall as the window.
TEST_F(ModalPresentationTest, coversTheWindowOrCentresASheetByIdiom) {
    struct Case {
        QSize size;
        Device::Idiom idiom;
        ModalPresentation::Style style;
        // As x, y, width, height. A 540 by 620 form sheet in 1024 by 768 starts at (1024 - 540) /
        // 2 = 242 and (768 - 620) / 2 = 74; a page sheet 768 wide starts at (1024 - 768) / 2 =
        // 128.
        QRect frame;
    };
    for (const Case& c :
         {Case{{390, 700}, Device::Idiom::Phone, ModalPresentation::Style::FormSheet, {0, 0, 390, 700}},
          Case{{1024, 768}, Device::Idiom::Pad, ModalPresentation::Style::FormSheet, {242, 74, 540, 620}},
          Case{{1024, 768}, Device::Idiom::Pad, ModalPresentation::Style::PageSheet, {128, 0, 768, 768}},
          Case{{1024, 768}, Device::Idiom::Pad, ModalPresentation::Style::FullScreen, {0, 0, 1024, 768}}}) {
        open(c.size, c.idiom);
        auto* shown = new NotedController;
        const QPointer<NotedController> guard(shown);
        ASSERT_TRUE(ModalPresentation::present(presenting, shown, c.style, true));
        EXPECT_EQ(ModalPresentation::presentedViewController(presenting), shown);
        EXPECT_EQ(ModalPresentation::presentingViewController(shown), presenting);
        EXPECT_EQ(shown->view()->geometry(), c.frame);
        EXPECT_TRUE(shown->view()->isVisible());
        // Both calls have arrived when present() returns, even though it was asked to animate.
        EXPECT_EQ(shown->calls, (QStringList{"willAppear", "didAppear"}));
        // One at a time: a second one is refused and released.
        auto* second = new NotedController;
        const QPointer<NotedController> secondGuard(second);
        EXPECT_FALSE(ModalPresentation::present(presenting, second, c.style, true));
        // Checked without waiting: the refused controller is deleted before present() returns.
        EXPECT_TRUE(secondGuard.isNull());

        EXPECT_TRUE(ModalPresentation::dismiss(presenting, true));
        EXPECT_EQ(ModalPresentation::presentedViewController(presenting), nullptr);
        ASSERT_EVENTUALLY(guard.isNull(), 3000);
        // The presenting screen hears no disappearance, not even under a full-screen presentation.
        EXPECT_TRUE(presenting->calls.filter(QStringLiteral("Disappear")).isEmpty());
        // Ends this case's window before the next open() changes the override.
        window.reset();
    }
}

// A controller inside a presented navigation stack closes the stack; its top hears that it disappears.
TEST_F(ModalPresentationTest, aControllerInAPresentedStackDismissesTheStack) {
    open({1024, 768}, Device::Idiom::Pad);
    auto* inner = new NotedController;
    auto* stack = new NavigationViewController(inner);
    const QPointer<NavigationViewController> guard(stack);
    ASSERT_TRUE(ModalPresentation::present(presenting, stack, ModalPresentation::Style::FormSheet, true));
    // The inner controller belongs to the presented stack's navigation, not to the main window's.
    EXPECT_EQ(inner->navigationController(), stack->navigation());
    EXPECT_TRUE(inner->isAppearing());
    EXPECT_TRUE(ModalPresentation::dismiss(inner, true));
    EXPECT_TRUE(inner->calls.contains(QStringLiteral("willDisappear")));
    ASSERT_EVENTUALLY(guard.isNull(), 3000);
    // Nothing is presented any more, so there is nothing to dismiss.
    EXPECT_FALSE(ModalPresentation::dismiss(presenting, true));
}

// Like a popover, a sheet keeps the keyboard: Tab goes round its fields, the screen behind takes none,
// and after dismissal the screen has it back where it was.
TEST_F(ModalPresentationTest, theSheetKeepsTheKeyboardUntilItIsDismissed) {
    open({1024, 768}, Device::Idiom::Pad);
    auto* behind = new QPushButton(QStringLiteral("Behind"), presenting->view());
    behind->show();
    behind->setFocus();
    // Focus must be here before presenting, as this is the place it has to return to.
    ASSERT_EVENTUALLY(behind->hasFocus(), 3000);

    auto* shown = new NotedController;
    auto* layout = new QVBoxLayout(shown->view());
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    // The fields are created without a parent; adding them to the view's layout makes the view
    // their owner.
    layout->addWidget(first);
    layout->addWidget(second);
    const QPointer<NotedController> guard(shown);
    ASSERT_TRUE(ModalPresentation::present(presenting, shown, ModalPresentation::Style::FormSheet, true));
    EXPECT_TRUE(first->hasFocus());
    EXPECT_FALSE(behind->isEnabled());
    // Focus starts on the first field: Tab moves to the second, Tab wraps to the first, and
    // Backtab wraps back to the second.
    for (const auto& [key, expected] : {std::pair{Qt::Key_Tab, second}, std::pair{Qt::Key_Tab, first},
                                        std::pair{Qt::Key_Backtab, second}}) {
        // The key goes to whichever widget has focus, so each step starts where the last one
        // ended.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), expected);
    }

    EXPECT_TRUE(ModalPresentation::dismiss(presenting, true));
    EXPECT_TRUE(behind->isEnabled());
    EXPECT_TRUE(behind->hasFocus());
    ASSERT_EVENTUALLY(guard.isNull(), 3000);
    // Checked again after the sheet is deleted, so that late clean-up cannot leave the screen
    // disabled.
    EXPECT_TRUE(behind->isEnabled());
}

} // namespace
