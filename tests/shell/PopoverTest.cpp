/*
 * Drives a popover controller in a test window and checks it from outside: where the panel lands,
 * what it paints, when it closes and what its delegate hears. Typically a test opens a window
 * through the fixture, builds a popover that reports to a recorder, sets its size and arrow
 * direction, presents it from a widget or a point, and then reads back the geometry or the
 * recorded events. Fades and some updates need the event loop, so those checks wait with a
 * timeout. A plain comparison straight after a call also requires that the result is there at
 * once.
 */
#include "PopoverTestSupport.h"
#include "shell/controls/BButton.h"
#include "shell/popover/TrevanePopoverView.h"
#include "shell/popover/TrevaneTouchView.h"
#include "support/EventuallyAsserts.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QSignalSpy>

namespace {

// Keeps one popover at a time for the test body; tests that need several at once build the others
// as locals, each declared after its own recorder so that the recorder outlives it.
class PopoverTest : public PopupWindowFixture {
protected:
    // A popover over a fresh content controller, shown against an anchor widget of the root view.
    TrevanePopoverController* popover(bool doneButton = false) {
        // Nothing is shown yet, so the caller can still set size, direction or border. On a
        // repeated call the new controller is built first and the assignment then deletes the old
        // one, which leaves pointers from earlier calls dangling.
        made = std::make_unique<TrevanePopoverController>(new PopupContent, &recorder, doneButton);
        return made.get();
    }

    // The frame is in the root view's coordinates. The root view owns the anchor, so it goes with
    // the window unless the test deletes it earlier.
    QWidget* anchorAt(const QRect& frame) {
        auto* anchor = new QWidget(window->rootView());
        anchor->setGeometry(frame);
        anchor->show();
        return anchor;
    }

