/*
 * Opens tile and record-editor screens at phone and tablet sizes and checks where their cells,
 * arrows, labels and buttons stand and in which colours they are drawn. A screen definition goes
 * into the fixture's table under an id, open() turns that id and a window size into a running
 * grid, and the tests then reach its collection view, row view controller and data controller
 * through the grid. The list contents and the filter switch are static members of the data
 * controllers, so they are set before open() and put back at the end of a test. Loops over several
 * sizes drop the window after each round.
 */
#include "GridScreenFixture.h"

#include "platform/ui/ViewTag.h"
#include "shell/controls/DisclosureView.h"
#include "shell/controls/MetroImageView.h"
#include "shell/controls/MetroLabel.h"
#include "shell/controls/TilesButtonView.h"
#include "shell/rows/GenericRowViewController.h"
#include "shell/theme/Theme.h"
#include "shell/theme/ThemeColors.h"
#include "support/EventuallyAsserts.h"
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

class TileGridTest : public GridScreenFixture {
protected:
    // The base class sets up first, and the tile screen is then added to its definitions. The
    // entry is a function that builds the screen data when called, not a finished screen.
    void SetUp() override {
        GridScreenFixture::SetUp();
        definitions.insert(QStringLiteral("SCREEN_TILES"), [] {
            return tileScreen(QStringLiteral("Tiles"), QStringLiteral("GenericOrderableRowViewController"));
        });
    }
    // The cast gives null when the screen runs another data controller, and callers use the result
    // unchecked, so call it for SCREEN_TILES grids.
    TileListController* tiles(MainCollectionViewController* grid) {
        return qobject_cast<TileListController*>(grid->dataController.get());
    }
};

TEST_F(TileGridTest, tilesShowImageTextAndDisclosureInBothIdioms) {
    struct Case {
        QSize window;
        int perLine;
    };
    // Items count from 0, so item perLine opens the second line and item perLine - 1 closes the
    // first. At three per line, item 3 must stand lower than item 0 and item 2 level with it.
    for (const Case& c : {Case{kPhone, 1}, Case{QSize(768, 900), 2}, Case{kPad, 3}}) {
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TILES"), c.window);
        const double w = grid->gridviewContentSize().width();
        const QSizeF size = grid->rowViewContoller()->getRowSize();
        // A single column leaves 20 points of the content width free. With several columns the
        // width depends on the column count, which the pad test below works out.
        if (c.perLine == 1) {
            EXPECT_DOUBLE_EQ(size.width(), w - 20);
        }
        EXPECT_EQ(size.height(), 50);
        CollectionViewCell* first = grid->collectionView()->cellForItem(0);
        CollectionViewCell* next = grid->collectionView()->cellForItem(c.perLine);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(next, nullptr);
        EXPECT_GT(next->y(), first->y()) << c.window.width(); // the line holds perLine tiles
        EXPECT_EQ(grid->collectionView()->cellForItem(c.perLine - 1)->y(), first->y());

        EXPECT_EQ(viewWithTag<MetroLabel>(first, 3000)->text(), "apple");
        EXPECT_EQ(viewWithTag<MetroLabel>(first, 3000)->x(), 51);
        EXPECT_EQ(viewWithTag<MetroImageView>(first, 4000)->imageName(), "tile");
        auto* arrow = viewWithTag<DisclosureView>(first, 2000);
        ASSERT_NE(arrow, nullptr);
        // The arrow is a 50-point square flush with the right edge and as high as the tile: in a
        // tile 370 wide it starts at x 320.
        EXPECT_EQ(arrow->geometry(), QRect(first->width() - 50, 0, 50, 50));
        window.reset();
    }
}

