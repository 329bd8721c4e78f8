/*
 * Opens list screens in phone and pad windows and checks how their columns are measured, drawn,
 * reused and named. A test sets the row count and the screen definitions first, then opens the
 * screen by its id, and reads the result from the header and cell widgets, which it finds by their
 * tags. Width checks wait for the scroll bars first, because a vertical bar takes its room from
 * the viewport that the columns must fill. Reload tests change the data behind an open grid and
 * call afterLoad() themselves.
 */
#include "GridScreenFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/DisclosureView.h"
#include "shell/controls/RowHeaderLabel.h"
#include "shell/controls/RowLabel.h"
#include "shell/rows/ColumnsRowViewController.h"
#include "shell/rows/ModelColumnsRowViewController.h"
#include "shell/theme/ThemeColors.h"

#include <QAccessible>
#include <QLabel>
#include <QScrollBar>

// Stored records whose column titles sort the list when tapped.
class SortableRecordsController : public RecordColumnsController {
    Q_OBJECT
public:
    // A screen definition names its controller as text, so the test does not construct this class
    // itself; the invokable constructor makes it creatable through the meta-object.
    Q_INVOKABLE explicit SortableRecordsController(QObject* parent = nullptr)
        : RecordColumnsController(parent) {}
    // This method is the one difference in behaviour from RecordColumnsController, so its presence
    // is what turns the column titles into buttons in the last test.
    Q_INVOKABLE void headerLabelTouched(qint64 column) { touched.append(column); }
    // Static because the controller is created behind the screen and the test holds no pointer to
    // it. The values outlive a screen, so clear the list before opening the next one.
    static inline QList<qint64> touched;
};

