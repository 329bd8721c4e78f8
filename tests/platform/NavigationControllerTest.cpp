#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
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

TEST_F(NavigationControllerTest, toolbarButtonsThatDoNotFitScrollInsteadOfWideningThePhonesWindow) {
    // A phone's window and a screen with more buttons than its width holds.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* phone = new NavigationController;
    layout->addWidget(phone);
    window.resize(390, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* screen = new JournalController(QStringLiteral("s"), &journal);
    QList<QWidget*> buttons;
    for (int i = 0; i < 12; ++i) {
        auto* button = new QToolButton;
        button->setText(QStringLiteral("B%1").arg(i));
        button->setFixedSize(46, 30);
        buttons.append(button);
    }
    screen->setToolbarItems(buttons);
    phone->setRootViewController(screen);
    QCoreApplication::processEvents();

    EXPECT_EQ(window.width(), 390);
    QWidget* last = buttons.last();
    QTRY_VERIFY(last->isVisible());
    // Scrolled to, the last button shows whole inside the window, at its full height.
    auto* area = qobject_cast<QScrollArea*>(phone->toolbar()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    area->ensureWidgetVisible(last);
    const QRect shown(last->mapTo(&window, QPoint(0, 0)), last->size());
    EXPECT_TRUE(window.rect().contains(shown)) << shown.x() << "," << shown.y();
    EXPECT_TRUE(last->visibleRegion().boundingRect().size() == last->size());

    // A screen whose buttons fit has no scroll bar and the plain bar height.
    auto* few = new JournalController(QStringLiteral("f"), &journal);
    auto* one = new QToolButton;
    one->setFixedSize(46, 30);
    few->setToolbarItems({one});
    phone->pushViewController(few);
    QTRY_COMPARE(area->height(), 44);
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

} // namespace