TEST_F(TileGridTest, tilesAndTheirArrowsStayClearOfTheScrollBarInBothIdioms) {
    // The texts are static and shared with the other tests, so a copy is kept here and put back on
    // the last line.
    const QStringList texts = TileListController::texts;
    TileListController::texts.clear();
    // Sixty tiles of 50 points come to 3000 points in one column and still 1000 in three, gaps not
    // counted, which makes the list long enough to scroll.
    for (int i = 0; i < 60; ++i)
        TileListController::texts.append(QStringLiteral("tile %1").arg(i));
    struct Case {
        QSize window;
        int perLine;
    };
    for (const Case& c : {Case{kPhone, 1}, Case{QSize(768, 900), 2}, Case{kPad, 3}}) {
        SCOPED_TRACE(c.window.width());
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TILES"), c.window);
        CollectionView* view = grid->collectionView();
        // The bar narrows the viewport when it appears, so the width is read after it is visible.
        // Read earlier, it could still be the full window width and the limits below would be too
        // wide.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->verticalScrollBar()->isVisible(); }, 5000));
        const int width = view->viewport()->width();
        EXPECT_LT(width, c.window.width());
        // A maximum of 0 means the content is no wider than the viewport, so there is nothing to
        // scroll sideways.
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        // The line holds as many tiles as the width allows, and the last one ends inside the viewport.
        CollectionViewCell* first = view->cellForItem(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(view->cellForItem(c.perLine - 1)->y(), first->y());
        EXPECT_GT(view->cellForItem(c.perLine)->y(), first->y());
        for (CollectionViewCell* cell : view->visibleCells()) {
            // QRect::right() is the last column inside the rectangle, one less than x plus width.
            // In a viewport 360 wide the last column is 359, hence the - 1 here and in the two
            // checks below.
            EXPECT_LE(cell->geometry().right(), width - 1) << cell->item();
            auto* arrow = viewWithTag<DisclosureView>(cell, 2000);
            ASSERT_NE(arrow, nullptr);
            EXPECT_EQ(arrow->geometry().right(), cell->width() - 1) << cell->item();
            auto* label = viewWithTag<MetroLabel>(cell, 3000);
            EXPECT_LE(label->geometry().right(), arrow->x() - 1) << cell->item();
        }
        window.reset();
    }
    TileListController::texts = texts;
}

TEST_F(TileGridTest, leftSwipeShowsTheTileButtonsAndRightSwipeHidesThem) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TILES"), kPhone);
    CollectionView* view = grid->collectionView();
    EXPECT_EQ(grid->rowViewContoller()->tilesButtons, 3);
    view->swipeItem(1, CollectionViewDataSource::Swipe::Left);
    CollectionViewCell* cell = view->cellForItem(1);
    auto* remove = viewWithTag<TilesButtonView>(cell, 2002);
    auto* edit = viewWithTag<TilesButtonView>(cell, 2001);
    ASSERT_NE(remove, nullptr);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(remove->isVisible());
    // Both buttons are placed from the right edge, 35 points apart: in a tile 370 wide, remove
    // starts at 340 and edit at 305. That is the arrow's place, so the arrow has to be hidden
    // while they show.
    EXPECT_EQ(remove->x(), cell->width() - 30);
    EXPECT_EQ(edit->x(), cell->width() - 65);
    EXPECT_FALSE(viewWithTag(cell, 2000)->isVisible());

    QTest::mouseClick(remove, Qt::LeftButton);
    // The click must reach the data controller, select the tile's row and leave the number 3, the
    // same one the toolbar's delete button records in ToolBarTest.cpp.
    EXPECT_EQ(tiles(grid)->removed, 1);
    EXPECT_EQ(grid->selectedRow, 1);
    EXPECT_EQ(tiles(grid)->lastClickedButton, 3u);

    view->swipeItem(1, CollectionViewDataSource::Swipe::Right);
    // The cell is looked up again because the click and the swipe may have filled the cells anew,
    // which would leave the earlier pointer on another row or on none.
    cell = view->cellForItem(1);
    EXPECT_FALSE(viewWithTag(cell, 2002)->isVisible());
    EXPECT_TRUE(viewWithTag(cell, 2000)->isVisible());
}

