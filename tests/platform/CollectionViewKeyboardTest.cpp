// The keyboard in a collection view: Tab visits cells and their controls in screen order whatever order
// the reuse pool made them in, arrows move from cell to cell, Enter and Space tap; a click puts the
// keyboard on the cell, a selection made in code takes it to the item's action, and a cell that gets it
// comes into view clear of a pinned header.
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/FlowLayout.h"
#include "platform/ui/ScreenOrderFocus.h"
#include "platform/ui/ViewTag.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Tiles three to a line, each with its number and (unless told otherwise) an "open" button that counts
// its presses.
class TileSource : public CollectionViewDataSource {
public:
    qint64 count = 0;
    bool buttons = true;
    // The button is the row's action (its Open), which the row stands for where rows share one stop.
    bool rowActions = false;
    QSizeF size{90, 30};
    QList<qint64> selected;
    QList<qint64> opened;

    qint64 numberOfItems(CollectionView*) override { return count; }
    QSizeF sizeForItem(CollectionView*, qint64) override { return size; }
    void configureCell(CollectionView*, CollectionViewCell* cell, qint64 item) override {
        auto* label = viewWithTag<QLabel>(cell, 3000);
        auto* open = viewWithTag<QToolButton>(cell, 2000);
        if (!label) {
            label = new QLabel(cell);
            setViewTag(label, 3000);
            label->setGeometry(0, 0, 60, 30);
            if (buttons) {
                open = new QToolButton(cell);
                setViewTag(open, 2000);
                open->setGeometry(60, 0, 30, 30);
                if (rowActions)
                    CollectionViewCell::setRowAction(open);
                QObject::connect(open, &QToolButton::clicked, open,
                                 [this, open] { opened.append(open->property("item").toLongLong()); });
            }
        }
        label->setText(QStringLiteral("tile %1").arg(item));
        if (open) {
            open->setText(QStringLiteral("open %1").arg(item));
            open->setProperty("item", item);
        }
    }
    void didSelectItem(CollectionView*, qint64 item) override { selected.append(item); }
    // Return acts on these tiles itself (an open dialog's files); on the others it taps.
    QList<qint64> activatable;
    QList<qint64> activated;
    bool activateItem(CollectionView*, qint64 item) override {
        if (!activatable.contains(item))
            return false;
        activated.append(item);
        return true;
    }
};

// Rows of one height under a header pinned at the top of the view, as the column grids have them.
class PinnedHeaderLayout : public CollectionViewLayout {
public:
    static constexpr qreal kRow = 30;
    void prepareLayout() override {}
    QSizeF collectionViewContentSize() const override {
        return QSizeF(290, kRow * qreal(collectionView()->numberOfItems() + 1));
    }
    QList<LayoutAttributes> layoutAttributesForElementsInRect(const QRectF& rect) const override {
        QList<LayoutAttributes> found{
            LayoutAttributes{0, true, QRectF(0, collectionView()->contentOffset().y(), 290, kRow), 1}};
        for (qint64 item = 0; item < collectionView()->numberOfItems(); ++item)
            if (const LayoutAttributes row = layoutAttributesForItem(item); row.frame.intersects(rect))
                found.append(row);
        return found;
    }
    LayoutAttributes layoutAttributesForItem(qint64 item) const override {
        return LayoutAttributes{item, false, QRectF(0, kRow * qreal(item + 1), 290, kRow), 0};
    }
};

class CollectionViewKeyboardTest : public ::testing::Test {
protected:
    void make(qint64 tiles, std::shared_ptr<CollectionViewLayout> layout = nullptr) {
        source.count = tiles;
        if (!layout) {
            auto flow = std::make_shared<FlowLayout>();
            flow->setMinimumLineSpacing(0);
            flow->setMinimumInteritemSpacing(0);
            layout = flow;
        }
        before = new QLineEdit(&window);
        before->setAccessibleName(QStringLiteral("before"));
        view = new CollectionView(layout, &window);
        view->setDataSource(&source);
        view->setFixedSize(290, 300);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        after = new QPushButton(QStringLiteral("after"), &window);
        auto* column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(view);
        column->addWidget(after);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Made again in a window already shown, the views show once the new layout has placed them.
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->isVisible(); }));
        view->reloadData();
    }

    // What has the keyboard: a tile's number, its button's text, or the name of the widget around.
    static QString focused() {
        QWidget* focus = QApplication::focusWidget();
        if (auto* cell = qobject_cast<CollectionViewCell*>(focus))
            return QStringLiteral("tile %1").arg(cell->item());
        if (auto* button = qobject_cast<QAbstractButton*>(focus))
            return button->text();
        return focus ? focus->accessibleName() : QStringLiteral("nothing");
    }

    QStringList press(Qt::Key key, int times, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QStringList stops;
        for (int i = 0; i < times; ++i) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            stops << focused();
        }
        return stops;
    }

    QWidget window;
    QLineEdit* before = nullptr;
    CollectionView* view = nullptr;
    QPushButton* after = nullptr;
    TileSource source;
};

