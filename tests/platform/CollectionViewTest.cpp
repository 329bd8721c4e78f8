/*
 * Tests a scrolling item view, its flow layouts, view tags and accessibility objects with
 * GoogleTest on live Qt widgets. Fixture tests call make(), which joins a recording data source to
 * a new view, shows it and loads it; they then scroll, click or reload and read the outcome from
 * the cells, the view's counters or the lists the source filled in its callbacks. The layout tests
 * do without the fixture: they size a viewport by hand and check the computed frames. Scroll bar
 * changes and the long press happen on the event loop, so those tests wait before checking.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/CellAccessible.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/HorizontalFlowLayout.h"
#include "platform/ui/ViewTag.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Rows of fixed size whose cells hold one label (tag 3000) with the row number.
class RowSource : public CollectionViewDataSource {
public:
    qint64 count = 0;
    // At 280 wide, two items cannot share a line of the fixture's 300-wide view, so with no line
    // spacing item n starts at y = 30 * n. Many offsets and drop points below rest on this.
    QSizeF size{280, 30};
    // This list and the four after it record callbacks in the order they arrive. make() does not
    // clear them, so a test that calls it twice, or loops, still sees the earlier entries.
    QList<qint64> selected;
    QList<qint64> deselected;
    QList<std::pair<qint64, qint64>> willMove;
    QList<std::pair<qint64, qint64>> didMove;
    QList<std::pair<qint64, Swipe>> swipes;
    // Rows as wide as the viewport, as the grids size them.
    bool followWidth = false;
    // Counts the width callbacks; tests compare it with a value taken beforehand, since showing
    // the view may already have changed it.
    int widthChanges = 0;

    qint64 numberOfItems(CollectionView*) override { return count; }
    QSizeF sizeForItem(CollectionView* view, qint64) override {
        // The width is read on each call, so a row gets the new width only if the layout asks
        // again after the viewport changes.
        return followWidth ? QSizeF(view->viewport()->width(), size.height()) : size;
    }
    void viewportWidthChanged(CollectionView*) override { ++widthChanges; }
    void configureCell(CollectionView*, CollectionViewCell* cell, qint64 item) override {
        // A reused cell already has its label, found by tag, and gets just a new text. Making one
        // on every call would pile labels up in the cell.
        auto* label = viewWithTag<QLabel>(cell, 3000);
        if (!label) {
            // The cell is the label's parent and so deletes it.
            label = new QLabel(cell);
            setViewTag(label, 3000);
            label->setGeometry(0, 0, 200, 30);
        }
        label->setText(QStringLiteral("row %1").arg(item));
    }
    void didSelectItem(CollectionView*, qint64 item) override { selected.append(item); }
    void didDeselectItem(CollectionView*, qint64 item) override { deselected.append(item); }
    void willMoveItem(CollectionView*, qint64 from, qint64 to) override { willMove.append({from, to}); }
    void didMoveItem(CollectionView*, qint64 from, qint64 to) override { didMove.append({from, to}); }
    void didSwipe(CollectionView*, qint64 item, Swipe direction) override {
        swipes.append({item, direction});
    }
};

// Owns one source and one view per test. GoogleTest builds a new fixture for each test, so
// recorded callbacks do not carry over between tests.
class CollectionViewTest : public ::testing::Test {
protected:
    // Replaces any earlier view with one of 300 by 300 showing the given number of rows. The
    // default layout is created anew on each call, so two views do not share one.
    void make(qint64 rows, std::shared_ptr<FlowLayout> layout = std::make_shared<FlowLayout>()) {
        source.count = rows;
        // Without the spacing, rows touch and positions are plain multiples of the row height.
        layout->setMinimumLineSpacing(0);
        view = std::make_unique<CollectionView>(layout);
        view->setDataSource(&source);
        view->resize(300, 300);
        view->show();
        // Comes last because the load needs the source for its items and the final size to know
        // which rows are on screen.
        view->reloadData();
    }
    // Gives an empty string both when the item has no cell and when its cell has no label, so
    // comparing with a row text also checks that the cell exists.
    QString labelOf(qint64 item) const {
        CollectionViewCell* cell = view->cellForItem(item);
        auto* label = cell ? viewWithTag<QLabel>(cell, 3000) : nullptr;
        return label ? label->text() : QString();
    }

    // Declared before the view, which is given its address: members are destroyed in reverse
    // order, so the source outlives the view.
    RowSource source;
    std::unique_ptr<CollectionView> view;
};

TEST_F(CollectionViewTest, onlyItemsOnScreenHaveCells) {
    make(10000);
    // 300 / 30 gives 10 full rows; an eleventh can show when rows are cut at both edges. The bound
    // is the point here: it does not grow with the 10000 items.
    EXPECT_LE(view->visibleCells().size(), 11);
    EXPECT_EQ(labelOf(0), "row 0");
    EXPECT_EQ(view->cellForItem(500), nullptr);
    // The height covers all the items, not just those with cells, so that the scroll bar range is
    // right from the start.
    EXPECT_DOUBLE_EQ(view->contentSize().height(), 10000 * 30.0);
}

TEST_F(CollectionViewTest, scrollingReusesCellsAndFillsOnlyTheRowsComingIn) {
    make(10000);
    // Both counters are running totals, so the first load is taken as the baseline.
    const quint64 created = view->createdCells();
    const quint64 configured = view->configuredCells();
    // Exactly one row height: row 0 leaves at the top and row 10 enters at the bottom, while rows
    // 1 to 9 should keep their cells without being filled again.
    view->verticalScrollBar()->setValue(30);
    EXPECT_EQ(view->configuredCells() - configured, 1u); // one row came in at the bottom
    EXPECT_EQ(labelOf(1), "row 1");
    EXPECT_EQ(view->cellForItem(0), nullptr);

    // A whole pass to the end makes no new cells: the pool serves every row.
    for (int y = 0; y <= view->verticalScrollBar()->maximum(); y += 150)
        view->verticalScrollBar()->setValue(y);
    // Steps of 150 reach the maximum only if it is a multiple of 150, so the last stretch is
    // scrolled separately.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    // One extra cell is allowed because an offset that cuts rows at both edges shows 11 rows where
    // the first screen showed 10.
    EXPECT_LE(view->createdCells(), created + 1);
    EXPECT_EQ(labelOf(9999), "row 9999");
}

// Cells leaving the screen are filled again where they stand for the rows coming in: what reaches the
// window must be what a view opened at that offset shows (no pixels of the rows that left).
TEST_F(CollectionViewTest, aScrolledViewShowsWhatAViewOpenedAtThatOffsetShows) {
    const auto onScreen = [](CollectionView* shown) {
        // Without this the grab could catch the window before it has repainted for the new offset.
        QCoreApplication::processEvents(); // hands the pending updates to the window
        return shown->screen()->grabWindow(shown->winId()).toImage();
    };
    make(10000);
    // The offsets run on one view, so each step starts from the cells the previous one left
    // behind. At 45, for instance, rows 1 and 11 are both half visible.
    for (const int offset : {30, 45, 300, 3000, 2990, 0}) { // a row, part of one, a page, far, back
        SCOPED_TRACE(offset);
        view->verticalScrollBar()->setValue(offset);
        // Grabbed before the fresh view is shown: both windows take the same place, and a screen
        // grab can include whatever lies on top.
        const QImage scrolled = onScreen(view.get());
        // Two null images compare equal, so a failed grab would otherwise pass the comparison
        // below.
        ASSERT_FALSE(scrolled.isNull());

        // A separate source keeps the fresh view from sharing state with the scrolled one. It is
        // declared before that view so that it is destroyed after it.
        RowSource freshSource;
        freshSource.count = source.count;
        auto layout = std::make_shared<FlowLayout>();
        layout->setMinimumLineSpacing(0);
        CollectionView fresh(layout);
        fresh.setDataSource(&freshSource);
        fresh.resize(view->size());
        // Size and position must match, as the images are compared pixel by pixel.
        fresh.move(view->pos());
        fresh.show();
        fresh.reloadData();
        fresh.verticalScrollBar()->setValue(offset);
        EXPECT_EQ(scrolled, onScreen(&fresh));
    }
}

// The grid's scroll bars are drawn flat in their own palette (so themes reach them) and stay scroll bars
// to assistive tools.
TEST_F(CollectionViewTest, scrollBarsAreDrawnInTheirPaletteAndKeepTheirAccessibleValue) {
    make(10000);
    QScrollBar* bar = view->verticalScrollBar();
    QPalette palette = bar->palette();
    // Two strong, unlike colours show which palette role paints which part: Button for the groove
    // and Mid for the handle.
    palette.setColor(QPalette::Button, QColor(200, 40, 40));
    palette.setColor(QPalette::Mid, QColor(20, 20, 160));
    bar->setPalette(palette);
    // Half the range puts the handle in the middle of the bar, where the first pixel is sampled.
    // With 10000 rows the handle is short enough to leave the quarter point free.
    bar->setValue(bar->maximum() / 2);

    // The bar gets its place on the event loop. Above 200 pixels, the quarter point used below
    // lies at least 50 pixels down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->isVisible() && bar->height() > 200; }, 2000));
    const QImage drawn = bar->grab().toImage();
    const QPoint middle(drawn.width() / 2, drawn.height() / 2); // on the handle, half way down
    const int arrow = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, bar);
    const QPoint groove(drawn.width() / 2, drawn.height() / 4); // between the top arrow and the handle
    // Makes sure the sample is not taken from the arrow button, whose length is taken to be the
    // bar's thickness.
    ASSERT_GT(groove.y(), arrow);
    EXPECT_EQ(drawn.pixelColor(middle).rgb(), QColor(20, 20, 160).rgb());
    // darker(104) divides the colour's brightness by 1.04, so 200 becomes about 192. Comparing
    // rgb() reduces both sides to 8 bits a channel, as pixels read from an image are.
    EXPECT_EQ(drawn.pixelColor(groove).rgb(), QColor(200, 40, 40).darker(104).rgb());

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ScrollBar);
    ASSERT_NE(accessible->valueInterface(), nullptr);
    EXPECT_EQ(accessible->valueInterface()->currentValue().toInt(), bar->maximum() / 2);
}

TEST_F(CollectionViewTest, reloadRefillsTheCellsOnScreen) {
    make(5);
    // Items 3 and 4 vanish from the source; the view learns of it through the reload, which must
    // also drop their cells.
    source.count = 3;
    view->reloadData();
    EXPECT_EQ(view->visibleCells().size(), 3);
    EXPECT_EQ(view->cellForItem(4), nullptr);
}

TEST_F(CollectionViewTest, aScrollBarComingOrGoingRelaysTheRowsForTheViewportWidth) {
    source.followWidth = true;
    make(5);
    // Five rows take 150 of 300 points, so no bar is needed and this is the widest the viewport
    // gets. It is the reference for both cases.
    const int fullWidth = view->viewport()->width();
    EXPECT_FALSE(view->verticalScrollBar()->isVisible());
    EXPECT_EQ(view->cellForItem(0)->width(), fullWidth);

    struct Case {
        qint64 rows;
        bool scrollBar;
    };
    // 50 rows need 1500 points and bring the bar in; 5 rows let it go again. The order matters, as
    // the second case starts from the visible bar of the first.
    for (const Case& c : {Case{50, true}, Case{5, false}}) {
        SCOPED_TRACE(c.rows);
        const int changes = source.widthChanges;
        source.count = c.rows;
        view->reloadData();
        // The scroll area shows or hides the bar on its next turn of the event loop.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return view->verticalScrollBar()->isVisible() == c.scrollBar; }, 2000));
        EXPECT_EQ(view->viewport()->width() < fullWidth, c.scrollBar);
        // Exactly one callback per change: none would leave the rows at the old width, and more
        // would mean the bar and the layout keep triggering each other.
        EXPECT_EQ(source.widthChanges, changes + 1);
        // Every row fits beside the scroll bar: nothing under it, nothing to scroll sideways.
        for (CollectionViewCell* cell : view->visibleCells())
            EXPECT_EQ(cell->geometry().right(), view->viewport()->width() - 1) << cell->item();
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    }
}

TEST_F(CollectionViewTest, tapSelectsAndDeselectsThePreviousItem) {
    make(5);
    QTest::mouseClick(view->cellForItem(1), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(view->cellForItem(3), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(source.selected, (QList<qint64>{1, 3}));
    // Only item 1 is listed, since nothing was selected before the first tap and item 3 is still
    // selected.
    EXPECT_EQ(source.deselected, (QList<qint64>{1}));
    EXPECT_EQ(view->selectedItem(), 3);
    EXPECT_TRUE(view->cellForItem(3)->isSelected());
}

TEST_F(CollectionViewTest, horizontalDragIsASwipeNotATap) {
    make(5);
    struct Case {
        int dx;
        CollectionViewDataSource::Swipe direction;
    };
    for (const Case& c : {Case{-80, CollectionViewDataSource::Swipe::Left},
                          Case{80, CollectionViewDataSource::Swipe::Right}}) {
        // Cleared on each pass so that the size check below counts one drag alone.
        source.swipes.clear();
        CollectionViewCell* cell = view->cellForItem(2);
        // The middle of a 280 by 30 cell, so a drag of 80 either way ends inside it, at x = 60 or
        // x = 220.
        const QPoint start(140, 15);
        QTest::mousePress(cell, Qt::LeftButton, {}, start);
        QTest::mouseMove(cell, start + QPoint(c.dx, 0));
        QTest::mouseRelease(cell, Qt::LeftButton, {}, start + QPoint(c.dx, 0));
        ASSERT_EQ(source.swipes.size(), 1);
        EXPECT_EQ(source.swipes.first().first, 2);
        EXPECT_EQ(source.swipes.first().second, c.direction);
    }
    // Checked after both drags, as selections are not cleared in the loop: neither release may
    // count as a tap.
    EXPECT_TRUE(source.selected.isEmpty());
}

TEST_F(CollectionViewTest, dragReordersOnlyWithAReorderableLayout) {
    make(6, std::make_shared<ReorderableFlowLayout>());
    ASSERT_TRUE(view->beginInteractiveMovement(1));
    // Row 4 spans y = 120 to 150, so 4 * 30 + 15 = 135 is its middle and the drop target is clear.
    view->updateInteractiveMovement(QPointF(50, 4 * 30 + 15));
    view->endInteractiveMovement();
    EXPECT_EQ(source.willMove, (QList<std::pair<qint64, qint64>>{{1, 4}}));
    EXPECT_EQ(source.didMove, (QList<std::pair<qint64, qint64>>{{1, 4}}));

    // Builds a new view with the plain layout, which must refuse the move at its start.
    make(6);
    EXPECT_FALSE(view->beginInteractiveMovement(1));
}

TEST_F(CollectionViewTest, longPressLiftsACellAndTheDropMovesIt) {
    make(6, std::make_shared<ReorderableFlowLayout>());
    CollectionViewCell* cell = view->cellForItem(0);
    // Taken before the press, because the lift is recognised below by the cell's centre moving
    // away from it.
    const QPoint restingCentre = cell->geometry().center();
    QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(10, 10));
    // The lifted cell leaves its place and follows the pointer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cell->geometry().center() != restingCentre; }, 3000));
    // Sent to the viewport, whose coordinates stay put while the lifted cell moves. The point y =
    // 100 lies in row 3, which spans 90 to 120, hence the move from 0 to 3.
    QTest::mouseMove(view->viewport(), QPoint(10, 10 + 90));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(10, 10 + 90));
    ASSERT_EQ(source.didMove.size(), 1);
    EXPECT_EQ(source.didMove.first().first, 0);
    EXPECT_EQ(source.didMove.first().second, 3);
}

TEST(FlowLayoutTest, placesItemsInLinesWithinTheInsets) {
    struct Case {
        qreal itemWidth;
        int perLine;
    };
    // The insets leave 320 - 20 = 300 points. Three items of 90 with two gaps take 290, two of 130
    // take 270, and one of 290 fits alone. An item of 400 fits nowhere, yet still gets a line of
    // its own instead of being dropped.
    for (const Case& c : {Case{90, 3}, Case{130, 2}, Case{290, 1}, Case{400, 1}}) {
        RowSource source;
        source.count = 7;
        source.size = QSizeF(c.itemWidth, 50);
        auto layout = std::make_shared<FlowLayout>();
        layout->setSectionInset(QMarginsF(10, 10, 10, 10));
        layout->setMinimumInteritemSpacing(10);
        CollectionView view(layout);
        view.setDataSource(&source);
        // The view is not shown, so the viewport gets its size directly and the layout works with
        // exactly 320.
        view.viewport()->resize(320, 400);
        view.reloadData();
        // Item perLine is the first on the second line: top inset 10, item height 50 and the
        // layout's default line spacing of 10 make y = 70.
        EXPECT_EQ(layout->layoutAttributesForItem(c.perLine).frame.topLeft(), QPointF(10, 70))
            << "width " << c.itemWidth;
        EXPECT_EQ(layout->layoutAttributesForItem(0).frame.topLeft(), QPointF(10, 10));
    }
}

// Items of assorted sizes, some a fraction of a point over what fits.
class SizedSource : public CollectionViewDataSource {
public:
    QList<QSizeF> sizes;
    qint64 numberOfItems(CollectionView*) override { return sizes.size(); }
    // at() needs an item below the list's size, which holds because numberOfItems reports that
    // same size.
    QSizeF sizeForItem(CollectionView*, qint64 item) override { return sizes.at(item); }
    // Empty because these tests read frames from the layout and do not look at cell contents.
    void configureCell(CollectionView*, CollectionViewCell*, qint64) override {}
};

// The sideways layout must be the vertical one with x and y swapped, to the last fraction of a point.
TEST(HorizontalFlowLayoutTest, isTheFlowLayoutWithItsAxesSwapped) {
    const auto swapped = [](const QRectF& r) { return QRectF(r.y(), r.x(), r.height(), r.width()); };
    // With insets of 10 and 15, a line has 295 of the 320 points. The first three items need 90 +
    // 7 + 130 + 7 + 60.3 = 294.3 and just fit, 200 + 7 + 90 = 297 just does not, and 310.4 exceeds
    // a whole line. A layout that rounded differently along one axis would show up here.
    const QList<QSizeF> sizes{{90, 50}, {130, 20},   {60.3, 70}, {200, 40},   {90, 90},
                              {45, 10}, {310.4, 30}, {20, 20},   {284.6, 15}, {1, 1}};
    // No items and a single item are run too, since content size and rect queries have edge cases
    // there.
    for (const qsizetype count : {qsizetype(0), qsizetype(1), sizes.size()}) {
        SCOPED_TRACE(count);
        SizedSource across;
        SizedSource down;
        for (qsizetype i = 0; i < count; ++i) {
            across.sizes.append(sizes.at(i));
            down.sizes.append(sizes.at(i).transposed());
        }
        auto lines = std::make_shared<FlowLayout>();
        lines->setSectionInset(QMarginsF(10, 5, 15, 20));
        lines->setMinimumInteritemSpacing(7);
        lines->setMinimumLineSpacing(3);
        auto columns = std::make_shared<HorizontalFlowLayout>();
        // Margins are given as left, top, right, bottom, so swapping the axes trades left with top
        // and right with bottom: (10, 5, 15, 20) becomes (5, 10, 20, 15).
        columns->setSectionInset(QMarginsF(5, 10, 20, 15));
        columns->setMinimumInteritemSpacing(7);
        columns->setMinimumLineSpacing(3);
        CollectionView lineView(lines);
        lineView.setDataSource(&across);
        lineView.viewport()->resize(320, 400);
        lineView.reloadData();
        CollectionView columnView(columns);
        columnView.setDataSource(&down);
        // The viewport is swapped as well; 320 is the length that limits a line in one layout and
        // a column in the other.
        columnView.viewport()->resize(400, 320);
        columnView.reloadData();

        EXPECT_EQ(columns->collectionViewContentSize(), lines->collectionViewContentSize().transposed());
        for (qint64 i = 0; i < count; ++i)
            EXPECT_EQ(columns->layoutAttributesForItem(i).frame,
                      swapped(lines->layoutAttributesForItem(i).frame))
                << "item " << i;
        // The rects cover the first lines, a strip one point high, part of the width and an area
        // low down in the content.
        for (const QRectF& rect : {QRectF(0, 0, 320, 60), QRectF(0, 55, 320, 1), QRectF(100, 90, 50, 200),
                                   QRectF(0, 300, 320, 100)}) {
            QList<qint64> inLines;
            for (const LayoutAttributes& a : lines->layoutAttributesForElementsInRect(rect))
                inLines.append(a.item);
            QList<qint64> inColumns;
            for (const LayoutAttributes& a : columns->layoutAttributesForElementsInRect(swapped(rect)))
                inColumns.append(a.item);
            // Comparing the lists checks the order of the items as well as which ones were found.
            EXPECT_EQ(inColumns, inLines) << "rect " << rect.x() << "," << rect.y();
        }
    }
    // And the columns themselves: down first, then to the right.
    SizedSource down;
    down.sizes = {{40, 100}, {60, 100}, {30, 100}};
    auto columns = std::make_shared<HorizontalFlowLayout>();
    columns->setMinimumInteritemSpacing(10);
    columns->setMinimumLineSpacing(5);
    CollectionView columnView(columns);
    columnView.setDataSource(&down);
    columnView.viewport()->resize(400, 250);
    columnView.reloadData();
    // Two items need 100 + 10 + 100 = 210 of the 250 points of height, so item 1 stays in the
    // first column at y = 100 + 10.
    EXPECT_EQ(columns->layoutAttributesForItem(1).frame, QRectF(0, 110, 60, 100));
    // A third item would need 320 points and starts a new column. Its x is the width of the widest
    // item before it, 60, plus the line spacing of 5.
    EXPECT_EQ(columns->layoutAttributesForItem(2).frame, QRectF(65, 0, 30, 100));
    // The width ends with the last column, 65 + 30 = 95, while the height is that of the viewport,
    // not the 210 in use.
    EXPECT_EQ(columns->collectionViewContentSize(), QSizeF(95, 250));
}

TEST(ViewTagTest, findsTheViewItselfOrADescendant) {
    QWidget root;
    auto* middle = new QWidget(&root);
    auto* deep = new QLabel(middle);
    setViewTag(deep, 2000);
    setViewTag(middle, 7);
    // The tag sits two levels below the root, so the search has to go deeper than direct children.
    EXPECT_EQ(viewWithTag(&root, 2000), deep);
    EXPECT_EQ(viewWithTag<QLabel>(&root, 2000), deep);
    EXPECT_EQ(viewWithTag(&root, 7), middle);
    EXPECT_EQ(viewWithTag(&root, 9), nullptr);
    EXPECT_EQ(viewWithTag(nullptr, 7), nullptr);
}

TEST_F(CollectionViewTest, cellsAreListItemsNamedByTheirTextsWithAPressAction) {
    make(3);
    CollectionViewCell* cell = view->cellForItem(2);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(cell);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ListItem);
    EXPECT_EQ(accessible->text(QAccessible::Name), "row 2");
    ASSERT_NE(accessible->actionInterface(), nullptr);
    // The selection is checked straight afterwards, so the press must take effect before doAction
    // returns.
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(source.selected, (QList<qint64>{2}));
    // A disabled list (a popup fading out) takes no press from a reader, as it takes no tap.
    view->setEnabled(false);
    QAccessible::queryAccessibleInterface(view->cellForItem(1))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(source.selected, (QList<qint64>{2}));
}

// What a screen reader meets, in order: the names of the visible accessible children of the viewport.
QStringList readingOrder(CollectionView* view) {
    QStringList names;
    QAccessibleInterface* port = QAccessible::queryAccessibleInterface(view->viewport());
    // Without an accessible object for the viewport the loop does not run and the list stays
    // empty, which the caller's comparison then reports.
    for (int i = 0; port && i < port->childCount(); ++i) {
        QAccessibleInterface* child = port->child(i);
        // child() and indexOfChild() must be inverses; a reader that asks a cell for its index
        // would otherwise continue from the wrong place.
        EXPECT_EQ(port->indexOfChild(child), i);
        if (child && !child->state().invisible)
            names.append(child->text(QAccessible::Name));
    }
    return names;
}

// The rows on screen as the layout places them.
QStringList screenOrder(CollectionView* view) {
    QList<qint64> items;
    for (CollectionViewCell* cell : view->visibleCells())
        items.append(cell->item());
    // Sorted so that the result does not depend on the order in which visibleCells() returns them.
    // A flow layout places items by rising number, so this is also the order on screen.
    std::sort(items.begin(), items.end());
    QStringList names;
    for (const qint64 item : std::as_const(items))
        names.append(QStringLiteral("row %1").arg(item));
    return names;
}

// Reused cells keep the place they were made in among the viewport's children; readers still meet the
// rows in the order they stand, in lists and in sideways strips, after scrolls and reloads.
TEST_F(CollectionViewTest, readersMeetTheCellsInLayoutOrderAfterScrollsAndReloads) {
    struct Case {
        const char* name;
        // A function rather than a finished layout, so that each case creates its own when its
        // view is built.
        std::function<std::shared_ptr<FlowLayout>()> layout;
        QSizeF item;
        bool sideways;
    };
    const QList<Case> cases{
        {"list", [] { return std::make_shared<FlowLayout>(); }, QSizeF(280, 30), false},
        {"tiles", [] { return std::make_shared<FlowLayout>(); }, QSizeF(90, 30), false},
        {"strip", [] { return std::make_shared<HorizontalFlowLayout>(); }, QSizeF(80, 30), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before make(), whose load already asks the source for the item sizes.
        source.size = c.item;
        make(200, c.layout());
        QScrollBar* bar = c.sideways ? view->horizontalScrollBar() : view->verticalScrollBar();
        // Goes forward, back a little, far ahead and back to the start, so that cells are reused
        // from either end and their creation order no longer matches the rows.
        for (const int offset : {0, 150, 45, 600, 0}) {
            SCOPED_TRACE(offset);
            bar->setValue(offset);
            EXPECT_EQ(readingOrder(view.get()), screenOrder(view.get()));
            view->reloadData();
            // Two empty lists would be equal, so this makes sure that rows were really compared.
            ASSERT_FALSE(screenOrder(view.get()).isEmpty());
            EXPECT_EQ(readingOrder(view.get()), screenOrder(view.get()));
        }
    }
}

// Controls made right to left in a cell are still read left to right, a small button centred beside a
// full-height label standing on the label's line.
TEST(CellAccessibleTest, aCellsControlsAreReadInTheOrderTheyStand) {
    CollectionView view(std::make_shared<FlowLayout>());
    // Declared after the view it is given, so it is destroyed first.
    CollectionViewCell cell(&view, QStringLiteral("CELL_CONTENT"), nullptr);
    cell.resize(300, 50);
    auto* right = new QPushButton(QStringLiteral("Delete"), &cell);
    right->setGeometry(260, 12, 25, 25);
    auto* middle = new QPushButton(QStringLiteral("Edit"), &cell);
    middle->setGeometry(225, 12, 25, 25);
    auto* label = new QLabel(QStringLiteral("Sales"), &cell);
    label->setGeometry(50, 0, 170, 50);
    auto* below = new QLabel(QStringLiteral("note"), &cell);
    // Leftmost of all but below the others, so it must come last: sorting by x alone would put it
    // first. It also lies beyond the cell's height of 50 and is still expected among the children.
    below->setGeometry(0, 60, 100, 20);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&cell);
    ASSERT_NE(accessible, nullptr);
    QStringList names;
    for (int i = 0; i < accessible->childCount(); ++i) {
        names.append(accessible->child(i)->text(QAccessible::Name));
        EXPECT_EQ(accessible->indexOfChild(accessible->child(i)), i);
    }
    // The controls were created as Delete, Edit, Sales, note, so plain child order would fail
    // here.
    EXPECT_EQ(names, (QStringList{"Sales", "Edit", "Delete", "note"}));
}

} // namespace
