/*
 * Puts popovers and popups through awkward sequences: a second dismissal, a show during the
 * fade-out, a deleted anchor, zero and negative sizes, and menus that are too large or empty. A
 * test opens a window of fixed size and idiom, presents from a point or a view, then checks state,
 * callbacks or geometry. Fades need the event loop, so tests that depend on one wait with a time
 * limit before they look. The controllers sit in unique_ptr locals and are gone before TearDown
 * destroys the window.
 */
#include "PopoverTestSupport.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "shell/menus/MenuItem.h"
#include "shell/menus/VerticalMenuViewController.h"
#include "support/EventuallyAsserts.h"

#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Odd requests to popovers and popups: they must neither crash nor leave anything half shown.
class PopupEdgeCaseTest : public PopupWindowFixture {};

TEST_F(PopupEdgeCaseTest, dismissingTwiceRunsEveryCompletionAndTellsTheDelegateOnce) {
    openWindow(kPad, Device::Idiom::Pad);
    // Declared before the popover's owner, the recorder is destroyed after it, so the delegate
    // pointer stays valid for the popover's whole life.
    PopupDelegateRecorder recorder;
    auto* popover = new TrevanePopoverController(new PopupContent, &recorder, false);
    const std::unique_ptr<TrevanePopoverController> owned(popover);
    popover->presentPopoverFromPoint(QPointF(500, 300));
    int first = 0;
    int second = 0;
    popover->dismissPopoverAnimated(true, [&] { ++first; });
    popover->dismissPopoverAnimated(true, [&] { ++second; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popover->isShown(); }, 2000));
    ASSERT_EVENTUALLY_EQ(first + second, 2, 2000);
    // The sum could also reach 2 by one completion running twice, so each counter is checked by
    // itself.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(recorder.events.count(QStringLiteral("dismissed")), 1);

    // Dismissing a popover that is no longer shown only runs the completion.
    int third = 0;
    popover->dismissPopoverAnimated(true, [&] { ++third; });
    // No wait comes before this check, so the completion has to run inside the call, even though
    // animation was asked for.
    EXPECT_EQ(third, 1);
}

TEST_F(PopupEdgeCaseTest, showingAgainWhileFadingOutKeepsThePopoverAndThePopupShown) {
    openWindow(kPad, Device::Idiom::Pad);
    auto* popover = new TrevanePopoverController(new PopupContent, false);
    const std::unique_ptr<TrevanePopoverController> ownedPopover(popover);
    auto* popup = new SimplePopupViewController(new PopupContent, QSizeF(300, 200));
    const std::unique_ptr<SimplePopupViewController> ownedPopup(popup);
    popover->presentPopoverFromPoint(QPointF(500, 300));
    popup->presentPopoverFromPoint(QPointF(40, 40));

    QSignalSpy popoverFaded(popover, &TrevanePopoverController::fadeFinished);
    QSignalSpy popupFaded(popup, &SimplePopupViewController::fadeFinished);
    popover->dismissPopoverAnimated(true);
    popup->dismissPopoverAnimated(true);
    popover->presentPopoverFromPoint(QPointF(500, 300));
    popup->presentPopoverFromPoint(QPointF(40, 40));
    // Looking at once would prove little: a fade-out that was not called off could still hide the
    // view when it ends.
    ASSERT_TRUE(popoverFaded.wait(2000));
    // The popup's signal may already have come during the popover's wait. QSignalSpy::wait looks
    // for a new emission, so waiting again in that case would time out.
    if (popupFaded.isEmpty()) {
        ASSERT_TRUE(popupFaded.wait(2000));
    }
    EXPECT_TRUE(popover->isShown());
    EXPECT_TRUE(popover->view()->isVisible());
    EXPECT_TRUE(popup->isShown());
    EXPECT_TRUE(popup->view()->isVisible());
}