TEST_F(CollectionViewKeyboardTest, tabVisitsTilesAndTheirButtonsInScreenOrderAfterReuse) {
    make(60);
    // Two lines down: the cells of the lines that left are reused for the lines that came in, so the
    // cells' own order is no longer the order on screen.
    view->setContentOffset(QPointF(0, 60));
    ASSERT_NE(view->cellForItem(6), nullptr);
    before->setFocus(Qt::OtherFocusReason);

    QStringList expected;
    for (qint64 item = 6; item < 36; ++item)
        expected << QStringLiteral("tile %1").arg(item) << QStringLiteral("open %1").arg(item);
    expected << QStringLiteral("after");
    EXPECT_EQ(press(Qt::Key_Tab, int(expected.size())), expected);

    // Backwards the same way round, and out to the field before.
    QStringList backwards;
    for (qint64 item = 35; item >= 6; --item)
        backwards << QStringLiteral("open %1").arg(item) << QStringLiteral("tile %1").arg(item);
    backwards << QStringLiteral("before");
    EXPECT_EQ(press(Qt::Key_Backtab, int(backwards.size()), Qt::ShiftModifier), backwards);
}

TEST_F(CollectionViewKeyboardTest, arrowsMoveThroughTheLinesAndStopAtTheEdges) {
    struct Case {
        qint64 from;
        Qt::Key key;
        QString to;
    };
    // Ten tiles, three to a line: 0 1 2 / 3 4 5 / 6 7 8 / 9.
    const QList<Case> cases{
        {4, Qt::Key_Right, "tile 5"}, {4, Qt::Key_Left, "tile 3"},  {4, Qt::Key_Down, "tile 7"},
        {4, Qt::Key_Up, "tile 1"},    {2, Qt::Key_Right, "tile 3"}, {0, Qt::Key_Left, "tile 0"},
        {1, Qt::Key_Up, "tile 1"},    {8, Qt::Key_Down, "tile 9"},  {9, Qt::Key_Right, "tile 9"},
        {9, Qt::Key_Up, "tile 6"},
    };
    make(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("from %1, key %2").arg(c.from).arg(int(c.key)).toStdString());
        view->cellForItem(c.from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_EQ(focused(), c.to);
    }
    // Moving the focus is no tap: the owner hears of none.
    EXPECT_TRUE(source.selected.isEmpty());
}

TEST_F(CollectionViewKeyboardTest, arrowsScrollToTheTileTheyReachAndSelectItWhereTapsOnlySelect) {
    make(60);
    view->setArrowKeysSelect(true);
    view->cellForItem(27)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("tile 36"));
    EXPECT_EQ(source.selected, (QList<qint64>{30, 33, 36}));
    EXPECT_EQ(view->selectedItem(), 36);
    const QRect shown = view->viewport()->rect();
    EXPECT_TRUE(shown.contains(view->cellForItem(36)->geometry())) << view->contentOffset().y();
}

TEST_F(CollectionViewKeyboardTest, enterAndSpaceTapTheTileAndItsButton) {
    make(10);
    struct Case {
        Qt::Key key;
        qint64 tile;
    };
    for (const Case& c : {Case{Qt::Key_Return, 1}, Case{Qt::Key_Enter, 2}, Case{Qt::Key_Space, 3}}) {
        view->cellForItem(c.tile)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), c.key);
    }
    EXPECT_EQ(source.selected, (QList<qint64>{1, 2, 3}));
    // The tile's own button takes Space as any button does; the tile is not tapped with it.
    viewWithTag<QToolButton>(view->cellForItem(4), 2000)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(source.opened, (QList<qint64>{4}));
    EXPECT_EQ(source.selected, (QList<qint64>{1, 2, 3}));
}