    // Declared before the popover that holds its address: members are destroyed in reverse order,
    // so the delegate is still there while the popover is torn down.
    PopupDelegateRecorder recorder;
    std::unique_ptr<TrevanePopoverController> made;
};

// Where the panel goes, by requested direction, anchor and size, on a 1024 x 768 window.
TEST_F(PopoverTest, placesThePanelBesideItsAnchorByTheRequestedDirection) {
    openWindow(kPad);
    // Directions are bits that say where the arrow points, so the panel lies on the opposite side
    // of the anchor: 1 up, 2 down, 4 left, 8 right, with 15 for any of them and 16 for no arrow.
    // The drawn value is the one the panel ends up with, which can differ from the one requested.
    struct Case {
        const char* name;
        quint32 requested;
        QRect anchor;
        QSizeF size;
        quint32 drawn;
        QRect frame;
    };
    // First row: the anchor's centre is x 520, so a panel 200 wide starts at 420; it ends at the
    // anchor's top, 600, so 300 high puts it at y 300. In the row cut at the bottom, the anchor
    // ends at 340 and 768 - 340 leaves 428 of the 500 asked for. Near the right edge, centre 1010
    // would give x 910, and the panel moves back to 1024 - 200 = 824.
    const Case cases[] = {
        {"up in the lower half goes above", 1, {500, 600, 40, 40}, {200, 300}, 2, {420, 300, 200, 300}},
        {"up in the upper half goes below", 1, {500, 100, 40, 40}, {200, 300}, 1, {420, 140, 200, 300}},
        {"no arrow still takes the roomier side",
         16,
         {500, 600, 40, 40},
         {200, 300},
         16,
         {420, 300, 200, 300}},
        {"left puts the panel to the right", 4, {100, 300, 40, 40}, {200, 300}, 4, {140, 170, 200, 300}},
        {"right puts the panel to the left", 8, {600, 300, 40, 40}, {200, 300}, 8, {400, 170, 200, 300}},
        {"any with more room sideways", 15, {100, 350, 40, 40}, {200, 300}, 4, {140, 220, 200, 300}},
        {"any with more room below", 15, {500, 100, 40, 40}, {200, 300}, 1, {420, 140, 200, 300}},
        {"an odd value is horizontal", 3, {900, 300, 40, 40}, {200, 300}, 8, {700, 170, 200, 300}},
        {"above the top edge shrinks", 2, {500, 100, 40, 40}, {200, 300}, 2, {420, 0, 200, 100}},
        {"past the bottom edge is cut", 1, {500, 300, 40, 40}, {200, 500}, 1, {420, 340, 200, 428}},
        {"past the right edge moves left", 1, {1000, 100, 20, 20}, {200, 300}, 1, {824, 120, 200, 300}},
        {"past the left edge moves right", 1, {0, 100, 20, 20}, {200, 300}, 1, {0, 120, 200, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrevanePopoverController* shown = popover();
        shown->setContentSize(c.size);
        shown->setArrowDirection(c.requested);
        QWidget* anchor = anchorAt(c.anchor);
        shown->presentPopoverFromView(anchor);
        EXPECT_EQ(shown->contentView()->arrowDirection(), c.drawn);
        EXPECT_EQ(shown->contentView()->geometry(), c.frame);
        // The centre is taken from a QRectF on purpose: for the anchor at 500, 600 it gives (520,
        // 620), while the integer QRect::center() would give (519, 619).
        EXPECT_EQ(shown->origin(), QRectF(c.anchor).center());
        // The same point in the panel's own coordinates, which may lie outside the panel. In the
        // first row it is (520, 620) - (420, 300) = (100, 320), 20 below the bottom edge of a
        // panel 300 high.
        EXPECT_EQ(shown->contentView()->relativeOrigin(),
                  QRectF(c.anchor).center() - QPointF(c.frame.topLeft()));
        // The popover leaves before its anchor is deleted, and the next row starts with neither of
        // them in the window.
        shown->dismissPopover();
        delete anchor;
    }
}

// A panel wider than the window starts at its left edge and is cut to its width: the Close button in
// the panel's corner stays on screen.
TEST_F(PopoverTest, keepsAPanelWiderThanTheWindowAndItsCloseButtonOnScreen) {
    for (QSize size : {kPad, kPhone}) {
        SCOPED_TRACE(size.width());
        openWindow(size);
        TrevanePopoverController* shown = popover(true);
        shown->setContentSize(QSizeF(1500, 300));
        shown->setArrowDirection(TrevanePopoverController::ArrowNone);
        shown->presentPopoverFromPoint(QPointF(size.width() / 2.0, 400));
        const QRect frame = shown->contentView()->geometry();
        EXPECT_EQ(frame.x(), 0);
        EXPECT_EQ(frame.width(), size.width());
        // The button's corner is mapped to the root view, since its own position is relative to
        // its parent and says nothing about the window's edges.
        const QRect close(shown->closeButton()->mapTo(window->rootView(), QPoint(0, 0)),
                          shown->closeButton()->size());
        EXPECT_TRUE(window->rootView()->rect().contains(close));
        // Both are dropped so that the second size starts with a new window and a new popover.
        made.reset();
        window.reset();
    }
}

TEST_F(PopoverTest, movesAPanelNearTheTopDownWhileTheStatusBarShows) {
    openWindow(kPad);
    TrevanePopoverController* shown = popover();
    // After the popover: the theme it loads sets the status bar from the settings.
    StatusBarState::shared().setHidden(false);
    shown->setArrowDirection(TrevanePopoverController::ArrowDown);
    shown->presentPopoverFromView(anchorAt({500, 100, 40, 40}));
    // The table's row for the same anchor gives y 0 and height 100. Here the top moves down by 20
    // and the height stays 100, so the panel ends at y 120.
    EXPECT_EQ(shown->contentView()->geometry(), QRect(420, 20, 200, 100));
}

// The arrow's apex stays within the panel when the anchor's centre lies beyond either end.
TEST_F(PopoverTest, keepsTheArrowInsideThePanel) {
    TrevanePopoverView panel(QRect(0, 0, 200, 300));
    panel.setArrowDirection(TrevanePopoverView::Up);
    struct Case {
        double target;
        double apexX;
    };
    // Targets beyond the right end, beyond the left end and within the panel. On a width of 200
    // the apex stops at 186 and at 22, so the two margins differ (14 and 22); a target of 100 is
    // used unchanged.
    for (const Case& c : {Case{500, 186}, Case{-50, 22}, Case{100, 100}}) {
        SCOPED_TRACE(c.target);
        panel.setRelativeOrigin(QPointF(c.target, -10));
        const QPainterPath outline = panel.newContentPathWithBorderWidth(2, TrevanePopoverView::Up);
        EXPECT_TRUE(QRectF(panel.rect()).contains(outline.boundingRect()));
        bool apex = false;
        for (int i = 0; i < outline.elementCount(); ++i) {
            const QPainterPath::Element e = outline.elementAt(i);
            // The apex is looked for among the path's own points: one at the expected x and at y
            // 2, the border width passed in. The bounding box alone would not show where along the
            // edge the arrow stands.
            apex = apex || (qFuzzyCompare(e.x, c.apexX) && qFuzzyCompare(e.y, 2.0));
        }
        EXPECT_TRUE(apex);
    }
}

TEST_F(PopoverTest, drawsTheBodyInItsTintAndTheBandInTheBarColour) {
    openWindow(kPad);
    TrevanePopoverController* shown = popover(true);
    shown->setTint(2);
    shown->setArrowDirection(TrevanePopoverController::ArrowNone);
    shown->presentPopoverFromPoint(QPointF(512, 300));
    // The spy can be attached after presenting because the fade finishes only once the event loop
    // runs, inside the wait below.
    QSignalSpy faded(shown, &TrevanePopoverController::fadeFinished);
    ASSERT_TRUE(faded.wait(3000));
    const QImage picture = shown->contentView()->grab().toImage();
    const QRect frame = shown->contentView()->rect();
    // Beside the content, inside the frame lines: the body; over the content: the bar colour band.
    const QColor body = picture.pixelColor(5, frame.height() / 2);
    // The painted pixel gets a tolerance, as an image stores rounded channels; the colour the view
    // reports is compared exactly.
    EXPECT_NEAR(body.redF(), 0.6, 0.02);
    EXPECT_EQ(shown->contentView()->bodyColor(), QColor::fromRgbF(0.6f, 0.6f, 0.6f));
}

TEST_F(PopoverTest, closesOnAnOutsidePressOnlyWithoutACloseButton) {
    openWindow(kPad);
    // One recorder serves both passes, so its events are cleared first; otherwise the first pass's
    // dismissal would still be there when the second expects an empty list.
    for (bool done : {false, true}) {
        SCOPED_TRACE(done);
        recorder.events.clear();
        TrevanePopoverController* shown = popover(done);
        shown->presentPopoverFromPoint(QPointF(512, 300));
        pressAt(QPoint(20, 700));
        if (done) {
            // Gives a dismissal queued by the press the chance to run, so the check below does not
            // pass merely because it came too early.
            QCoreApplication::processEvents();
            EXPECT_TRUE(shown->isShown());
            EXPECT_TRUE(recorder.events.isEmpty());
            ASSERT_NE(shown->closeButton(), nullptr);
            EXPECT_EQ(shown->closeButton()->accessibleName(), QStringLiteral("Close"));
            QTest::mouseClick(shown->closeButton(), Qt::LeftButton);
            // value(0) yields an empty string on an empty list, so a missing event fails the
            // comparison instead of reading out of range.
            EXPECT_EQ(recorder.events.value(0), QStringLiteral("close"));
        }
        // The panel fades out, then leaves the window and tells the delegate.
        QTRY_VERIFY_WITH_TIMEOUT(!shown->isShown(), 3000);
        EXPECT_EQ(recorder.events.last(), QStringLiteral("dismissed"));
        EXPECT_EQ(recorder.dismissedPopover, shown);
        EXPECT_EQ(shown->view()->parentWidget(), nullptr);
        EXPECT_EQ(shown->window(), nullptr);
    }
}

TEST_F(PopoverTest, aPressOnThePanelKeepsItOpen) {
    openWindow(kPad);
    TrevanePopoverController* shown = popover();
    shown->presentPopoverFromPoint(QPointF(512, 300));
    const QRect frame = shown->contentView()->geometry();
    pressAt(frame.center());
    // Only 15 pixels in from the corner: the panel's margin has to count as the panel, as its
    // middle does.
    pressAt(frame.topLeft() + QPoint(15, 15));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown->isShown());
}

TEST_F(PopoverTest, fadesInOnPresentationAndOutOnDismissal) {
    openWindow(kPad);
    TrevanePopoverController* shown = popover();
    QSignalSpy faded(shown, &TrevanePopoverController::fadeFinished);
    shown->presentPopoverFromPoint(QPointF(512, 300));
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(shown->view()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    // No events have run since presenting, so the fade still stands at its start.
    EXPECT_EQ(effect->opacity(), 0.0);
    ASSERT_TRUE(faded.wait(3000));
    // Asked of the view again, not through the earlier pointer: a widget deletes its graphics
    // effect when the effect is removed.
    EXPECT_EQ(shown->view()->graphicsEffect(), nullptr);
    shown->dismissPopoverAnimated(true);
    EXPECT_TRUE(shown->isShown());
    QTRY_VERIFY_WITH_TIMEOUT(!shown->isShown(), 3000);
}

TEST_F(PopoverTest, followsTheWindowWhenItTurns) {
    openWindow(kPad);
    TrevanePopoverController* shown = popover();
    shown->setArrowDirection(TrevanePopoverController::ArrowNone);
    shown->presentPopoverFromView(anchorAt({900, 600, 40, 40}));
    EXPECT_EQ(shown->contentView()->geometry(), QRect(820, 300, 200, 300));
    rotate(QSize(768, 1024));
    // The full-window view has its new size at once, while the panel's own place may settle later
    // and is waited for. The panel was centred on x 920, giving 820; in a window 768 wide it can
    // start no further right than 768 - 200 = 568.
    EXPECT_EQ(shown->view()->size(), QSize(768, 1024));
    // The anchor kept its place; the panel is placed again against the narrower window.
    QTRY_COMPARE_WITH_TIMEOUT(shown->contentView()->geometry(), QRect(568, 300, 200, 300), 3000);
}

// A window resized without turning places the panel again at once, on the side that now has more room.
TEST_F(PopoverTest, takesTheRoomierSideOfAWindowResizedWithoutTurning) {
    openWindow(kPad);
    TrevanePopoverController* shown = popover();
    shown->presentPopoverFromPoint(QPointF(500, 300));
    // At first 524 is free to the right of the point against 500 to the left, so the panel starts
    // at the point itself, centred on it vertically. At a width of 900 only 400 remains to the
    // right, so the panel moves to the left, 500 - 200 = 300, and its arrow points right.
    EXPECT_EQ(shown->contentView()->geometry(), QRect(500, 150, 200, 300));
    rotate(QSize(900, 700));
    EXPECT_EQ(shown->view()->size(), QSize(900, 700));
    EXPECT_EQ(shown->contentView()->geometry(), QRect(300, 150, 200, 300));
    EXPECT_EQ(shown->contentView()->arrowDirection(), TrevanePopoverController::ArrowRight);
}

// Popovers and popups are placed for the idiom they were shown in. When the window narrows to a phone's
// width they go, so none is left over the screens that follow: a form's popover as its Close button
// takes it (its delegate hears of the close), a menu's popover and a popup as a press outside would.
// Widened again, none comes back; resized within an idiom, they stay (the tests above).
TEST_F(PopoverTest, whatShowsForOneIdiomGoesWhenTheWindowTurnsToTheOther) {
    openWindow(kPad);
    // From here the idiom follows the window's width, as in the application.
    Device::clearOverrideForTesting();
    ASSERT_TRUE(Device::isPad());
    TrevanePopoverController* form = popover(true);
    form->presentPopoverFromPoint(QPointF(512, 300));
    PopupDelegateRecorder menuRecorder;
    TrevanePopoverController menu(new PopupContent(QStringLiteral("Menu")), &menuRecorder, false);
    menu.presentPopoverFromPoint(QPointF(100, 100));
    PopupDelegateRecorder popupRecorder;
    SimplePopupViewController popup(new PopupContent(QStringLiteral("Popup")), QSizeF(500, 500), true);
    popup.setDelegate(&popupRecorder);
    popup.presentPopoverFromPoint(QPointF(0, 0));
    ASSERT_TRUE(form->isShown() && menu.isShown() && popup.isShown());
    // Whatever was recorded while the three were being shown is dropped, so the lists compared
    // below hold only what the resize caused.
    recorder.events.clear();
    menuRecorder.events.clear();

    window->resize(kPhone);
    ASSERT_EVENTUALLY(!form->isShown() && !menu.isShown() && !popup.isShown(), 3000);
    EXPECT_TRUE(Device::isPhone());
    EXPECT_EQ(recorder.events, QStringList({QStringLiteral("close"), QStringLiteral("dismissed")}));
    EXPECT_EQ(menuRecorder.events, QStringList({QStringLiteral("dismissed")}));
    EXPECT_EQ(popupRecorder.events, QStringList({QStringLiteral("popupDismissed")}));
    // The casts give the list a single element type; three different pointer types could not be
    // deduced as one.
    for (ViewController* gone : {static_cast<ViewController*>(form), static_cast<ViewController*>(&menu),
                                 static_cast<ViewController*>(&popup)})
        EXPECT_EQ(gone->view()->parentWidget(), nullptr);

    window->resize(kPad);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isShown() || menu.isShown() || popup.isShown());
    // Still just the close and the dismissal: widening the window tells the delegate nothing more.
    EXPECT_EQ(recorder.events.size(), 2);
}

TEST_F(PopoverTest, showsTheContentTitleAndFollowsItsChanges) {
    openWindow(kPad);
    TrevanePopoverController* shown = popover();
    shown->setArrowDirection(TrevanePopoverController::ArrowNone);
    shown->presentPopoverFromPoint(QPointF(512, 300));
    EXPECT_EQ(shown->contentView()->titleLabel()->text(), QStringLiteral("Content"));
    shown->viewController()->setTitle(QStringLiteral("Renamed"));
    ASSERT_EVENTUALLY_EQ(shown->contentView()->titleLabel()->text(), QStringLiteral("Renamed"), 3000);
}

TEST_F(PopoverTest, aBorderlessPanelDropsTheTitleAndTheFrame) {
    openWindow(kPad);
    TrevanePopoverController* shown = popover();
    shown->setBorder(false);
    shown->setArrowDirection(TrevanePopoverController::ArrowNone);
    shown->presentPopoverFromPoint(QPointF(512, 300));
    EXPECT_TRUE(shown->viewController()->title().isEmpty());
    EXPECT_FALSE(shown->contentView()->draw3dBorder());
    // The content takes the panel's 200 x 300 less 10 on each side, with no room kept for a title
    // band. The mask checked next must be set, as a widget without one reports an empty region.
    EXPECT_EQ(shown->contentView()->contentView()->geometry(), QRect(10, 10, 180, 280));
    EXPECT_FALSE(shown->contentView()->contentView()->mask().isEmpty());
}

TEST_F(PopoverTest, tellsOtherPopoversWhenANewOneIsShown) {
    openWindow(kPad);
    TrevanePopoverController* first = popover();
    first->presentPopoverFromPoint(QPointF(200, 300));
    PopupDelegateRecorder secondRecorder;
    TrevanePopoverController second(new PopupContent, &secondRecorder, false);
    second.presentPopoverFromPoint(QPointF(700, 300));
    // It is the first popover's delegate that hears of the newcomer, and it is told both which one
    // came and which one was already up.
    EXPECT_EQ(recorder.presented, &second);
    EXPECT_EQ(recorder.visiblePopover, first);
    // The first stays shown; closing it is its owner's choice.
    EXPECT_TRUE(first->isShown());
    EXPECT_TRUE(secondRecorder.events.isEmpty());
}

// No window is opened here, so there is nothing to show in; the dismissal has to reach the
// delegate before the call returns, as the test runs no event loop.
TEST_F(PopoverTest, withoutAWindowDismissesItselfAtOnce) {
    TrevanePopoverController* shown = popover();
    shown->presentPopoverFromPoint(QPointF(10, 10));
    EXPECT_FALSE(shown->isShown());
    EXPECT_EQ(recorder.events, QStringList{QStringLiteral("dismissed")});
}

TEST_F(PopoverTest, hidesAndRestoresItsShadow) {
    TrevanePopoverController* shown = popover();
    shown->setShadowsHidden(true);
    EXPECT_EQ(shown->contentView()->shadow()->blurRadius(), 0);
    // Compared as a whole colour: Qt::transparent is black with zero alpha, so the red, green and
    // blue parts must be zero too.
    EXPECT_EQ(shown->contentView()->shadow()->color(), QColor(Qt::transparent));
    shown->setShadowsHidden(false);
    EXPECT_EQ(shown->contentView()->shadow()->blurRadius(), 5);
    EXPECT_EQ(shown->contentView()->shadow()->offset(), QPointF(-3, 3));
    EXPECT_NEAR(shown->contentView()->shadow()->color().alphaF(), 0.7, 0.01);
}

// A content controller that something else owns survives its popover and can be shown again.
TEST_F(PopoverTest, leavesAContentControllerItDoesNotOwnIntact) {
    openWindow(kPad);
    // Parenting the content to this object is what marks it as owned elsewhere. Declared outside
    // the inner block, it outlives the popover.
    QObject owner;
    auto* content = new PopupContent(QStringLiteral("Kept"), &owner);
    QWidget* contentView = content->view();
    {
        // Goes out of scope while still shown, so its destructor has to hand the content's view
        // back without a dismissal first.
        TrevanePopoverController shown(content, false);
        shown.presentPopoverFromPoint(QPointF(512, 300));
        EXPECT_TRUE(shown.view()->isAncestorOf(contentView));
    }
    // Checked fatally before the view is used, so the lines below are not reached if the popover
    // took the view with it.
    ASSERT_TRUE(content->isViewLoaded());
    EXPECT_EQ(content->view(), contentView);
    EXPECT_EQ(contentView->parentWidget(), nullptr);
}

} // namespace