TEST_F(PopupEdgeCaseTest, anAnchorDeletedWhileShownLeavesThePopoverAtItsLastPoint) {
    openWindow(kPad, Device::Idiom::Pad);
    auto* anchor = new QWidget(window->rootView());
    anchor->setGeometry(600, 500, 80, 30);
    anchor->hide(); // hidden anchors still give their place
    auto* popover = new TrevanePopoverController(new PopupContent, false);
    const std::unique_ptr<TrevanePopoverController> owned(popover);
    popover->setArrowDirection(TrevanePopoverController::ArrowNone);
    popover->presentPopoverFromView(anchor);
    const QRect placed = popover->contentView()->geometry();
    // QRect::bottom() is top + height - 1, hence the added one: a panel whose last pixel row is
    // 499 ends exactly at the anchor's top edge, 500.
    EXPECT_EQ(placed.bottom() + 1, 500); // above the anchor
    delete anchor;
    // The resize makes the popover find its place again with no view to ask; fromView must by then
    // read null, not a dangling pointer.
    rotate(QSize(1000, 760));
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(popover->fromView(), nullptr);
    EXPECT_TRUE(QRect(QPoint(0, 0), QSize(1000, 760)).contains(popover->contentView()->geometry()));
}

TEST_F(PopupEdgeCaseTest, emptyAndNegativeSizesShowNothingBroken) {
    openWindow(kPhone, Device::Idiom::Phone);
    for (const QSizeF size : {QSizeF(0, 0), QSizeF(-50, -20)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        auto* popover = new TrevanePopoverController(new PopupContent, true);
        const std::unique_ptr<TrevanePopoverController> ownedPopover(popover);
        popover->setContentSize(size);
        popover->presentPopoverFromPoint(QPointF(100, 100));
        EXPECT_TRUE(popover->isShown());
        auto* popup = new SimplePopupViewController(new PopupContent, size);
        const std::unique_ptr<SimplePopupViewController> ownedPopup(popup);
        popup->presentPopoverFromPoint(QPointF(0, 0));
        EXPECT_TRUE(popup->isShown());
        QCoreApplication::processEvents();
        // Dismissing must work for these sizes too; the unique_ptrs delete both controllers at the
        // end of each pass.
        popover->dismissPopover();
        popup->dismissPopover();
    }
}

// A menu taller than the window: the popup is cut to the window and its list scrolls to the last item.
TEST_F(PopupEdgeCaseTest, aMenuTallerThanTheWindowScrollsInsideItsPopup) {
    openWindow(kPhone, Device::Idiom::Phone);
    QList<MenuItemPtr> items;
    for (int i = 0; i < 40; ++i)
        items.append(MenuItem::create(
            QStringLiteral("Item %1 with a long text that runs on and on, well past the edge of a phone")
                .arg(i)));
    auto* menu = new VerticalMenuViewController(items, nullptr);
    // These two guard the setup: if the menu fitted into 390 x 700, the checks on cutting and
    // scrolling below would pass without testing anything.
    ASSERT_GT(menu->menuSize().height(), kPhone.height());
    ASSERT_GT(menu->menuSize().width(), kPhone.width());
    auto* popup = new SimplePopupViewController(menu, menu->menuSize());
    const std::unique_ptr<SimplePopupViewController> owned(popup);
    popup->presentPopoverFromPoint(QPointF(0, 0));
    QCoreApplication::processEvents();

    EXPECT_TRUE(QRect(QPoint(0, 0), kPhone).contains(popup->contentView()->geometry()));
    CollectionView* list = menu->collectionView();
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->height(), popup->contentView()->height());
    EXPECT_LE(list->width(), popup->contentView()->width());
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    // Index 39 is the last of the 40 items, counted from 0; scrolled to its end, the list must
    // have a cell for it.
    CollectionViewCell* last = list->cellForItem(39);
    ASSERT_NE(last, nullptr);
    // The cell's rectangle in the panel's coordinates. Only its bottom-left corner is tested: the
    // last row must be in view down to its lower edge, while its right end may lie outside.
    const QRect inPanel(last->mapTo(popup->contentView(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(popup->contentView()->rect().contains(inPanel.bottomLeft())) << inPanel.y();
}

TEST_F(PopupEdgeCaseTest, aMenuWithoutItemsIsTenPointsSquareAndShows) {
    openWindow(kPad, Device::Idiom::Pad);
    auto* menu = new VerticalMenuViewController({}, nullptr);
    EXPECT_EQ(menu->menuSize(), QSizeF(10, 10));
    auto* popup = new SimplePopupViewController(menu, menu->menuSize());
    const std::unique_ptr<SimplePopupViewController> owned(popup);
    popup->presentPopoverFromPoint(QPointF(20, 20));
    QCoreApplication::processEvents();
    EXPECT_TRUE(popup->isShown());
    // An index without an item gives null, not an empty cell.
    EXPECT_EQ(menu->collectionView()->cellForItem(0), nullptr);
}

} // namespace
