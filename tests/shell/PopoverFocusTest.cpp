// The keyboard inside popovers and popups: Tab and Shift+Tab go round the panel's controls, the screen
// behind takes neither, and it has the keyboard back as soon as the panel goes.
#include "PopoverTestSupport.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/OverlayFocus.h"
#include "shell/controls/BButton.h"
#include "support/EventuallyAsserts.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

// A content controller with two fields, one above the other.
class FieldsContent : public ViewController {
public:
    QPointer<QLineEdit> first;
    QPointer<QLineEdit> second;

protected:
    void loadView() override {
        auto* view = new QWidget;
        auto* layout = new QVBoxLayout(view);
        first = new QLineEdit(view);
        first->setAccessibleName(QStringLiteral("First"));
        second = new QLineEdit(view);
        second->setAccessibleName(QStringLiteral("Second"));
        layout->addWidget(first);
        layout->addWidget(second);
        setView(view);
    }
};

// A screen with two buttons, the screen the popovers show over.
class ButtonsScreen : public ViewController {
public:
    QPointer<QPushButton> left;
    QPointer<QPushButton> right;

protected:
    void loadView() override {
        auto* view = new QWidget;
        auto* layout = new QHBoxLayout(view);
        left = new QPushButton(QStringLiteral("Left"), view);
        right = new QPushButton(QStringLiteral("Right"), view);
        layout->addWidget(left);
        layout->addWidget(right);
        setView(view);
    }
};

class PopoverFocusTest : public PopupWindowFixture {
protected:
    void SetUp() override {
        PopupWindowFixture::SetUp();
        openWindow(kPad);
        screen = new ButtonsScreen;
        window->navigationController()->setRootViewController(screen);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        screen->left->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), screen->left);
    }

    // A form's popover: a Close button over two fields.
    TrevanePopoverController* formPopover() {
        content = new FieldsContent;
        made = std::make_unique<TrevanePopoverController>(content, &recorder, true);
        made->setContentSize(QSizeF(300, 200));
        made->presentPopoverFromPoint(QPointF(512, 300));
        return made.get();
    }

    static QWidget* press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        return QApplication::focusWidget();
    }

    // Where Tab (or Shift+Tab) goes, press by press.
    static QList<QWidget*> walk(int presses, bool backwards = false) {
        QList<QWidget*> stops;
        for (int i = 0; i < presses; ++i)
            stops.append(backwards ? press(Qt::Key_Backtab, Qt::ShiftModifier) : press(Qt::Key_Tab));
        return stops;
    }

    ButtonsScreen* screen = nullptr;
    FieldsContent* content = nullptr;
    PopupDelegateRecorder recorder;
    std::unique_ptr<TrevanePopoverController> made;
};

TEST_F(PopoverFocusTest, tabAndShiftTabGoRoundThePanelCloseFirstAndNeverReachTheScreenBehind) {
    TrevanePopoverController* popover = formPopover();
    BButton* close = popover->closeButton();
    ASSERT_NE(close, nullptr);
    // The keyboard moves into the panel, to its first control: Close, as it stands first on the panel.
    EXPECT_EQ(QApplication::focusWidget(), close);
    const QList<QWidget*> round{content->first, content->second, close};
    EXPECT_EQ(walk(6), round + round);
    EXPECT_EQ(walk(3, true), QList<QWidget*>({content->second, content->first, close}));

    // Behind the panel nothing takes the keyboard, not even from code.
    EXPECT_FALSE(screen->left->isEnabled());
    EXPECT_FALSE(window->navigationController()->navigationBar()->isEnabled());
    screen->right->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), close);
}

// The Close button stands on the title band, in the highlight's own blue: Tab to it shows a ring in the
// title's colour, which goes with the keyboard.
TEST_F(PopoverFocusTest, closeShowsARingInItsTitleColourWhileTabHasItThere) {
    BButton* close = formPopover()->closeButton();
    // Whether the button's left edge is drawn in its title colour, give or take the smoothing.
    const auto edgeInTitleColour = [close] {
        const QImage image = close->grab().toImage();
        const QColor edge = image.pixelColor(1, image.height() / 2);
        const QColor title = close->titleColor();
        return qAbs(edge.red() - title.red()) + qAbs(edge.green() - title.green()) +
                   qAbs(edge.blue() - title.blue()) + qAbs(edge.alpha() - title.alpha()) <
               48;
    };
    walk(3);
    ASSERT_EQ(QApplication::focusWidget(), close);
    EXPECT_TRUE(edgeInTitleColour());
    walk(1);
    EXPECT_FALSE(edgeInTitleColour());
}

// The control that had the keyboard went away while the panel was up: the keyboard starts again at the
// screen's first control rather than on nothing.
TEST_F(PopoverFocusTest, theKeyboardGoesToTheScreensFirstControlWhenItsOwnerIsGone) {
    screen->right->setFocus(Qt::TabFocusReason);
    TrevanePopoverController* popover = formPopover();
    ASSERT_TRUE(popover->view()->isAncestorOf(QApplication::focusWidget()));
    screen->right->hide();
    popover->dismissPopoverAnimated(true);
    EXPECT_EQ(QApplication::focusWidget(), screen->left);
    ASSERT_EVENTUALLY(!popover->isShown(), 3000);
}