TEST_F(CollectionViewKeyboardTest, returnActsOnATileItsOwnerActivatesAndTapsTheOthers) {
    make(10);
    source.activatable = {2, 5};
    for (const qint64 tile : {2, 3, 5}) {
        view->cellForItem(tile)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    view->cellForItem(5)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(source.activated, (QList<qint64>{2, 5}));
    // Space taps whatever the owner does with Return.
    EXPECT_EQ(source.selected, (QList<qint64>{3, 5}));
}

TEST_F(CollectionViewKeyboardTest, shiftArrowsScrollARowWiderThanTheViewToItsEndAndBack) {
    // One row to a line, each 700 wide in a view of 290, as the column grids are on a phone.
    source.size = QSizeF(700, 30);
    make(20);
    view->cellForItem(3)->setFocus(Qt::TabFocusReason);
    QScrollBar* bar = view->horizontalScrollBar();
    ASSERT_EQ(bar->maximum(), 700 - view->viewport()->width());
    const auto rowEnd = [&] { return view->cellForItem(3)->geometry().right() + 1; };

    // A bounded number of presses, each one moving on, until the row's end is in sight.
    QList<int> offsets{bar->value()};
    for (int press = 0; press < 10 && rowEnd() > view->viewport()->width(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
        ASSERT_GT(bar->value(), offsets.last());
        offsets << bar->value();
    }
    EXPECT_EQ(rowEnd(), view->viewport()->width());
    EXPECT_EQ(bar->value(), bar->maximum());
    // More than a single step each, yet never a whole view: the cut column stays in sight.
    EXPECT_LE(offsets.size(), 3) << offsets.size();
    EXPECT_LT(offsets[1] - offsets[0], view->viewport()->width());
    // Scrolling is no move: the row keeps the keyboard and the owner hears of no tap.
    EXPECT_EQ(focused(), QStringLiteral("tile 3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(bar->value(), bar->maximum());

    for (int press = 0; press < 10 && bar->value() > 0; ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(focused(), QStringLiteral("tile 3"));
    EXPECT_TRUE(source.selected.isEmpty());

    // The plain arrows still move between the rows, and keep the sideways offset.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    const int sideways = bar->value();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(focused(), QStringLiteral("tile 4"));
    EXPECT_EQ(bar->value(), sideways);
}

TEST_F(CollectionViewKeyboardTest, shiftArrowsMoveAsArrowsWhereNothingIsHiddenSideways) {
    make(10);
    view->cellForItem(4)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("tile 5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(focused(), QStringLiteral("tile 4"));
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
}

TEST_F(CollectionViewKeyboardTest, aSelectionMadeInCodeTakesTheKeyboardFromNothingOrAnotherItemToItsAction) {
    make(60);
    view->setSelectionTakesKeyboard(true);
    // From another tile: the selected tile's button has it, brought into view.
    view->cellForItem(2)->setFocus(Qt::TabFocusReason);
    view->selectItem(40);
    EXPECT_EQ(focused(), QStringLiteral("open 40"));
    EXPECT_TRUE(view->viewport()->rect().contains(view->cellForItem(40)->geometry()));
    // From nothing.
    QApplication::focusWidget()->clearFocus();
    view->selectItem(41);
    EXPECT_EQ(focused(), QStringLiteral("open 41"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(source.opened, (QList<qint64>{41}));

    // A control outside the view keeps it, and so does a tap, which is the user's own selection.
    view->setContentOffset(QPointF(0, 0));
    before->setFocus(Qt::OtherFocusReason);
    view->selectItem(3);
    EXPECT_EQ(focused(), QStringLiteral("before"));
    view->cellForItem(5)->setFocus(Qt::TabFocusReason);
    view->tapItem(8);
    EXPECT_EQ(focused(), QStringLiteral("tile 5"));
    EXPECT_EQ(view->selectedItem(), 8);

    // Where the selection does not take the keyboard (a tab strip), nothing moves.
    view->setSelectionTakesKeyboard(false);
    view->selectItem(4);
    EXPECT_EQ(focused(), QStringLiteral("tile 5"));
}

TEST_F(CollectionViewKeyboardTest, aClickPutsTheKeyboardOnTheTileSoTheArrowsGoOnFromIt) {
    make(10);
    before->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(view->cellForItem(4), Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_EQ(focused(), QStringLiteral("tile 4"));
    EXPECT_EQ(source.selected, (QList<qint64>{4}));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(focused(), QStringLiteral("tile 7"));
}

TEST_F(CollectionViewKeyboardTest, aRowTheKeyboardReachesUnderThePinnedHeaderComesClearOfIt) {
    auto layout = std::make_shared<PinnedHeaderLayout>();
    source.size = QSizeF(290, PinnedHeaderLayout::kRow);
    make(40, layout);
    view->registerHeader(true);
    view->reloadData();
    ASSERT_NE(view->headerView(), nullptr);
    const int headerBottom = view->headerView()->geometry().bottom();
    struct Case {
        qreal offset;
        qint64 row;
        Qt::FocusReason reason;
    };
    // Wholly under the header, half under it, and reached backwards; by Tab and by code.
    for (const Case& c : {Case{300, 9, Qt::TabFocusReason}, Case{315, 10, Qt::BacktabFocusReason},
                          Case{300, 9, Qt::OtherFocusReason}}) {
        SCOPED_TRACE(c.row);
        after->setFocus(Qt::OtherFocusReason);
        view->setContentOffset(QPointF(0, c.offset));
        CollectionViewCell* cell = view->cellForItem(c.row);
        ASSERT_NE(cell, nullptr);
        ASSERT_LT(cell->geometry().top(), headerBottom);
        cell->setFocus(c.reason);
        EXPECT_EQ(focused(), QStringLiteral("tile %1").arg(c.row));
        EXPECT_GT(view->cellForItem(c.row)->geometry().top(), headerBottom);
        EXPECT_TRUE(view->viewport()->rect().contains(view->cellForItem(c.row)->geometry()));
    }
    // The arrows keep the rows they reach clear of it too.
    view->setContentOffset(QPointF(0, 300));
    view->cellForItem(12)->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(focused(), QStringLiteral("tile 9"));
    EXPECT_GT(view->cellForItem(9)->geometry().top(), headerBottom);
}

// Where the keyboard stands, seen as a user sees it: the item it is on, selected, and wholly in the view
// below the pinned header when there is one.
void expectKeyboardShownOn(CollectionView* view, qint64 item) {
    auto* cell = qobject_cast<CollectionViewCell*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->item(), item);
    EXPECT_EQ(view->selectedItem(), item);
    EXPECT_TRUE(view->viewport()->rect().contains(cell->geometry())) << view->contentOffset().y();
    if (CollectionViewCell* header = view->headerView(); header && header->isVisible()) {
        EXPECT_GT(cell->geometry().top(), header->geometry().bottom());
    }
}

TEST_F(CollectionViewKeyboardTest, pageKeysMoveAScreenAtATimeHomeAndEndToTheEndsAndNothingPastThem) {
    struct Case {
        const char* grid;
        qint64 items;
        qint64 from;
        Qt::Key key;
        qint64 to;
    };
    // Rows 30 high under a 30 high header in a view of 300: nine rows show, so a page is eight rows on.
    // Tiles three to a line, ten lines to the view: a page is nine lines on, in the same column.
    const QList<Case> cases{
        {"rows", 40, 0, Qt::Key_PageDown, 8},    {"rows", 40, 8, Qt::Key_PageDown, 16},
        {"rows", 40, 16, Qt::Key_PageUp, 8},     {"rows", 40, 35, Qt::Key_PageDown, 39},
        {"rows", 40, 39, Qt::Key_PageDown, 39},  {"rows", 40, 3, Qt::Key_PageUp, 0},
        {"rows", 40, 0, Qt::Key_PageUp, 0},      {"rows", 40, 20, Qt::Key_Home, 0},
        {"rows", 40, 20, Qt::Key_End, 39},       {"rows", 1, 0, Qt::Key_PageDown, 0},
        {"rows", 1, 0, Qt::Key_PageUp, 0},       {"rows", 1, 0, Qt::Key_End, 0},
        {"tiles", 60, 4, Qt::Key_PageDown, 31},  {"tiles", 60, 31, Qt::Key_PageUp, 4},
        {"tiles", 60, 46, Qt::Key_PageDown, 58}, {"tiles", 60, 47, Qt::Key_PageDown, 59},
        {"tiles", 60, 2, Qt::Key_PageUp, 2},     {"tiles", 60, 31, Qt::Key_End, 59},
        {"tiles", 60, 31, Qt::Key_Home, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 of %2, from %3, key %4")
                         .arg(QLatin1String(c.grid))
                         .arg(c.items)
                         .arg(c.from)
                         .arg(QKeySequence(c.key).toString())
                         .toStdString());
        const bool rows = QLatin1String(c.grid) == QLatin1String("rows");
        source.size = rows ? QSizeF(290, PinnedHeaderLayout::kRow) : QSizeF(90, 30);
        make(c.items, rows ? std::make_shared<PinnedHeaderLayout>() : nullptr);
        view->setArrowKeysSelect(true);
        view->registerHeader(rows);
        view->reloadData();
        view->scrollToItem(c.from);
        view->tapItem(c.from);
        source.selected.clear();
        view->cellForItem(c.from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), c.key);
        expectKeyboardShownOn(view, c.to);
        // Empty lists of plain values are compared apart: Qt hands memcmp a null pointer for them.
        if (c.to == c.from)
            EXPECT_TRUE(source.selected.isEmpty());
        else
            EXPECT_EQ(source.selected, QList<qint64>{c.to});
        source.selected.clear();
        delete view;
        delete before;
        delete after;
        delete window.layout();
    }
}

TEST_F(CollectionViewKeyboardTest, pageKeysInAViewWithoutItemsLeaveTheKeyboardInIt) {
    make(0);
    view->setArrowKeysSelect(true);
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_TRUE(QApplication::focusWidget() == view || view->isAncestorOf(QApplication::focusWidget()))
        << focused().toStdString();
    EXPECT_TRUE(source.selected.isEmpty());
}

TEST_F(CollectionViewKeyboardTest,
       aClickBelowThePinnedHeaderShowsTheRowWholeAndAClickOnTheHeaderSelectsNothing) {
    auto layout = std::make_shared<PinnedHeaderLayout>();
    source.size = QSizeF(290, PinnedHeaderLayout::kRow);
    make(40, layout);
    view->setArrowKeysSelect(true);
    view->registerHeader(true);
    view->reloadData();
    CollectionViewCell* header = view->headerView();
    ASSERT_NE(header, nullptr);
    const int headerBottom = header->geometry().bottom();

    struct Case {
        const char* keyboardBefore;
        qint64 row;
    };
    // The keyboard elsewhere, or already on the row itself (scrolled half under the header by the wheel).
    for (const Case& c : {Case{"before", 10}, Case{"row", 12}}) {
        SCOPED_TRACE(c.keyboardBefore);
        view->setContentOffset(QPointF(0, PinnedHeaderLayout::kRow * qreal(c.row - 2)));
        if (QLatin1String(c.keyboardBefore) == QLatin1String("row"))
            view->cellForItem(c.row)->setFocus(Qt::MouseFocusReason);
        else
            before->setFocus(Qt::OtherFocusReason);
        // Half the row under the header.
        view->setContentOffset(QPointF(0, PinnedHeaderLayout::kRow * qreal(c.row) + 15));
        CollectionViewCell* cell = view->cellForItem(c.row);
        ASSERT_NE(cell, nullptr);
        ASSERT_LT(cell->geometry().top(), headerBottom);
        const QPoint shown = view->viewport()->mapTo(&window, QPoint(100, headerBottom + 8));
        QTest::mouseClick(window.childAt(shown), Qt::LeftButton, {},
                          window.childAt(shown)->mapFrom(&window, shown));
        expectKeyboardShownOn(view, c.row);
        EXPECT_EQ(source.selected.value(source.selected.size() - 1, -1), c.row);
    }

    // The header over rows 10 and 11: neither is chosen, and the keyboard stays on row 12.
    source.selected.clear();
    view->setContentOffset(QPointF(0, PinnedHeaderLayout::kRow * 11 + 10));
    const QPoint onHeader = header->mapTo(&window, QPoint(100, 15));
    QTest::mouseClick(window.childAt(onHeader), Qt::LeftButton, {},
                      window.childAt(onHeader)->mapFrom(&window, onHeader));
    EXPECT_TRUE(source.selected.isEmpty());
    EXPECT_EQ(view->selectedItem(), 12);
    EXPECT_EQ(focused(), QStringLiteral("tile 12"));
}

// Scrolls the view as the user does: wheel notches over the viewport, or the scroll bar dragged.
void scrollAway(CollectionView* view, bool wheel, int notches) {
    if (!wheel) {
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(notches < 0 ? bar->maximum() : 0);
        return;
    }
    const QPointF at = view->viewport()->rect().center();
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        QWheelEvent event(at, view->viewport()->mapToGlobal(at), QPoint(),
                          QPoint(0, notches < 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
    }
}

// While the row the keyboard is on is scrolled away, the keyboard is on the view itself, which a reader
// hears by the view's own name, and on no cell that shows another row.
void expectKeyboardHeldByTheView(CollectionView* view, qint64 item) {
    EXPECT_EQ(QApplication::focusWidget(), view);
    EXPECT_EQ(view->cellForItem(item), nullptr);
    EXPECT_EQ(view->currentItem(), item);
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->object(), view);
    EXPECT_FALSE(focused->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(focused->text(QAccessible::Name), view->accessibleName());
}

TEST_F(CollectionViewKeyboardTest, aRowScrolledAwayKeepsTheKeyboardAndTheNextKeyBringsItBackAndActsFromIt) {
    struct Case {
        const char* grid;
        bool wheel;
        Qt::Key key;
        qint64 to;
    };
    // From row 5 of 40 under a header, or tile 4 of 60 three to a line, scrolled to the far end.
    const QList<Case> cases{
        {"rows", true, Qt::Key_Down, 6},      {"rows", false, Qt::Key_Up, 4},
        {"rows", true, Qt::Key_PageDown, 13}, {"rows", true, Qt::Key_Home, 0},
        {"rows", false, Qt::Key_Return, 5},   {"rows", true, Qt::Key_End, 39},
        {"tiles", true, Qt::Key_Down, 7},     {"tiles", false, Qt::Key_Right, 5},
        {"tiles", true, Qt::Key_Space, 4},    {"tiles", false, Qt::Key_PageUp, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2, key %3")
                         .arg(QLatin1String(c.grid),
                              c.wheel ? QStringLiteral("wheel") : QStringLiteral("bar"),
                              QKeySequence(c.key).toString())
                         .toStdString());
        const bool rows = QLatin1String(c.grid) == QLatin1String("rows");
        const qint64 from = rows ? 5 : 4;
        source.size = rows ? QSizeF(290, PinnedHeaderLayout::kRow) : QSizeF(90, 30);
        make(rows ? 40 : 60, rows ? std::make_shared<PinnedHeaderLayout>() : nullptr);
        view->setArrowKeysSelect(true);
        view->registerHeader(rows);
        view->reloadData();
        QTest::mouseClick(view->cellForItem(from), Qt::LeftButton, {}, QPoint(20, 15));
        ASSERT_EQ(focused(), QStringLiteral("tile %1").arg(from));
        source.selected.clear();

        scrollAway(view, c.wheel, -40);
        ASSERT_EQ(view->contentOffset().y(), view->verticalScrollBar()->maximum());
        expectKeyboardHeldByTheView(view, from);
        // The arrows no longer scroll the view; they go on from the row.
        QTest::keyClick(QApplication::focusWidget(), c.key);
        expectKeyboardShownOn(view, c.to);
        EXPECT_EQ(source.selected, QList<qint64>{c.to});
        delete view;
        delete before;
        delete after;
        delete window.layout();
    }
}

TEST_F(CollectionViewKeyboardTest, theRowScrolledBackOrTabbedBackToTakesTheKeyboardAgain) {
    make(60);
    view->cellForItem(4)->setFocus(Qt::MouseFocusReason);
    scrollAway(view, true, -20);
    expectKeyboardHeldByTheView(view, 4);
    // The wheel brings it back: its cell has the keyboard again.
    scrollAway(view, true, 20);
    EXPECT_EQ(focused(), QStringLiteral("tile 4"));

    // Away again, the keyboard elsewhere, then Tab into the view: back on the row, in sight.
    scrollAway(view, false, -1);
    before->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(view->currentItem(), 4);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(focused(), QStringLiteral("tile 4"));
    EXPECT_TRUE(view->viewport()->rect().contains(view->cellForItem(4)->geometry()));
}

TEST_F(CollectionViewKeyboardTest, aReloadThatRemovesTheFocusedRowGivesTheKeyboardToItsNeighbour) {
    struct Case {
        qint64 focusedRow;
        qint64 countAfter;
        QString expected;
    };
    // The next row takes the removed row's place; the last row removed leaves it on the one before; a
    // list emptied leaves it on the view.
    const QList<Case> cases{{4, 9, "tile 4"}, {9, 9, "tile 8"}, {3, 0, "Rows"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focusedRow);
        make(10);
        view->cellForItem(c.focusedRow)->setFocus(Qt::TabFocusReason);
        source.count = c.countAfter;
        view->reloadData();
        EXPECT_EQ(focused(), c.expected);
        EXPECT_EQ(view->currentItem(), c.countAfter > 0 ? std::min(c.focusedRow, c.countAfter - 1) : -1);
        delete view;
        delete before;
        delete after;
        delete window.layout();
    }
}

TEST_F(CollectionViewKeyboardTest, rowsSharingOneTabStopAreEnteredAtTheRowTheKeyboardLeftAndLeftInOneStep) {
    source.buttons = false;
    make(60);
    view->setRowsShareOneTabStop(true);
    view->setArrowKeysSelect(true);
    before->setFocus(Qt::OtherFocusReason);
    // In at the first row, out in one step, and back in at that row.
    EXPECT_EQ(press(Qt::Key_Tab, 2), (QStringList{"tile 0", "after"}));
    EXPECT_EQ(press(Qt::Key_Backtab, 2, Qt::ShiftModifier), (QStringList{"tile 0", "before"}));

    // The arrows go from row to row; Tab leaves from the row reached and both ways come back to it.
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(press(Qt::Key_Down, 3), (QStringList{"tile 3", "tile 6", "tile 9"}));
    EXPECT_EQ(press(Qt::Key_Tab, 1), QStringList{"after"});
    EXPECT_EQ(press(Qt::Key_Backtab, 2, Qt::ShiftModifier), (QStringList{"tile 9", "before"}));
    EXPECT_EQ(press(Qt::Key_Tab, 1), QStringList{"tile 9"});
    EXPECT_EQ(source.selected, (QList<qint64>{3, 6, 9}));

    // Scrolled away while the keyboard was elsewhere, the row comes back into view as Shift+Tab reaches it.
    after->setFocus(Qt::OtherFocusReason);
    scrollAway(view, false, -1);
    ASSERT_EQ(view->cellForItem(9), nullptr);
    EXPECT_EQ(press(Qt::Key_Backtab, 1, Qt::ShiftModifier), QStringList{"tile 9"});
    EXPECT_TRUE(view->viewport()->rect().contains(view->cellForItem(9)->geometry()));

    // A row selected before the keyboard ever came is where it comes in.
    delete view;
    delete before;
    delete after;
    delete window.layout();
    make(60);
    view->setRowsShareOneTabStop(true);
    view->selectItem(4);
    after->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(press(Qt::Key_Backtab, 1, Qt::ShiftModifier), QStringList{"tile 4"});
}

TEST_F(CollectionViewKeyboardTest, aRowHoldingItsOwnButtonStaysAStopWithItWhereRowsShareOneStop) {
    make(60);
    view->setRowsShareOneTabStop(true);
    before->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(press(Qt::Key_Tab, 4), (QStringList{"tile 0", "open 0", "tile 1", "open 1"}));
    EXPECT_EQ(press(Qt::Key_Backtab, 4, Qt::ShiftModifier),
              (QStringList{"tile 1", "open 0", "tile 0", "before"}));
}

TEST_F(CollectionViewKeyboardTest, aRowsActionIsNoStopOfItsOwnYetTakesTheKeyboardWhenTheRowIsChosenInCode) {
    source.rowActions = true;
    make(60);
    view->setRowsShareOneTabStop(true);
    view->setArrowKeysSelect(true);
    view->setSelectionTakesKeyboard(true);
    before->setFocus(Qt::OtherFocusReason);
    // In at the first row and out in one step, past every row's action; the arrows walk the rows.
    EXPECT_EQ(press(Qt::Key_Tab, 2), (QStringList{"tile 0", "after"}));
    EXPECT_EQ(press(Qt::Key_Backtab, 1, Qt::ShiftModifier), QStringList{"tile 0"});
    EXPECT_EQ(press(Qt::Key_Down, 2), (QStringList{"tile 3", "tile 6"}));
    EXPECT_EQ(press(Qt::Key_Backtab, 1, Qt::ShiftModifier), QStringList{"before"});

    // A row chosen in code (the record a form just added) gives its action the keyboard; from there
    // the arrows go on to the rows, and Tab or Shift+Tab leave the list as from the row.
    before->setFocus(Qt::OtherFocusReason);
    view->giveKeyboardTo(7);
    EXPECT_EQ(focused(), QStringLiteral("open 7"));
    EXPECT_EQ(press(Qt::Key_Backtab, 1, Qt::ShiftModifier), QStringList{"before"});
    EXPECT_EQ(press(Qt::Key_Tab, 1), QStringList{"tile 7"});
    for (const auto& [key, expected] : {std::pair(Qt::Key_Tab, "after"), std::pair(Qt::Key_Down, "tile 10"),
                                        std::pair(Qt::Key_Right, "tile 8")}) {
        before->setFocus(Qt::OtherFocusReason);
        view->giveKeyboardTo(7);
        ASSERT_EQ(focused(), QStringLiteral("open 7"));
        EXPECT_EQ(press(key, 1), QStringList{QString::fromLatin1(expected)}) << int(key);
    }

    // Round the window: the list is one stop, and each action is still a control a reader can press.
    int inList = 0;
    before->setFocus(Qt::OtherFocusReason);
    for (const QString& stop : press(Qt::Key_Tab, 3))
        inList += stop.startsWith(QStringLiteral("tile")) || stop.startsWith(QStringLiteral("open"));
    EXPECT_EQ(inList, 1);
    QAccessibleInterface* action = QAccessible::queryAccessibleInterface(view->cellForItem(10)->rowAction());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->role(), QAccessible::Button);
    EXPECT_TRUE(action->state().focusable);
}

TEST_F(CollectionViewKeyboardTest,
       anEmptyViewIsOneStopThatSaysItIsEmptyAndGivesTheKeyboardToTheFirstRowThatComes) {
    for (const bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "rows share one stop" : "every row a stop");
        source.count = 0;
        make(0);
        view->setRowsShareOneTabStop(shared);
        before->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(press(Qt::Key_Tab, 2), (QStringList{"Rows", "after"}));
        EXPECT_EQ(press(Qt::Key_Backtab, 2, Qt::ShiftModifier), (QStringList{"Rows", "before"}));

        // As a screen reader hears it while it has the keyboard: a list, by name, that is empty.
        QTest::keyClick(before, Qt::Key_Tab);
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
        ASSERT_NE(heard, nullptr);
        EXPECT_EQ(heard->object(), view);
        EXPECT_EQ(heard->role(), QAccessible::List);
        EXPECT_EQ(heard->text(QAccessible::Name), QStringLiteral("Rows"));
        EXPECT_EQ(heard->text(QAccessible::Description), QStringLiteral("Empty"));

        // Rows come: the first takes the keyboard, and the list no longer says it is empty.
        source.count = 5;
        view->reloadData();
        EXPECT_EQ(focused(), QStringLiteral("tile 0"));
        EXPECT_EQ(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Description), QString());

        // The keyboard given to the view from code goes on to the rows too.
        before->setFocus(Qt::OtherFocusReason);
        view->setFocus(Qt::OtherFocusReason);
        EXPECT_EQ(focused(), QStringLiteral("tile 0"));
        delete view;
        delete before;
        delete after;
        delete window.layout();
    }
}

} // namespace

namespace {

// An alert over the window holds the keyboard while the list reloads behind it: the row the keyboard
// comes back to is still the item it was given to, whichever cell the reload shows that item in.
TEST_F(CollectionViewKeyboardTest, aReloadBehindAnotherWindowKeepsTheKeyboardToComeBackWithItsItem) {
    make(12);
    QWidget alert;
    alert.setAccessibleName(QStringLiteral("alert"));
    alert.show();
    alert.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&alert));
    const auto comesBackTo = [this]() -> qint64 {
        auto* cell = qobject_cast<CollectionViewCell*>(
            window.focusWidget() ? ScreenOrderFocus::cellOf(window.focusWidget(), view->viewport())
                                 : nullptr);
        return cell ? cell->item() : -1;
    };
    for (qint64 item = 0; item < source.count; ++item) {
        SCOPED_TRACE(item);
        view->giveKeyboardTo(item);
        ASSERT_EQ(comesBackTo(), item);
        view->reloadData();
        EXPECT_EQ(comesBackTo(), item);
        EXPECT_EQ(QApplication::focusWidget(), nullptr);
    }
}

} // namespace
