/*
 * Checks how a screen controller presents others: popovers, simple popups, and detail forms that
 * are built on the thread pool. Tests call a show method or ShowDetail on the window's root
 * screen, then read popupController, simplepopupController and the data controller's
 * lastDetailViewController. The screen may drop such a reference well before the object is
 * deleted, so tests keep a QPointer and wait for it to turn null. ShowDetail ends on the main
 * thread, so its result appears only once the event loop has run.
 */
#include "DetailFormFixture.h"
#include "PopoverTestSupport.h"
#include "core/app/PellorinAppDelegate.h"
#include "framework/data/BaseDataController.h"
#include "platform/NavigationController.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

// A screen controller as the root of a main window, with a data controller of its own.
class ScreenPresentationTest : public PopupWindowFixture {
protected:
    BaseViewController* openScreen(QSize size, Device::Idiom idiom) {
        openWindow(size, idiom);
        auto* screen = new BaseViewController;
        window->navigationController()->setRootViewController(screen);
        QCoreApplication::processEvents();
        // ShowDetail leaves the form it made in this object, and the tests pick it up there.
        screen->dataController = std::make_shared<BaseDataController>();
        return screen;
    }

    // Waits until the popover is gone and released.
    static bool released(const QPointer<TrevanePopoverController>& popover) {
        // A QPointer turns null when its object is deleted. qWaitFor keeps events running, which
        // fades and deferred deletion need, and gives false if the object still exists after 3000
        // ms.
        return QTest::qWaitFor([&] { return popover.isNull(); }, 3000);
    }
};

TEST_F(ScreenPresentationTest, showsAPopoverWithTheGivenLookBesideItsAnchor) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    auto* anchor = new QWidget(window->rootView());
    anchor->setGeometry(500, 700, 40, 40);
    screen->showPopupController(new PopupContent, QSizeF(230, 210), TrevanePopoverController::ArrowNone,
                                anchor, false, 0, false);
    TrevanePopoverController* popover = screen->popupController;
    ASSERT_NE(popover, nullptr);
    EXPECT_FALSE(popover->border());
    EXPECT_EQ(popover->contentSize(), QSizeF(230, 210));
    EXPECT_EQ(popover->arrowDirection(), TrevanePopoverController::ArrowNone);
    EXPECT_EQ(popover->tint(), 0);
    EXPECT_EQ(popover->closeButton(), nullptr);
    EXPECT_EQ(popover->fromView(), anchor);
    // Centred on the anchor and ending at its top edge: x = 520 - 230 / 2 = 405, y = 700 - 210 =
    // 490.
    EXPECT_EQ(popover->contentView()->geometry(), QRect(405, 490, 230, 210));

    // The shorter forms: tint 2 and a border; without anchor, from (x of the view's centre, 20).
    screen->showPopupController(new PopupContent, QSizeF(200, 100), TrevanePopoverController::ArrowNone,
                                nullptr, true);
    // The second call replaced the screen's popover, so the pointer has to be read again.
    popover = screen->popupController;
    EXPECT_TRUE(popover->border());
    EXPECT_EQ(popover->tint(), 2);
    EXPECT_NE(popover->closeButton(), nullptr);
    // The centre of a 1024 wide view is 512, so x = 512 - 200 / 2 = 412; the top edge lies at the
    // point's y, 20.
    EXPECT_EQ(popover->contentView()->geometry(), QRect(412, 20, 200, 100));
}

// One popover at a time: a new one closes the open popover and popup; popups just replace each other.
TEST_F(ScreenPresentationTest, aNewPopoverClosesWhatIsOpenFirst) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    screen->showSimplePopupcontroller(new PopupContent, QSizeF(300, 300), QPointF(0, 0), true);
    const QPointer<SimplePopupViewController> firstPopup = screen->simplepopupController.data();
    screen->showSimplePopupcontroller(new PopupContent, QSizeF(300, 300), QPointF(10, 10), false);
    const QPointer<SimplePopupViewController> secondPopup = screen->simplepopupController.data();
    EXPECT_NE(firstPopup, secondPopup);
    // The second popup took over the screen's reference without closing the first. The popover
    // opened next can therefore close only the second, and the first is still shown after it.
    EXPECT_TRUE(firstPopup->isShown());

    screen->showPopupController(new PopupContent, QSizeF(200, 200), TrevanePopoverController::ArrowNone,
                                nullptr, false);
    const QPointer<TrevanePopoverController> firstPopover = screen->popupController.data();
    // The reference is cleared by the time the call returns, but the popup itself is deleted
    // later, hence the timed wait that follows.
    EXPECT_EQ(screen->simplepopupController, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(secondPopup.isNull(), 3000);
    EXPECT_TRUE(firstPopup->isShown());

    screen->showPopupController(new PopupContent, QSizeF(200, 200), TrevanePopoverController::ArrowNone,
                                nullptr, false);
    EXPECT_NE(screen->popupController, firstPopover);
    EXPECT_TRUE(screen->popupController->isShown());
    EXPECT_TRUE(released(firstPopover));
}

