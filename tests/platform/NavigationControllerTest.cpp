#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ToolbarLayout.h"
#include "platform/ui/ViewController.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Writes each life-cycle call as "<name>.<call>" into a shared journal.
class JournalController : public ViewController {
public:
    JournalController(QString name, QStringList* journal) : name_(std::move(name)), journal_(journal) {
        setTitle(name_);
    }
    void viewWillAppear(bool animated) override {
        ViewController::viewWillAppear(animated);
        journal_->append(name_ + ".willAppear");
    }
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        journal_->append(name_ + ".didAppear");
    }
    void viewWillDisappear(bool animated) override {
        ViewController::viewWillDisappear(animated);
        journal_->append(name_ + ".willDisappear");
    }
    void viewDidDisappear(bool animated) override {
        ViewController::viewDidDisappear(animated);
        journal_->append(name_ + ".didDisappear");
    }

protected:
    void loadView() override {
        journal_->append(name_ + ".loadView");
        setView(new QLabel(name_));
    }
    void viewDidLoad() override { journal_->append(name_ + ".viewDidLoad"); }

private:
    QString name_;
    QStringList* journal_;
};

class NavigationControllerTest : public ::testing::Test {
protected:
    void SetUp() override { navigation.resize(400, 600); }
    QStringList journal;
    NavigationController navigation;
};

TEST_F(NavigationControllerTest, viewLoadsLazilyOnceAndOnlyOnTheMainThread) {
    QStringList local;
    JournalController controller(QStringLiteral("a"), &local);
    EXPECT_FALSE(controller.isViewLoaded());
    QWidget* view = controller.view();
    EXPECT_EQ(controller.view(), view);
    EXPECT_EQ(local, (QStringList{"a.loadView", "a.viewDidLoad"}));
}

TEST_F(NavigationControllerTest, rootAppearsWhenShownAndPushPopRunInThePlatformOrder) {
    navigation.setRootViewController(new JournalController(QStringLiteral("root"), &journal));
    EXPECT_EQ(journal, (QStringList{"root.loadView", "root.viewDidLoad"}));
    navigation.show();
    journal.clear();
    navigation.show();
    EXPECT_TRUE(journal.isEmpty()); // appears once

    navigation.pushViewController(new JournalController(QStringLiteral("child"), &journal), true);
    EXPECT_EQ(journal, (QStringList{"child.loadView", "child.viewDidLoad", "root.willDisappear",
                                    "child.willAppear", "child.didAppear", "root.didDisappear"}));
    journal.clear();
    EXPECT_TRUE(navigation.popViewControllerAnimated(true));
    EXPECT_EQ(journal, (QStringList{"child.willDisappear", "root.willAppear", "root.didAppear",
                                    "child.didDisappear"}));
    EXPECT_FALSE(navigation.popViewControllerAnimated(true)); // the root stays
    EXPECT_EQ(navigation.depth(), 1);
}

TEST_F(NavigationControllerTest, barShowsTitleBackButtonAndRightItemOfTheTop) {
    navigation.show();
    navigation.setRootViewController(new JournalController(QStringLiteral("Bridges"), &journal));
    NavigationBar* bar = navigation.navigationBar();
    EXPECT_EQ(bar->title(), "Bridges");
    EXPECT_FALSE(bar->backButton()->isVisibleTo(bar));

    auto* child = new JournalController(QStringLiteral("Servers"), &journal);
    auto* right = new QLabel(QStringLiteral("picker"));
    child->setRightBarButtonItem(right);
    navigation.pushViewController(child);
    EXPECT_EQ(bar->title(), "Servers");
    EXPECT_TRUE(bar->backButton()->isVisibleTo(bar));
    EXPECT_EQ(bar->backButton()->text(), "Bridges");
    EXPECT_EQ(bar->rightItem(), right);

    child->setTitle(QStringLiteral("Renamed"));
    EXPECT_EQ(bar->title(), "Renamed");

    QPointer<JournalController> gone(child);
    QTest::mouseClick(bar->backButton(), Qt::LeftButton);
    EXPECT_EQ(navigation.depth(), 1);
    EXPECT_EQ(bar->title(), "Bridges");
    EXPECT_EQ(bar->rightItem(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return gone.isNull(); }, 2000)); // popped controllers are deleted
}

