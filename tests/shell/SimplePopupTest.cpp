/*
 * Shows simple popups in a test window and checks their placement, fading, closing, border and
 * ownership of the content. A popup's own view covers the whole window, and the panel with the
 * content sits inside it. Presenting starts a fade that needs the event loop, so tests wait for
 * its signal where the finished look matters. A recorder acts as delegate and notes the
 * dismissals.
 */
#include "PopoverTestSupport.h"
#include "platform/NavigationController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationViewController.h"
#include "platform/ui/ViewBorder.h"
#include "shell/controls/BButton.h"
#include "shell/popover/TrevaneTouchView.h"
#include "shell/theme/ThemeColors.h"

#include <QGraphicsDropShadowEffect>
#include <QSignalSpy>

namespace {

class SimplePopupTest : public PopupWindowFixture {
protected:
    // The returned pointer is borrowed: the fixture owns the popup, and the next call or a reset
    // of the member destroys it.
    SimplePopupViewController* popup(QSizeF size, bool border = false) {
        made = std::make_unique<SimplePopupViewController>(new PopupContent, size, border);
        made->setDelegate(&recorder);
        return made.get();
    }

    PopupDelegateRecorder recorder;
    // Declared after the recorder and so destroyed before it, which keeps the popup's delegate
    // valid for the popup's whole life.
    std::unique_ptr<SimplePopupViewController> made;
};

// Size cuts and placement by idiom: a tablet keeps margins, a phone takes the whole window.
TEST_F(SimplePopupTest, placesThePanelAtItsPointOrCentred) {
    // A point of (0, 0) asks for a centred panel; other points give its top-left corner.
    struct Case {
        const char* name;
        QSize window;
        Device::Idiom idiom;
        QSizeF size;
        QPointF point;
        QRect frame;
    };
    // The tablet window is 1024 by 768. A height of 800 is cut to 708, which leaves 30 above and
    // below, and a width of 1100 is cut to 1004. At x = 30 that panel would end at 1034, so it
    // moves left to 20; at x = 10 it ends at 1014 and stays. A panel 300 wide at x = 900 moves to
    // 724. The bottom edge gets no such correction: 700 + 200 runs past 768 and is kept.
    const Case cases[] = {
        {"tablet dialog centred with margins",
         kPad,
         Device::Idiom::Pad,
         {400, 800},
         {0, 0},
         {312, 30, 400, 708}},
        {"tablet small popup centred", kPad, Device::Idiom::Pad, {500, 500}, {0, 0}, {262, 134, 500, 500}},
        {"phone dialog fills the window", kPhone, Device::Idiom::Phone, {400, 800}, {0, 0}, {0, 0, 390, 700}},
        {"too wide at (30, 10) moves left",
         kPad,
         Device::Idiom::Pad,
         {1100, 300},
         {30, 10},
         {20, 10, 1004, 300}},
        {"too wide at (10, 10) stays", kPad, Device::Idiom::Pad, {1100, 300}, {10, 10}, {10, 10, 1004, 300}},
        {"right edge meets the window's",
         kPad,
         Device::Idiom::Pad,
         {300, 200},
         {900, 100},
         {724, 100, 300, 200}},
        {"no correction at the bottom",
         kPad,
         Device::Idiom::Pad,
         {200, 200},
         {100, 700},
         {100, 700, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openWindow(c.window, c.idiom);
        SimplePopupViewController* shown = popup(c.size);
        shown->presentPopoverFromPoint(c.point);
        // The popup's view fills the window even when the panel is small, which lets it receive
        // presses outside the panel.
        EXPECT_EQ(shown->view()->geometry(), QRect(QPoint(0, 0), c.window));
        EXPECT_EQ(shown->contentView()->geometry(), c.frame);
        EXPECT_EQ(shown->viewController()->view()->size(), c.frame.size());
        // The popup is destroyed before the window it was shown in, and the next case opens a
        // window of its own.
        made.reset();
        window.reset();
    }
}

TEST_F(SimplePopupTest, closesOnAnOutsidePressUnlessAutoCloseIsOff) {
    openWindow(kPad);
    for (bool autoCloseOff : {true, false}) {
        SCOPED_TRACE(autoCloseOff);
        recorder.events.clear();
        SimplePopupViewController* shown = popup(QSizeF(300, 300));
        shown->setDisableAutoClose(autoCloseOff);
        shown->presentPopoverFromPoint(QPointF(0, 0));
        // A press on the panel never closes it.
        pressAt(shown->contentView()->geometry().center());
        // The panel covers 300 by 300 from (362, 234), so this point lies outside it.
        pressAt(QPoint(10, 10));
        QCoreApplication::processEvents();
        if (autoCloseOff) {
            EXPECT_TRUE(shown->isShown());
            EXPECT_TRUE(recorder.events.isEmpty());
            // The popup stays open here; the next pass replaces it through popup().
            continue;
        }
        // An outside press closes the popup with some delay, so the test waits. Afterwards the
        // delegate has been told exactly once and the view is detached from the window.
        QTRY_VERIFY_WITH_TIMEOUT(!shown->isShown(), 3000);
        EXPECT_EQ(recorder.events, QStringList{QStringLiteral("popupDismissed")});
        EXPECT_EQ(recorder.dismissedPopup, shown);
        EXPECT_EQ(shown->view()->parentWidget(), nullptr);
    }
}

TEST_F(SimplePopupTest, fadesInToFullOpacity) {
    openWindow(kPad);
    SimplePopupViewController* shown = popup(QSizeF(300, 300));
    // The spy is connected before the popup is presented, so the end of the fade cannot be missed.
    QSignalSpy faded(shown, &SimplePopupViewController::fadeFinished);
    shown->presentPopoverFromPoint(QPointF(0, 0));
    // The fade works through a graphics effect on the popup's view. It is there right after
    // presenting and removed at the end, which leaves the view fully opaque.
    ASSERT_NE(shown->view()->graphicsEffect(), nullptr);
    ASSERT_TRUE(faded.wait(3000));
    EXPECT_EQ(shown->view()->graphicsEffect(), nullptr);
    // Without animation the popup is closed when the call returns, so no wait follows.
    shown->dismissPopoverAnimated(false);
    EXPECT_FALSE(shown->isShown());
}

TEST_F(SimplePopupTest, staysCentredWhenTheWindowTurns) {
    openWindow(kPad, Device::Idiom::Pad);
    SimplePopupViewController* shown = popup(QSizeF(400, 800), true);
    shown->presentPopoverFromPoint(QPointF(0, 0));
    EXPECT_EQ(shown->contentView()->geometry(), QRect(312, 30, 400, 708));
    rotate(QSize(768, 1024));
    EXPECT_EQ(shown->view()->size(), QSize(768, 1024));
    // The layout starts again from the requested size, not from the height of 708 cut earlier: in
    // a window 1024 high the full 800 fits. The centre gives (768 - 400) / 2 = 184 and (1024 -
    // 800) / 2 = 112. The popup's view has its new size at once, while the panel may take a moment
    // to arrive.
    QTRY_COMPARE_WITH_TIMEOUT(shown->contentView()->geometry(), QRect(184, 112, 400, 800), 3000);
}

// A window resized without turning lays the popup out again at once, without a move.
TEST_F(SimplePopupTest, followsAWindowResizedWithoutTurning) {
    openWindow(kPad, Device::Idiom::Pad);
    SimplePopupViewController* shown = popup(QSizeF(300, 200));
    shown->presentPopoverFromPoint(QPointF(0, 0));
    EXPECT_EQ(shown->contentView()->geometry(), QRect(362, 284, 300, 200));
    // The width stays the larger side, so this is no turn. The new origin is (900 - 300) / 2 = 300
    // and (700 - 200) / 2 = 250, compared without a wait.
    rotate(QSize(900, 700));
    EXPECT_EQ(shown->view()->size(), QSize(900, 700));
    EXPECT_EQ(shown->contentView()->geometry(), QRect(300, 250, 300, 200));
}

// The border and the shadow hang on the panel, not on the view that fills the window.
TEST_F(SimplePopupTest, aBorderedPanelHasTheBarColourFrameAndAShadow) {
    openWindow(kPad);
    SimplePopupViewController* shown = popup(QSizeF(300, 300), true);
    shown->presentPopoverFromPoint(QPointF(0, 0));
    ViewBorder* border = ViewBorder::of(shown->contentView());
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->borderWidth(), 5);
    EXPECT_EQ(border->color(), ThemeColors::toolbarColor());
    EXPECT_EQ(border->geometry(), shown->contentView()->rect());
    EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect*>(shown->contentView()->graphicsEffect()), nullptr);
    // The frame lies over the content's edge.
    QSignalSpy faded(shown, &SimplePopupViewController::fadeFinished);
    // The picture is taken after the fade, because a half-transparent popup would mix the frame's
    // colour with what lies behind it.
    ASSERT_TRUE(faded.wait(3000));
    const QImage picture = window->grab().toImage();
    // Two pixels in from the left edge and halfway down, which is inside the frame of width 5.
    const QPoint edge = shown->contentView()->geometry().topLeft() + QPoint(2, 150);
    EXPECT_EQ(picture.pixelColor(edge).rgb(), ThemeColors::toolbarColor().rgb());
    made.reset();
    // This popup is never presented, so the check covers the state its constructor leaves.
    SimplePopupViewController* plain = popup(QSizeF(300, 300), false);
    EXPECT_EQ(ViewBorder::of(plain->contentView()), nullptr);
    EXPECT_EQ(plain->contentView()->graphicsEffect(), nullptr);
}

// The content controller gets a Done item, shown wherever its navigation item is.
TEST_F(SimplePopupTest, givesTheContentADoneItemThatClosesThePopupAtOnce) {
    openWindow(kPad);
    auto* screen = new PopupContent(QStringLiteral("Stacked"));
    auto* stack = new NavigationViewController(screen);
    // Lives on the stack and so is destroyed before the fixture's window and recorder.
    SimplePopupViewController shown(stack, QSizeF(400, 400), true);
    shown.setDelegate(&recorder);
    shown.presentPopoverFromPoint(QPointF(0, 0));
    // The Done item belongs to the navigation item of the controller the popup shows.
    auto* done = qobject_cast<BButton*>(stack->rightBarButtonItem());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->accessibleName(), QStringLiteral("Done"));
    ASSERT_NE(stack->navigation(), nullptr);
    EXPECT_EQ(stack->navigation()->navigationBar()->title(), QStringLiteral("Stacked"));
    // No events are processed between the click and the checks, so the popup must close and tell
    // its delegate within the click itself.
    done->click();
    EXPECT_FALSE(shown.isShown());
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("popupDismissed")});
}