namespace {

// Adds helpers that read the layout back from the widgets, so the tests compare what is laid out
// with what the row view controller calculated.
class ColumnGridTest : public GridScreenFixture {
protected:
    // Waits until the scroll bars settled for the rows shown.
    static bool settled(MainCollectionViewController* grid, bool verticalBar) {
        // Keeps the event loop running until the bar's visibility matches, for at most five
        // seconds, and returns false on a timeout. Callers assert the result, since widths read
        // too early could belong to a viewport with or without the bar by mistake.
        return QTest::qWaitFor(
            [&] { return grid->collectionView()->verticalScrollBar()->isVisible() == verticalBar; }, 5000);
    }
    // The right edge of every tagged view of the cell, in viewport points.
    static QList<std::pair<int, int>> rightEdges(QWidget* cell) {
        QList<std::pair<int, int>> edges;
        // Looks at direct children only, so widgets nested inside a column's view are not taken
        // for columns, and tag 0 marks a view without a tag. QRect::right() is x + width - 1,
        // hence the added 1: a view at x 0 that is 30 wide ends at 30.
        for (QWidget* child : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (viewTag(child) != 0 && child->isVisible())
                edges.append({viewTag(child), cell->x() + child->geometry().right() + 1});
        }
        return edges;
    }
    // Null when the grid uses another kind of row view, so call it only for screens whose rows are
    // drawn by a ColumnsRowViewController.
    static ColumnsRowViewController* rows(MainCollectionViewController* grid) {
        return qobject_cast<ColumnsRowViewController*>(grid->rowViewContoller());
    }
    // Labels of a cell or header that are on screen, by tag.
    static QList<int> shownTags(QWidget* cell) {
        QList<int> tags;
        // Tests isHidden() and not isVisible(): a child counts unless it is hidden itself,
        // whatever the state of its parents.
        for (QWidget* child : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (viewTag(child) != 0 && !child->isHidden())
                tags.append(viewTag(child));
        }
        // Sorted so that the expected lists do not depend on the order in which the child views
        // were created.
        std::sort(tags.begin(), tags.end());
        return tags;
    }
};

TEST_F(ColumnGridTest, rowsFromTheBridgeAreDrawnAsColumnsUnderAPinnedHeader) {
    // Set before open(), which loads the rows; 200 of them are enough to need a vertical scroll
    // bar.
    rowCount = 200;
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    EXPECT_EQ(grid->title(), "Tables");
    EXPECT_EQ(rowsShown(grid), 200);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();

    CollectionViewCell* header = grid->collectionView()->headerView();
    ASSERT_NE(header, nullptr);
    EXPECT_NE(viewWithTag<RowHeaderLabel>(header, 10000), nullptr); // over the disclosure column
    EXPECT_EQ(viewWithTag<RowHeaderLabel>(header, 101)->text(), "Name");
    EXPECT_EQ(viewWithTag<RowHeaderLabel>(header, 102)->text(), "Size");
    EXPECT_EQ(viewWithTag<RowHeaderLabel>(header, 103)->text(), ""); // image columns show no title
    EXPECT_EQ(viewWithTag(header, 104), nullptr);                    // hidden column

    // Items count from 0, and the row's text carries its item number, so item 1 reads "Tables 1".
    CollectionViewCell* row = grid->collectionView()->cellForItem(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(viewWithTag<RowLabel>(row, 101)->text(), "Tables 1");
    EXPECT_EQ(viewWithTag<RowLabel>(row, 102)->text(), "10");
    EXPECT_EQ(viewWithTag<ImageView>(row, 103)->imageName(), "table");
    EXPECT_EQ(viewWithTag<ImageView>(row, 103)->width(), 30);
    EXPECT_EQ(viewWithTag<DisclosureView>(row, 2000)->geometry(), QRect(0, 0, 30, 30));
    EXPECT_EQ(viewWithTag(row, 104), nullptr);

    // Text columns narrower than the view are widened so that with the disclosure and the image column
    // they fill it.
    auto* rows = qobject_cast<ColumnsRowViewController*>(grid->rowViewContoller());
    ASSERT_NE(rows, nullptr);
    ASSERT_TRUE(settled(grid, true));
    // columnWidth is keyed by column name and not by tag. The image column may be wider than the
    // 30 points its image takes.
    const double image = rows->columnWidth->value("QDGUDPkind");
    EXPECT_GE(image, 30);
    // Half a point of slack, because the column widths are fractions while the viewport is whole
    // pixels wide.
    EXPECT_NEAR(rows->getRowSize().width(), grid->collectionView()->viewport()->width(), 0.5);
    // The first title starts where the 30 points of the disclosure column end.
    EXPECT_EQ(viewWithTag<RowHeaderLabel>(header, 101)->x(), 30);
    EXPECT_EQ(row->backgroundColor(), rows->rowbackColor(1));

    // Scrolling keeps the header on top of the rows.
    grid->collectionView()->setContentOffset(QPointF(0, 900));
    EXPECT_EQ(header->y(), 0);
    // cellForItem() gives null for a row that has no cell at the moment, so row 0 has given up its
    // cell and row 30 has gained one.
    EXPECT_EQ(grid->collectionView()->cellForItem(0), nullptr);
    EXPECT_NE(grid->collectionView()->cellForItem(30), nullptr);
}

TEST_F(ColumnGridTest, columnWidthsFollowTheSampleTextsAndScaleOnlyWhenNarrower) {
    rowCount = 1;
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPhone);
    BaseDataController* data = grid->dataController.get();
    const QFontMetricsF metrics(ThemeColors::RowLabelFont());
    // A view width of 0 asks for the natural widths: the advance of a sample text in the row font,
    // here twelve letters M for "name" and six for "size". The hidden column "secret" gets no
    // entry.
    const auto natural = ColumnsRowViewController::getColumnWidths(data, 0);
    EXPECT_DOUBLE_EQ(natural.value("name"), metrics.horizontalAdvance(QString(12, 'M')));
    EXPECT_DOUBLE_EQ(natural.value("size"), metrics.horizontalAdvance(QString(6, 'M')));
    EXPECT_FALSE(natural.contains("secret"));

    // The texts share what the image column and the reserved points (disclosure, row image) leave.
    const double sum = natural.value("name") + natural.value("size");
    const double reserved = 60;
    // Chosen so that the texts are left exactly twice their natural sum once the image column and
    // the 60 reserved points are taken off, which makes the expected scale 2.
    const double view = 2 * sum + natural.value("QDGUDPkind") + reserved;
    const auto wide = ColumnsRowViewController::getColumnWidths(data, view, reserved);
    EXPECT_DOUBLE_EQ(wide.value("name"), natural.value("name") * 2);
    EXPECT_DOUBLE_EQ(wide.value("QDGUDPkind"), natural.value("QDGUDPkind")); // image columns keep theirs
    EXPECT_DOUBLE_EQ(wide.value("name") + wide.value("size") + wide.value("QDGUDPkind") + reserved, view);
    // This view is too small even before the reserved points are taken off. Without the fourth
    // argument the texts are not narrowed and keep their natural widths.
    const auto narrow = ColumnsRowViewController::getColumnWidths(data, sum, reserved);
    EXPECT_DOUBLE_EQ(narrow.value("name"), natural.value("name"));
    // A list that fits its view narrows texts a little too wide to the room left, down to half their width;
    // one far too wide keeps them and scrolls.
    const double image = natural.value("QDGUDPkind");
    for (const double share : {0.9, 0.5, 0.4}) {
        SCOPED_TRACE(share);
        const double room = sum * share + image + reserved;
        const auto fitted = ColumnsRowViewController::getColumnWidths(data, room, reserved, true);
        // 0.9 and 0.5 become the scale themselves, and the limit of one half still counts as
        // fitting. At 0.4 the texts go back to their full natural widths, not to one half.
        const double scale = share >= 0.5 ? share : 1.0;
        EXPECT_DOUBLE_EQ(fitted.value("name"), natural.value("name") * scale);
        EXPECT_DOUBLE_EQ(fitted.value("size"), natural.value("size") * scale);
        EXPECT_DOUBLE_EQ(fitted.value("QDGUDPkind"), image);
    }

    // Changes the grid's own table, so it has to follow the checks that rely on the twelve-letter
    // sample. The sample is cut to the column's length: six times "MaWq" and one more M make 25
    // characters.
    data->table->Columns[0].Length = 25; // long columns sample "MaWq"
    EXPECT_DOUBLE_EQ(ColumnsRowViewController::getColumnWidths(data, 0).value("name"),
                     metrics.horizontalAdvance(QStringLiteral("MaWqMaWqMaWqMaWqMaWqMaWqM")));
}

TEST_F(ColumnGridTest, aRowWithoutADynamicImageShowsNoneRatherThanThePreviousRowsImage) {
    // The entry is a function that builds the screen, and it must be in place before open() asks
    // for this id.
    definitions.insert(QStringLiteral("SCREEN_DYNAMIC"), [] {
        auto screen = tableScreen();
        screen->dataController = QStringLiteral("DynamicImageController");
        return screen;
    });
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_DYNAMIC"), kPad);
    for (qint64 index : {0, 1, 2, 3}) {
        auto* image = viewWithTag<ImageView>(grid->collectionView()->cellForItem(index), 10001);
        ASSERT_NE(image, nullptr) << index;
        // In this data even rows name the image "doc" and odd rows name none, so rows with and
        // without an image alternate.
        EXPECT_EQ(image->imageName(), index % 2 == 0 ? "doc" : "") << index;
        EXPECT_EQ(image->image().isNull(), index % 2 == 1) << index;
        // The row is named by its texts; its icon does not lead.
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(grid->collectionView()->cellForItem(index))
                         ->text(QAccessible::Name)
                         .contains(QStringLiteral("doc")))
            << index;
    }
    // A cell reused for an imageless row drops the image it showed before.
    CollectionView* view = grid->collectionView();
    // Taking the data source away and giving it back makes the view fill its cells anew, so row 3
    // may get a cell that showed "doc" before.
    view->setDataSource(nullptr);
    view->setDataSource(grid);
    view->reloadData();
    EXPECT_TRUE(viewWithTag<ImageView>(view->cellForItem(3), 10001)->image().isNull());
}