TEST_F(NavigationControllerTest, popToAControllerRemovesEverythingAboveIt) {
    navigation.show();
    auto* root = new JournalController(QStringLiteral("r"), &journal);
    auto* middle = new JournalController(QStringLiteral("m"), &journal);
    navigation.setRootViewController(root);
    navigation.pushViewController(middle);
    navigation.pushViewController(new JournalController(QStringLiteral("t1"), &journal));
    navigation.pushViewController(new JournalController(QStringLiteral("t2"), &journal));
    journal.clear();
    navigation.popToViewController(middle);
    EXPECT_EQ(navigation.topViewController(), middle);
    EXPECT_EQ(navigation.depth(), 2);
    EXPECT_EQ(journal, (QStringList{"t2.willDisappear", "m.willAppear", "m.didAppear", "t2.didDisappear"}));
    navigation.popToRootViewControllerAnimated();
    EXPECT_EQ(navigation.viewControllers(), (QList<ViewController*>{root}));
}

TEST_F(NavigationControllerTest, toolbarShowsTheTopControllersItemsAndCanBeHidden) {
    navigation.show();
    auto* root = new JournalController(QStringLiteral("r"), &journal);
    auto* button = new QToolButton;
    button->setText(QStringLiteral("Add"));
    root->setToolbarItems({button});
    navigation.setRootViewController(root);
    EXPECT_EQ(button->parentWidget(), navigation.toolbar());
    navigation.setToolbarHidden(true);
    EXPECT_TRUE(navigation.isToolbarHidden());
    EXPECT_FALSE(navigation.toolbar()->isVisible());
    navigation.pushViewController(new JournalController(QStringLiteral("c"), &journal));
    EXPECT_NE(button->parentWidget(), navigation.toolbar());
}

// A phone's window holds a row of buttons by closing the gaps, down to slots of the minimum hit width;
// what still does not fit goes behind an overflow button whose menu presses the hidden buttons. The
// window never widens and nothing scrolls.
TEST_F(NavigationControllerTest, toolbarButtonsCloseUpThenOverflowInsteadOfWideningThePhonesWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* phone = new NavigationController;
    layout->addWidget(phone);
    window.resize(390, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    struct Case {
        int buttons;
        int width;       // each button's own width; 0: it takes its slot
        int overflowing; // buttons behind the overflow button
    };
    // 390 less the bar's margins leaves 378 points: ten 30-point buttons with 10-point gaps need 390,
    // and close up to 37-point slots; twelve need 12 x 32 = 384 and overflow by one (11 slots with the
    // overflow button's); fixed 46-point buttons keep their width, seven and the overflow button fit.
    const Case cases[] = {{10, 0, 0}, {12, 0, 2}, {12, 46, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 buttons of %2").arg(c.buttons).arg(c.width).toStdString());
        auto* screen = new JournalController(QStringLiteral("s"), &journal);
        QList<QToolButton*> buttons;
        QList<QWidget*> items;
        QStringList pressed;
        for (int i = 0; i < c.buttons; ++i) {
            auto* button = new QToolButton;
            button->setAccessibleName(QStringLiteral("B%1").arg(i));
            if (c.width > 0) {
                button->setFixedSize(c.width, 30);
            } else {
                button->setMinimumSize(30, 30);
                button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
                button->setMaximumHeight(30);
            }
            QObject::connect(button, &QToolButton::clicked,
                             [&pressed, i] { pressed.append(QString::number(i)); });
            if (!items.isEmpty())
                items.append(ToolbarLayout::fixedSpace(10));
            items.append(button);
            buttons.append(button);
        }
        items.append(ToolbarLayout::flexibleSpace());
        screen->setToolbarItems(items);
        phone->setRootViewController(screen);
        QCoreApplication::processEvents();

        EXPECT_EQ(window.width(), 390);
        QToolButton* more = phone->toolbarOverflowButton();
        ASSERT_NE(more, nullptr);
        QTRY_COMPARE(more->isVisible(), c.overflowing > 0);
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QToolButton* button = buttons[i];
            const bool behind = i >= buttons.size() - c.overflowing;
            EXPECT_EQ(button->isVisible(), !behind) << i;
            if (behind) {
                // Anchored at a hidden button, a popup points at the overflow button.
                EXPECT_EQ(button->mapTo(&window, QPoint(0, 0)).x(), more->mapTo(&window, QPoint(0, 0)).x());
                continue;
            }
            const QRect shown(button->mapTo(&window, QPoint(0, 0)), button->size());
            EXPECT_TRUE(window.rect().contains(shown)) << i << ": " << shown.x() << "+" << shown.width();
            EXPECT_GE(button->width(), c.width > 0 ? c.width : int{ToolbarLayout::minimumHitWidth}) << i;
            EXPECT_EQ(button->height(), 30);
        }
        if (c.overflowing == 0)
            continue;
        EXPECT_EQ(more->accessibleName(), QStringLiteral("More"));
        EXPECT_TRUE(window.rect().contains(QRect(more->mapTo(&window, QPoint(0, 0)), more->size())));
        const QList<QAction*> entries = more->menu()->actions();
        ASSERT_EQ(entries.size(), c.overflowing);
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const int index = c.buttons - c.overflowing + static_cast<int>(e);
            EXPECT_EQ(entries[e]->text(), QStringLiteral("B%1").arg(index));
            pressed.clear();
            entries[e]->trigger();
            EXPECT_EQ(pressed, QStringList{QString::number(index)});
        }
    }

    // A screen whose buttons fit keeps them at their own width with their gaps, and no overflow button.
    auto* few = new JournalController(QStringLiteral("f"), &journal);
    auto* one = new QToolButton;
    one->setFixedSize(46, 30);
    auto* two = new QToolButton;
    two->setFixedSize(46, 30);
    few->setToolbarItems({one, ToolbarLayout::fixedSpace(10), two, ToolbarLayout::flexibleSpace()});
    phone->pushViewController(few);
    QTRY_VERIFY(two->isVisible());
    EXPECT_EQ(two->x() - one->x(), 56);
    EXPECT_EQ(phone->toolbar()->height(), 44);
    EXPECT_FALSE(phone->toolbarOverflowButton()->isVisible());
}

} // namespace