TEST_F(TileGridTest, dragDuringASearchMovesTheItemShownAtThatPlace) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TILES"), kPhone);
    QTest::keyClicks(grid->searchBar()->field(), QStringLiteral("rt"));
    ASSERT_EQ(rowsShown(grid), 2); // bert, dart
    CollectionView* view = grid->collectionView();
    // Places count within the search result: 1 is dart and 0 is bert. In the full list dart has to
    // land just before bert while apple stays first, so the shown places must be translated before
    // the move.
    ASSERT_TRUE(view->beginInteractiveMovement(1));
    view->updateInteractiveMovement(view->collectionViewLayout()->layoutAttributesForItem(0).frame.center());
    view->endInteractiveMovement();
    EXPECT_EQ(tiles(grid)->menus(), (QStringList{"apple", "dart", "bert", "cara", "eve"}));
    EXPECT_EQ(viewWithTag<MetroLabel>(view->cellForItem(0), 3000)->text(), "dart");
    // The selection follows the dragged item to its new place in the result.
    EXPECT_EQ(grid->selectedRow, 0);
}

TEST_F(TileGridTest, padColumnsFollowTheWidthUnlessTheDataControllerFixesThem) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TILES"), kPad);
    auto* rows = qobject_cast<GenericRowViewController*>(grid->rowViewContoller());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->dynamicColumns(), 3);
    // Each column has a 15-point gap before it and one more closes the line: three columns leave
    // (1024 - 60) / 3, about 321.33, and two leave (1024 - 45) / 2 = 489.5. The expected value
    // goes through float because a third rounded to float differs from the double by more than
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(rows->getRowSize().width(), static_cast<float>((1024 - 60.0) / 3));
    // The column count is read on each call, so the row controller already in use answers with the
    // new number and no screen is reopened.
    grid->dataController->ipadColumns = 2;
    EXPECT_EQ(rows->ipadcolumns(), 2);
    EXPECT_DOUBLE_EQ(rows->getRowSize().width(), static_cast<float>((1024 - 45.0) / 2));
}

TEST_F(TileGridTest, filterAndSortEditorsDrawTheirRecords) {
    // The sort record is one line of 30 points. The filter record is four pairs of caption and
    // value, and its 120 points are four such lines.
    struct Case {
        const char* rowView;
        bool filters;
        QStringList texts;
        double height;
    };
    const Case cases[] = {
        {"SortRowViewController", false, {"Name Ascending"}, 30},
        {"FilterRowViewController",
         true,
         {"AndOr", "AND", "Column", "Name", "Operator", "=", "Value", "x"},
         120},
    };
    for (const Case& c : cases) {
        // The switch is static and picks the kind of record listed, so it is set before the screen
        // opens.
        EditorListController::showFilters = c.filters;
        const QString rowView = QString::fromLatin1(c.rowView);
        // The lambda keeps its own copy of the name, so it does not depend on the loop's variables
        // when it is called.
        definitions.insert(QStringLiteral("SCREEN_EDITOR"), [rowView] {
            auto screen = std::make_shared<ScreenData>();
            screen->id = QStringLiteral("SCREEN_EDITOR");
            screen->dataController = QStringLiteral("EditorListController");
            screen->rowView = rowView;
            return screen;
        });
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_EDITOR"), kPhone);
        EXPECT_EQ(grid->rowViewContoller()->getRowSize().height(), c.height);
        QStringList texts;
        for (QLabel* label : grid->collectionView()->cellForItem(0)->findChildren<QLabel*>())
            texts.append(label->text());
        EXPECT_EQ(texts, c.texts) << c.rowView;
        window.reset();
    }
    EditorListController::showFilters = false;
}

// Whether some pixel of the picture is within a few steps of the colour.
bool holds(const QImage& picture, const QColor& colour) {
    // Each channel may differ by at most 23, so a red of 200 matches 177 to 223. Alpha is not
    // compared, and an empty picture gives false.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 24 && std::abs(pixel.green() - colour.green()) < 24 &&
                std::abs(pixel.blue() - colour.blue()) < 24)
                return true;
        }
    return false;
}