TEST_F(ColumnGridTest, everyColumnFitsTheViewportBesideTheScrollBarInBothIdioms) {
    struct Case {
        QSize window;
        int rows;
    };
    // Three rows fit without a vertical bar and 200 do not, so each window size is measured with
    // the full viewport width and with the width the bar leaves.
    for (const Case& c : {Case{kPhone, 3}, Case{kPhone, 200}, Case{kPad, 3}, Case{kPad, 200}}) {
        SCOPED_TRACE(QStringLiteral("%1 wide, %2 rows").arg(c.window.width()).arg(c.rows).toStdString());
        rowCount = c.rows;
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), c.window);
        CollectionView* view = grid->collectionView();
        ASSERT_TRUE(settled(grid, c.rows == 200));
        // Read after the bars have settled; the same number read earlier could still include the
        // room of the bar.
        const int width = view->viewport()->width();
        EXPECT_NEAR(grid->rowViewContoller()->getRowSize().width(), width, 0.5);
        // A maximum of 0 means there is nothing to scroll sideways, even by a rounding error of
        // one pixel.
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
        // The image column, the last one drawn, ends at the viewport's edge, in the header and the rows.
        for (QWidget* cell :
             {static_cast<QWidget*>(view->headerView()), static_cast<QWidget*>(view->cellForItem(0))}) {
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->width(), width);
            for (const auto& [tag, right] : rightEdges(cell))
                EXPECT_LE(right, width) << "tag " << tag;
            QWidget* image = viewWithTag(cell, 103);
            ASSERT_NE(image, nullptr);
            const double column = rows(grid)->columnWidth->value("QDGUDPkind");
            // The check uses the left edge because the image can be narrower than its column. The
            // column must start its own width before the viewport's edge, within one pixel for
            // rounding.
            EXPECT_NEAR(cell->x() + image->x(), width - column, 1.0);
        }
        // Lets go of this screen before the next case opens its own.
        window.reset();
    }
}