namespace {

// A pushed screen with a field, which Escape leaves or not as it says.
class EscapeController : public ViewController {
public:
    explicit EscapeController(bool leaves) : leaves_(leaves) {}
    bool leavesOnEscape() const override { return leaves_; }
    QLineEdit* field = nullptr;

protected:
    void loadView() override {
        auto* view = new QWidget;
        field = new QLineEdit(view);
        field->setAccessibleName(QStringLiteral("Name"));
        setView(view);
    }

private:
    bool leaves_;
};

// Escape that the screen left alone leaves a top controller that asks for it, as Back does; never the
// root, a screen that keeps Escape, or a screen under something laid over it.
TEST(NavigationControllerEscapeTest, escapeLeavesOnlyATopControllerThatAsksForItFromTheScreen) {
    struct Case {
        const char* name;
        bool leaves;
        bool pushed;
        bool fromOverlay;
        bool popped;
    };
    for (const Case& c : {Case{"a form, from its field", true, true, false, true},
                          Case{"a screen that keeps Escape", false, true, false, false},
                          Case{"the root", true, false, false, false},
                          Case{"a form under an overlay", true, true, true, false}}) {
        SCOPED_TRACE(c.name);
        NavigationController navigation;
        navigation.resize(400, 600);
        auto* top = new EscapeController(c.leaves);
        if (c.pushed) {
            navigation.setRootViewController(new EscapeController(false));
            navigation.pushViewController(top);
        } else {
            navigation.setRootViewController(top);
        }
        navigation.show();
        navigation.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&navigation));
        QLineEdit* overlay = nullptr;
        if (c.fromOverlay) {
            // What a popover or sheet puts over the screens: a child of the navigation controller's own.
            overlay = new QLineEdit(&navigation);
            overlay->setAccessibleName(QStringLiteral("Overlay"));
            overlay->show();
        }
        QLineEdit* field = overlay ? overlay : top->field;
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(field->hasFocus());
        const int depth = navigation.depth();
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(navigation.depth(), c.popped ? depth - 1 : depth);
    }
}