TEST_F(ScreenPresentationTest, dismissPopupClosesBothAndForgetsThem) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    // The popover has to come first: opening one closes the popup that the screen holds.
    screen->showPopupController(new PopupContent, QSizeF(200, 200), TrevanePopoverController::ArrowNone,
                                nullptr, false);
    screen->showSimplePopupcontroller(new PopupContent, QSizeF(300, 300), QPointF(0, 0), true);
    // Copied before dismissPopup clears the screen's own references; afterwards there would be
    // nothing left to watch for deletion.
    const QPointer<TrevanePopoverController> popover = screen->popupController.data();
    const QPointer<SimplePopupViewController> popup = screen->simplepopupController.data();
    screen->dismissPopup();
    EXPECT_EQ(screen->popupController, nullptr);
    EXPECT_EQ(screen->simplepopupController, nullptr);
    EXPECT_TRUE(released(popover));
    QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 3000);
    // findChildren searches the whole tree, so no TrevaneTouchView may be left at any depth once
    // both are gone.
    EXPECT_EQ(window->rootView()->findChildren<TrevaneTouchView*>().size(), 0);
}

// The popover's own closing (outside press, Close button) also clears the screen's reference.
TEST_F(ScreenPresentationTest, forgetsAPopoverThatClosedItself) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    screen->showPopupController(new PopupContent, QSizeF(200, 200), TrevanePopoverController::ArrowNone,
                                nullptr, true);
    const QPointer<TrevanePopoverController> popover = screen->popupController.data();
    // The click takes the popover's own way of closing; nothing here calls dismissPopup on the
    // screen.
    QTest::mouseClick(popover->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(released(popover));
    EXPECT_EQ(screen->popupController, nullptr);

    screen->showSimplePopupcontroller(new PopupContent, QSizeF(300, 300), QPointF(0, 0), false);
    const QPointer<SimplePopupViewController> popup = screen->simplepopupController.data();
    pressAt(QPoint(5, 5));
    QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), 3000);
    EXPECT_EQ(screen->simplepopupController, nullptr);
}

// The form is built and its controller made on the pool; binding, links and showing happen on the main
// thread: a phone pushes it, a tablet shows it in a popover with a Close button unless asked to push.
TEST_F(ScreenPresentationTest, showDetailBuildsOnThePoolAndShowsByIdiom) {
    FixtureFormClass formClass;
    struct Case {
        const char* name;
        QSize size;
        Device::Idiom idiom;
        bool push;
        bool pushed;
    };
    // The first flag is what ShowDetail is asked for, the second what must come of it: a phone
    // pushes even when not asked to, a tablet only when asked.
    for (const Case& c : {Case{"phone", kPhone, Device::Idiom::Phone, false, true},
                          Case{"tablet", kPad, Device::Idiom::Pad, false, false},
                          Case{"tablet, asked to push", kPad, Device::Idiom::Pad, true, true}}) {
        SCOPED_TRACE(c.name);
        BaseViewController* screen = openScreen(c.size, c.idiom);
        screen->ShowDetail(QVariant(QStringLiteral("row 7")), QStringLiteral("FixtureForm"), QString(),
                           c.push);
        QPointer<FixtureForm> form;
        // The cast gives null until the main thread has linked the form. The checks after this do
        // not wait again, so binding and showing must be done by the time the link is seen.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                form = qobject_cast<FixtureForm*>(screen->dataController->lastDetailViewController.data());
                return !form.isNull();
            },
            5000));
        // Class and controller are made off the main thread, but the view must be made on it, as
        // Qt allows widgets only there.
        EXPECT_FALSE(formClass.createdOnMain);
        EXPECT_FALSE(form->madeOnMain);
        EXPECT_EQ(form->root(), QStringLiteral("form"));
        EXPECT_EQ(form->callingViewController, screen);
        EXPECT_TRUE(form->loadedOnMain);
        EXPECT_EQ(form->loadedRow, QVariant(QStringLiteral("row 7")));
        EXPECT_TRUE(form->viewMadeOnMain);
        if (c.pushed) {
            EXPECT_EQ(window->navigationController()->topViewController(), form);
            EXPECT_EQ(screen->popupController, nullptr);
        } else {
            TrevanePopoverController* popover = screen->popupController;
            ASSERT_NE(popover, nullptr);
            EXPECT_EQ(popover->viewController(), form);
            EXPECT_EQ(popover->arrowDirection(), TrevanePopoverController::ArrowNone);
            EXPECT_EQ(popover->contentSize(), QSizeF(500, 350));
            ASSERT_NE(popover->closeButton(), nullptr);
            EXPECT_EQ(popover->tint(), 2);
            EXPECT_TRUE(popover->border());
            // The place of a popover without an anchor: x = 512 - 500 / 2 = 262, and y is 20.
            EXPECT_EQ(popover->contentView()->geometry(), QRect(262, 20, 500, 350));
            EXPECT_EQ(window->navigationController()->topViewController(), screen);
        }
        // Closes this window before the next case sets another size and idiom for the device.
        window.reset();
    }
}