TEST_F(ColumnGridTest, aReloadThatDropsOrHidesAColumnLeavesNothingOfItOnScreen) {
    struct Case {
        const char* name;
        std::function<void(ResponseTable&)> change;
    };
    // Index 1 is the "size" column. Both changes must look the same on screen, although the second
    // one leaves the column in the table.
    const Case cases[] = {
        {"dropped", [](ResponseTable& table) { table.Columns.removeAt(1); }},
        {"hidden", [](ResponseTable& table) { table.Columns[1].Hide = QStringLiteral("Y"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rowCount = 60;
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
        CollectionView* view = grid->collectionView();
        // Makes sure the column was there to begin with; otherwise its absence later would prove
        // nothing.
        ASSERT_EQ(shownTags(view->headerView()), (QList<int>{101, 102, 103, 10000}));
        view->setContentOffset(QPointF(0, 600)); // cells now drawn for rows further down

        // What the reply handler does with a new result: the same rows without the "size" column.
        BaseDataController* data = grid->dataController.get();
        // Works on a copy and then swaps the pointer, so the grid meets a new table object, not
        // its old one edited in place.
        auto changed = std::make_shared<ResponseTable>(*data->table);
        c.change(*changed);
        data->table = changed;
        grid->afterLoad();
        // Going back to the top makes cells that were drawn with the old columns serve the first
        // rows again, where a leftover "size" label would show.
        view->setContentOffset(QPointF(0, 0));

        // The image column keeps tag 103 in both cases, so in this list a tag belongs to a column
        // and does not move up when the one before it goes.
        EXPECT_EQ(shownTags(view->headerView()), (QList<int>{101, 103, 10000}));
        for (CollectionViewCell* cell : view->visibleCells()) {
            EXPECT_EQ(shownTags(cell), (QList<int>{101, 103, 2000})) << cell->item();
            // The text has to match the item the cell stands for now, which catches a reused cell
            // that kept another row's text.
            EXPECT_EQ(viewWithTag<RowLabel>(cell, 101)->text(),
                      QStringLiteral("Tables %1").arg(cell->item()));
        }
        window.reset();
    }
}

TEST_F(ColumnGridTest, scrollingThroughTheRowsBuildsNoScreenDefinitionAndNoWidget) {
    definitions.insert(QStringLiteral("SCREEN_CHILD"), [] {
        auto screen = tableScreen();
        screen->id = QStringLiteral("SCREEN_CHILD");
        screen->image = QStringLiteral("folder");
        return screen;
    });
    rowCount = 400;
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    CollectionView* view = grid->collectionView();
    ASSERT_TRUE(settled(grid, true));
    // From here on this local hides the fixture's map of the same name, so screens must be
    // registered above. Both counts are taken after the first layout, so that only work caused by
    // scrolling can change them.
    const quint64 definitions = ScreenData::definitionsMade();
    const qsizetype widgets = view->findChildren<QWidget*>().size();
    QScrollBar* bar = view->verticalScrollBar();
    for (int y = 0; y <= bar->maximum(); y += bar->pageStep())
        bar->setValue(y);
    // The loop moves in whole pages and may stop short of the end: with a maximum of 1000 and
    // pages of 300 it ends at 900. This brings the last row, 399, into view.
    bar->setValue(bar->maximum());
    EXPECT_NE(view->cellForItem(399), nullptr);
    EXPECT_EQ(ScreenData::definitionsMade(), definitions);
    EXPECT_EQ(view->findChildren<QWidget*>().size(), widgets);
}

TEST_F(ColumnGridTest, recordColumnsFitTheViewportAndADroppedHeaderLeavesNothingBehind) {
    definitions.insert(QStringLiteral("SCREEN_RECORDS"), [] {
        auto screen = std::make_shared<ScreenData>();
        screen->id = QStringLiteral("SCREEN_RECORDS");
        screen->dataController = QStringLiteral("RecordColumnsController");
        screen->rowView = QStringLiteral("ModelColumnsRowViewController");
        screen->disclosure = true;
        return screen;
    });
    // The headers are static and shared by every screen of this controller, so the original list
    // is saved here and put back below.
    const QStringList headers = RecordColumnsController::headers;
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_RECORDS"), kPhone);
    CollectionView* view = grid->collectionView();
    ASSERT_TRUE(settled(grid, true));
    const int width = view->viewport()->width();
    EXPECT_NEAR(grid->rowViewContoller()->getRowSize().width(), width, 0.5);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    // Tag 102 is the last column here, and its right edge has to meet the viewport's edge exactly.
    EXPECT_EQ(view->cellForItem(0)->x() + viewWithTag(view->cellForItem(0), 102)->geometry().right() + 1,
              width);

    RecordColumnsController::headers = {"Name", "QDGUDPstate"};
    grid->afterLoad();
    // Restored right after the reload and before the checks, so a failing check cannot carry the
    // short list into another test.
    RecordColumnsController::headers = headers;
    // Record columns are tagged from 100 by their position, unlike the table columns above, so two
    // headers give 100 and 101.
    EXPECT_EQ(shownTags(view->headerView()), (QList<int>{100, 101, 10000}));
    for (CollectionViewCell* cell : view->visibleCells())
        EXPECT_EQ(shownTags(cell), (QList<int>{100, 101, 2000})) << cell->item();
    EXPECT_NEAR(grid->rowViewContoller()->getRowSize().width(), width, 0.5);
}

TEST_F(ColumnGridTest, aPageSizeOfZeroOrLessAsksForAllRows) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    struct Case {
        int setting;
        qint64 expected;
    };
    // The same grid is asked after each change, so the page size has to come from the current
    // setting and not from a value kept since opening. Both 0 and -5 become -1, which stands for
    // all rows.
    for (const Case& c : {Case{0, -1}, Case{-5, -1}, Case{25, 25}}) {
        // Writes to the delegate's preferences when it has them, and otherwise through a temporary
        // Preferences object.
        delegate.currentPreferences() ? delegate.currentPreferences()->setRows(c.setting)
                                      : Preferences().setRows(c.setting);
        EXPECT_EQ(grid->rowViewPageSize(), c.expected) << c.setting;
    }
}

} // namespace

namespace {

// A record title is a button, named by its text, only where the list answers a tap on it.
TEST_F(ColumnGridTest, recordTitlesAreNamedButtonsOnlyWhereATapSortsTheList) {
    // The screen names the class as text, so it has to be registered before a screen that uses it
    // is opened.
    ClassRegistry::registerClass<SortableRecordsController>();
    for (const char* controller : {"RecordColumnsController", "SortableRecordsController"}) {
        SCOPED_TRACE(controller);
        const bool sortable = QLatin1String(controller) == QLatin1String("SortableRecordsController");
        // Both rounds use the same screen id, so the definition is put in again with the
        // controller of this round. The captured pointer refers to a string literal and stays
        // valid.
        definitions.insert(QStringLiteral("SCREEN_RECORDS"), [controller] {
            auto screen = std::make_shared<ScreenData>();
            screen->id = QStringLiteral("SCREEN_RECORDS");
            screen->dataController = QString::fromLatin1(controller);
            screen->rowView = QStringLiteral("ModelColumnsRowViewController");
            return screen;
        });
        // The list is static, so taps from an earlier screen would otherwise still be in it.
        SortableRecordsController::touched.clear();
        MainCollectionViewController* grid = open(QStringLiteral("SCREEN_RECORDS"), kPad);
        CollectionViewCell* header = grid->collectionView()->headerView();
        ASSERT_NE(header, nullptr);
        QAccessibleInterface* title = QAccessible::queryAccessibleInterface(viewWithTag(header, 101));
        ASSERT_NE(title, nullptr);
        // Checked for both controllers: a title that is not a button still needs its name.
        EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("Server"));
        EXPECT_EQ(title->role() == QAccessible::Button, sortable);
        if (sortable) {
            title->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The title with tag 101 reports column 1, since record tags start at 100.
            EXPECT_EQ(SortableRecordsController::touched, QList<qint64>{1});
        }
        window.reset();
    }
}

} // namespace

#include "ColumnGridTest.moc"