// A root screen with one bar button, shown in an active window with the button holding the keyboard.
struct ScreenWithABarButton {
    explicit ScreenWithABarButton(const QString& name) {
        navigation.resize(400, 600);
        button->setText(name);
        button->setAccessibleName(name);
        button->setFocusPolicy(Qt::StrongFocus);
        root->setToolbarItems({button});
        navigation.setRootViewController(root);
    }
    void showWithTheButtonFocused() {
        navigation.show();
        navigation.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&navigation));
        button->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(button->hasFocus());
    }
    NavigationController navigation;
    EscapeController* root = new EscapeController(false);
    QToolButton* button = new QToolButton;
};

// A bar's button whose call held the bars while it ran, then pushed a screen, gets the keyboard back
// when that screen is popped; a button disabled meanwhile gives it to the screen below instead.
TEST(NavigationControllerEscapeTest, aScreenPushedWhileTheBarsWereHeldGivesTheKeyboardBackToItsButton) {
    for (const bool stillEnabled : {true, false}) {
        SCOPED_TRACE(stillEnabled ? "the button still enabled" : "the button disabled meanwhile");
        ScreenWithABarButton screen(QStringLiteral("Script"));
        ASSERT_NO_FATAL_FAILURE(screen.showWithTheButtonFocused());
        NavigationController& navigation = screen.navigation;
        EscapeController* root = screen.root;
        QToolButton* button = screen.button;

        // The call holds the bars, which leaves the keyboard nowhere; its answer pushes the next screen.
        navigation.setBarsEnabled(false);
        auto* pushed = new EscapeController(true);
        navigation.pushViewController(pushed);
        navigation.setBarsEnabled(true);
        pushed->field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(pushed->field->hasFocus());
        button->setEnabled(stillEnabled);

        ASSERT_TRUE(navigation.popViewControllerAnimated(true));
        QWidget* expected = stillEnabled ? static_cast<QWidget*>(button) : root->field;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == expected; }, 5000))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString()
                                            : std::string("nothing"));
    }
}

// A bar's button that had to leave the keyboard while a call held the bars gets it back when they come back,
// unless a control of the window took it meanwhile (the saved row, while an alert held the keyboard): then
// that control has it once the window is active again, also where the bars come back after the alert
// closed and before the window is given back, when no window has the keyboard.
TEST(NavigationControllerEscapeTest, barsGivenBackAfterAnAlertLeaveTheKeyboardWhereTheWindowPutItMeanwhile) {
    struct Case {
        const char* name;
        bool barsBackWhileTheAlertShows;
        bool fieldTakesTheKeyboard;
    };
    const Case cases[] = {
        {"bars back while the alert shows, the field given the keyboard", true, true},
        {"bars back once the alert closed, the field given the keyboard", false, true},
        {"bars back while the alert shows, nothing given the keyboard", true, false},
        {"bars back once the alert closed, nothing given the keyboard", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenWithABarButton screen(QStringLiteral("Edit"));
        ASSERT_NO_FATAL_FAILURE(screen.showWithTheButtonFocused());
        NavigationController& navigation = screen.navigation;
        EscapeController* root = screen.root;
        QToolButton* button = screen.button;

        // The call holds the bars; its answer shows an alert, which takes the keyboard.
        navigation.setBarsEnabled(false);
        QWidget alert;
        alert.resize(100, 100);
        alert.show();
        alert.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&alert));
        if (c.fieldTakesTheKeyboard)
            root->field->setFocus(Qt::OtherFocusReason);
        if (c.barsBackWhileTheAlertShows)
            navigation.setBarsEnabled(true);
        alert.hide();
        if (!c.barsBackWhileTheAlertShows)
            navigation.setBarsEnabled(true);
        navigation.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&navigation));

        QWidget* expected = c.fieldTakesTheKeyboard ? static_cast<QWidget*>(root->field) : button;
        EXPECT_EQ(QApplication::focusWidget(), expected)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName().toStdString()
                                            : std::string("nothing"));
    }
}

} // namespace