// The contrast ratio of two colours as the accessibility guidelines measure it, from 1 to 21.
double contrast(const QColor& a, const QColor& b) {
    // The channels are made linear before they are weighted. The weights add up to 1, so black has
    // luminance 0 and white 1, and their ratio is 1.05 / 0.05 = 21.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel of the picture makes with the background.
double strongestContrast(const QImage& picture, const QColor& background) {
    // Equal colours have the ratio 1, the lowest there is, so an empty picture or one in the plain
    // background colour returns 1.
    double strongest = 1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            strongest = std::max(strongest, contrast(picture.pixelColor(x, y), background));
    return strongest;
}

// Icons and arrows are drawn in the theme's image colour, which the selection shares: on the selected tile
// or row they take its text colour, and the others keep theirs.
TEST_F(TileGridTest, iconsAndArrowsOfTheSelectedRowAreDrawnInItsTextColour) {
    struct Case {
        const char* screen;
        QList<int> tags; // the tile's icon, the arrow
        QColor text;
    };
    const std::shared_ptr<Theme> theme = Theme::current();
    // Tiles have an icon and an arrow, table rows are checked for the arrow alone, and each screen
    // takes its text colour from a different source.
    const QList<Case> cases{{"SCREEN_TILES", {4000, 2000}, theme->MetroRowLabelForeColor()},
                            {"SCREEN_TABLES", {2000}, ThemeColors::RowLabelForeColor()}};
    const QColor icon = ThemeColors::imageColor();
    for (const Case& c : cases) {
        // Tapped on a tablet; on a phone chosen in code (as a saved record is) and drawn by a reload.
        for (const QSize size : {kPhone, kPad}) {
            SCOPED_TRACE(std::string(c.screen) + " " + std::to_string(size.width()));
            MainCollectionViewController* grid = open(QString::fromLatin1(c.screen), size);
            CollectionView* view = grid->collectionView();
            if (size == kPad) {
                view->tapItem(1);
            } else {
                grid->selectedRow = 1;
                grid->refreshView();
            }
            // The cells may have been filled again: the one showing the row is looked up each time. The
            // light-up ends on the colour as an animation computes it, so only its 8-bit value is compared.
            ASSERT_EVENTUALLY(view->cellForItem(1) && view->cellForItem(1)->backgroundColor().rgb() ==
                                                          ThemeColors::RowHighLightColor().rgb(),
                              5000);
            CollectionViewCell* selected = view->cellForItem(1);
            CollectionViewCell* other = view->cellForItem(2);
            ASSERT_NE(other, nullptr);
            for (const int tag : c.tags) {
                SCOPED_TRACE(tag);
                auto* onSelection = viewWithTag<ImageView>(selected, tag);
                auto* elsewhere = viewWithTag<ImageView>(other, tag);
                ASSERT_NE(onSelection, nullptr);
                ASSERT_NE(elsewhere, nullptr);
                // The cell is grabbed over the icon's rectangle, so the picture shows the icon on
                // the highlight it really stands on.
                const QImage drawn = selected->grab(onSelection->geometry()).toImage();
                // The match allows 23 steps per channel, so the contrast is measured as well: with
                // a text contrast of 4, some pixel must reach 0.95 * 4 = 3.8.
                EXPECT_TRUE(holds(drawn, c.text));
                // As far from the selection as its text is (the image colour is not: about 1.3 to 1).
                EXPECT_GE(strongestContrast(drawn, ThemeColors::RowHighLightColor()),
                          0.95 * contrast(c.text, ThemeColors::RowHighLightColor()));
                // The neighbouring row must keep the image colour, which shows that the change
                // stays with the selected row.
                EXPECT_TRUE(holds(other->grab(elsewhere->geometry()).toImage(), icon));
            }
            window.reset();
        }
    }
}

} // namespace