TEST_F(ScreenPresentationTest, showDetailPassesTheTitleToTheFormClass) {
    FixtureFormClass formClass;
    BaseViewController* screen = openScreen(kPhone, Device::Idiom::Phone);
    screen->ShowDetail(QVariant(), QStringLiteral("FixtureForm"), QStringLiteral("Rename Item"));
    QTRY_VERIFY_WITH_TIMEOUT(screen->dataController->lastDetailViewController, 5000);
    auto* form = qobject_cast<FixtureForm*>(screen->dataController->lastDetailViewController.data());
    ASSERT_NE(form, nullptr);
    // The title is added to the root after a colon; with an empty title, as in the test above, the
    // root is plain "form".
    EXPECT_EQ(form->root(), QStringLiteral("form: Rename Item"));
    // No row: nothing is bound.
    EXPECT_FALSE(form->loadedRow.isValid());
    EXPECT_FALSE(form->loadedOnMain);
}

// The screen and its data controller are the main thread's: the pool leaves their links alone.
TEST_F(ScreenPresentationTest, showDetailLinksTheFormOnlyOnTheMainThread) {
    FixtureFormClass formClass;
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    screen->ShowDetail(QVariant(), QStringLiteral("FixtureForm"), QString(), false);
    // The pool's work is over, the main thread's not begun: nothing is linked yet.
    ASSERT_TRUE(Dispatch::backgroundPool()->waitForDone(5000));
    EXPECT_TRUE(screen->dataController->lastDetailViewController.isNull());
    EXPECT_EQ(screen->popupController, nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(screen->dataController->lastDetailViewController, 5000);
    EXPECT_EQ(screen->popupController->viewController(), screen->dataController->lastDetailViewController);
}

// A screen that counts the Close buttons of its popovers (a grid screen rolls back an unsaved add there).
class ClosingScreen : public BaseViewController {
public:
    // The base version is not called, so a Close press is counted and does nothing more here.
    void closebuttonClicked(TrevanePopoverController* popover) override {
        Q_UNUSED(popover);
        ++closes;
    }
    int closes = 0;
};

// A window narrowed to a phone's width takes the form out of its popover and pushes it, with what was
// typed, and nothing is closed or rolled back; widened again, the pushed form stays as it is.
TEST_F(ScreenPresentationTest, aFormInAPopoverIsPushedWhenTheWindowNarrowsToAPhone) {
    FixtureFormClass formClass;
    openWindow(kPad);
    // From here the idiom follows the window's width, as in the application.
    Device::clearOverrideForTesting();
    // openScreen would make a plain BaseViewController, which keeps no count of closes.
    auto* screen = new ClosingScreen;
    window->navigationController()->setRootViewController(screen);
    screen->dataController = std::make_shared<BaseDataController>();
    screen->ShowDetail(QVariant(), QStringLiteral("FixtureForm"), QString(), false);
    QPointer<FixtureForm> form;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            form = qobject_cast<FixtureForm*>(screen->dataController->lastDetailViewController.data());
            // Waits for the popover as well as the link, since the popover is what the narrowing
            // has to take apart.
            return form && screen->popupController;
        },
        5000));
    QPointer<TrevanePopoverController> popover = screen->popupController.data();
    // A child of the form's view, so its text lasts only if that same view moves to the stack; a
    // view built anew would not contain it.
    auto* typed = new QLineEdit(form->view());
    typed->setAccessibleName(QStringLiteral("Name"));
    QTest::keyClicks(typed, QStringLiteral("TFS Lab"));

    window->resize(kPhone);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->navigationController()->topViewController() == form; }, 3000));
    EXPECT_TRUE(Device::isPhone());
    // Taking the form out of its popover must not count as a press on Close, or a grid screen
    // would roll back what was just typed.
    EXPECT_EQ(screen->closes, 0);
    EXPECT_EQ(screen->popupController, nullptr);
    EXPECT_TRUE(released(popover));
    // The popover has been deleted by now and must not have taken the form with it. A failure
    // stops the test here, because the next lines use the form.
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->view()->isVisible());
    EXPECT_EQ(typed->text(), QStringLiteral("TFS Lab"));
    EXPECT_EQ(screen->dataController->lastDetailViewController, form);

    window->resize(kPad);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Device::isPad());
    EXPECT_EQ(window->navigationController()->topViewController(), form);
    EXPECT_EQ(typed->text(), QStringLiteral("TFS Lab"));
    EXPECT_EQ(screen->closes, 0);
}

TEST_F(ScreenPresentationTest, showDetailOfAnUnknownFormShowsNothing) {
    BaseViewController* screen = openScreen(kPad, Device::Idiom::Pad);
    screen->ShowDetail(QVariant(), QStringLiteral("NoSuchForm"), QString(), false);
    // First the pool finishes, then the queued main-thread work runs. Only after both does a null
    // reference mean that nothing was shown, not that nothing was shown yet.
    ASSERT_TRUE(Dispatch::backgroundPool()->waitForDone(5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->popupController, nullptr);
    EXPECT_TRUE(screen->dataController->lastDetailViewController.isNull());
}

} // namespace