TEST_F(PopoverFocusTest, theScreenHasTheKeyboardBackAsSoonAsThePanelStartsToGo) {
    TrevanePopoverController* popover = formPopover();
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), content->first);
    popover->dismissPopoverAnimated(true);
    // Still fading out, the panel takes no keys: the control that had the keyboard has it again.
    ASSERT_TRUE(popover->isShown());
    EXPECT_FALSE(popover->view()->isEnabled());
    EXPECT_TRUE(screen->left->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), screen->left);
    EXPECT_EQ(walk(2), QList<QWidget*>({screen->right, screen->left}));

    ASSERT_EVENTUALLY(!popover->isShown(), 3000);
    EXPECT_EQ(walk(2, true), QList<QWidget*>({screen->right, screen->left}));
    // Shown again, it takes input and the keyboard as the first time.
    popover->presentPopoverFromPoint(QPointF(512, 300));
    EXPECT_TRUE(popover->view()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), popover->closeButton());
}

TEST_F(PopoverFocusTest, aPanelDeletedWhileItHasTheKeyboardGivesTheScreenBack) {
    formPopover();
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), content->first);
    made.reset();
    EXPECT_TRUE(screen->left->isEnabled());
    EXPECT_TRUE(window->navigationController()->navigationBar()->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), screen->left);
    EXPECT_EQ(walk(2), QList<QWidget*>({screen->right, screen->left}));
}

// Escape leaves a panel as the user would: a form's popover as its Close button takes it (the delegate
// hears of it), a menu as a press outside does; a popup that ignores presses outside stays.
TEST_F(PopoverFocusTest, escapeLeavesAPanelAsItsCloseButtonOrAPressOutsideWould) {
    struct Case {
        const char* panel;
        bool closeButton;
        QStringList told;
    };
    const QList<Case> cases{
        {"form with a Close button", true, {QStringLiteral("close"), QStringLiteral("dismissed")}},
        {"menu without one", false, {QStringLiteral("dismissed")}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.panel);
        PopupDelegateRecorder told;
        content = new FieldsContent;
        TrevanePopoverController popover(content, &told, row.closeButton);
        popover.setContentSize(QSizeF(300, 200));
        popover.presentPopoverFromPoint(QPointF(512, 300));
        press(Qt::Key_Tab);
        ASSERT_TRUE(popover.view()->isAncestorOf(QApplication::focusWidget()));
        press(Qt::Key_Escape);
        // The screen has the keyboard back at once; a second Escape while the panel fades does nothing more.
        EXPECT_EQ(QApplication::focusWidget(), screen->left);
        press(Qt::Key_Escape);
        ASSERT_EVENTUALLY(!popover.isShown(), 3000);
        EXPECT_EQ(told.events, row.told);
        EXPECT_TRUE(screen->left->isEnabled());
    }

    SimplePopupViewController popup(new FieldsContent, QSizeF(300, 200), true);
    popup.setDisableAutoClose(true);
    popup.presentPopoverFromPoint(QPointF(0, 0));
    ASSERT_TRUE(popup.view()->isAncestorOf(QApplication::focusWidget()));
    press(Qt::Key_Escape);
    EXPECT_TRUE(popup.isShown());
    EXPECT_TRUE(popup.view()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(screen->left->isEnabled());
}

// What was disabled before a panel showed stays so after it: the panel gives back only what it took.
TEST_F(PopoverFocusTest, givesBackExactlyWhatItDisabledWhicheverPanelGoesFirst) {
    screen->right->setEnabled(false);
    QWidget* bar = window->navigationController()->navigationBar();
    TrevanePopoverController* form = formPopover();
    PopupDelegateRecorder menuRecorder;
    TrevanePopoverController menu(new FieldsContent, &menuRecorder, false);
    menu.presentPopoverFromPoint(QPointF(100, 100));
    SimplePopupViewController popup(new FieldsContent, QSizeF(300, 200), true);
    popup.presentPopoverFromPoint(QPointF(0, 0));
    // The last one shown holds the keyboard; the panels under it are behind it too.
    EXPECT_TRUE(popup.view()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(form->view()->isEnabled());
    EXPECT_FALSE(menu.view()->isEnabled());

    // The panels go in the order they came: the screen stays behind until the last one goes.
    form->dismissPopover();
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_FALSE(screen->left->isEnabled());
    EXPECT_FALSE(menu.view()->isEnabled());
    popup.dismissPopover();
    EXPECT_TRUE(menu.view()->isEnabled());
    EXPECT_TRUE(menu.view()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_FALSE(bar->isEnabled());
    menu.dismissPopover();
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_TRUE(screen->left->isEnabled());
    EXPECT_FALSE(screen->right->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), screen->left);
    EXPECT_FALSE(OverlayFocus::isHeld(form->view()) || OverlayFocus::isHeld(menu.view()) ||
                 OverlayFocus::isHeld(popup.view()));
}

// A window closed under a shown panel takes the panel with it; nothing is left to give back.
TEST_F(PopoverFocusTest, aWindowClosedUnderAShownPanelLeavesNothingHeld) {
    TrevanePopoverController* popover = formPopover();
    QWidget* view = popover->view();
    ASSERT_TRUE(OverlayFocus::isHeld(view));
    window.reset();
    EXPECT_FALSE(OverlayFocus::isHeld(view));
    made.reset();
}

} // namespace