// A content controller that something else owns survives its popup and can be shown again.
TEST_F(SimplePopupTest, leavesAContentControllerItDoesNotOwnIntact) {
    openWindow(kPad);
    // The content's QObject parent is what marks it as owned elsewhere. It is declared outside the
    // inner block and so outlives the popup.
    QObject owner;
    auto* content = new PopupContent(QStringLiteral("Kept"), &owner);
    QWidget* contentView = content->view();
    {
        // The popup is destroyed at the end of this block while still shown, without being
        // dismissed first.
        SimplePopupViewController shown(content, QSizeF(300, 200));
        shown.presentPopoverFromPoint(QPointF(0, 0));
        EXPECT_TRUE(shown.view()->isAncestorOf(contentView));
    }
    ASSERT_TRUE(content->isViewLoaded());
    EXPECT_EQ(content->view(), contentView);
    // The content's view must be taken out of the panel before the panel is deleted, since a
    // QWidget deletes its children with it.
    EXPECT_EQ(contentView->parentWidget(), nullptr);
}

// No window is opened here, so there is nothing to present in. The popup must not stay marked as
// shown, and the delegate still hears of the dismissal before the call returns.
TEST_F(SimplePopupTest, withoutAWindowDismissesItselfAtOnce) {
    SimplePopupViewController* shown = popup(QSizeF(100, 100));
    shown->presentPopoverFromPoint(QPointF(0, 0));
    EXPECT_FALSE(shown->isShown());
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("popupDismissed")});
}

} // namespace
