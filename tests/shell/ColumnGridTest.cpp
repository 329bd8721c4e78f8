#include "GridScreenFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/ViewTag.h"
#include "shell/controls/DisclosureView.h"
#include "shell/controls/RowHeaderLabel.h"
#include "shell/controls/RowLabel.h"
#include "shell/rows/ColumnsRowViewController.h"
#include "shell/theme/ThemeColors.h"

#include <QLabel>

namespace {

using ColumnGridTest = GridScreenFixture;

TEST_F(ColumnGridTest, rowsFromTheBridgeAreDrawnAsColumnsUnderAPinnedHeader) {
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

    CollectionViewCell* row = grid->collectionView()->cellForItem(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(viewWithTag<RowLabel>(row, 101)->text(), "Tables 1");
    EXPECT_EQ(viewWithTag<RowLabel>(row, 102)->text(), "10");
    EXPECT_EQ(viewWithTag<ImageView>(row, 103)->imageName(), "table");
    EXPECT_EQ(viewWithTag<ImageView>(row, 103)->width(), 30);
    EXPECT_EQ(viewWithTag<DisclosureView>(row, 2000)->geometry(), QRect(0, 0, 30, 30));
    EXPECT_EQ(viewWithTag(row, 104), nullptr);

    // Text columns narrower than the view are widened to fill it: disclosure + image column + texts.
    auto* rows = qobject_cast<ColumnsRowViewController*>(grid->rowViewContoller());
    ASSERT_NE(rows, nullptr);
    const double image = rows->columnWidth->value("QDGUDPkind");
    EXPECT_GE(image, 30);
    EXPECT_NEAR(rows->getRowSize().width(), 30 + image + grid->gridviewContentSize().width(), 1.0);
    EXPECT_EQ(viewWithTag<RowHeaderLabel>(header, 101)->x(), 30);
    EXPECT_EQ(row->backgroundColor(), rows->rowbackColor(1));

    // Scrolling keeps the header on top of the rows.
    grid->collectionView()->setContentOffset(QPointF(0, 900));
    EXPECT_EQ(header->y(), 0);
    EXPECT_EQ(grid->collectionView()->cellForItem(0), nullptr);
    EXPECT_NE(grid->collectionView()->cellForItem(30), nullptr);
}

TEST_F(ColumnGridTest, columnWidthsFollowTheSampleTextsAndScaleOnlyWhenNarrower) {
    rowCount = 1;
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPhone);
    BaseDataController* data = grid->dataController.get();
    const QFontMetricsF metrics(ThemeColors::RowLabelFont());
    const auto natural = ColumnsRowViewController::getColumnWidths(data, 0);
    EXPECT_DOUBLE_EQ(natural.value("name"), metrics.horizontalAdvance(QString(12, 'M')));
    EXPECT_DOUBLE_EQ(natural.value("size"), metrics.horizontalAdvance(QString(6, 'M')));
    EXPECT_FALSE(natural.contains("secret"));

    const double sum = natural.value("name") + natural.value("size");
    const auto wide = ColumnsRowViewController::getColumnWidths(data, sum * 2);
    EXPECT_DOUBLE_EQ(wide.value("name"), natural.value("name") * 2);
    EXPECT_DOUBLE_EQ(wide.value("QDGUDPkind"), natural.value("QDGUDPkind")); // image columns keep theirs
    const auto narrow = ColumnsRowViewController::getColumnWidths(data, sum / 2);
    EXPECT_DOUBLE_EQ(narrow.value("name"), natural.value("name"));

    data->table->Columns[0].Length = 25; // long columns sample "MaWq"
    EXPECT_DOUBLE_EQ(ColumnsRowViewController::getColumnWidths(data, 0).value("name"),
                     metrics.horizontalAdvance(QStringLiteral("MaWqMaWqMaWqMaWqMaWqMaWqM")));
}

TEST_F(ColumnGridTest, aRowWithoutADynamicImageShowsNoneRatherThanThePreviousRowsImage) {
    definitions.insert(QStringLiteral("SCREEN_DYNAMIC"), [] {
        auto screen = tableScreen();
        screen->dataController = QStringLiteral("DynamicImageController");
        return screen;
    });
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_DYNAMIC"), kPad);
    for (qint64 index : {0, 1, 2, 3}) {
        auto* image = viewWithTag<ImageView>(grid->collectionView()->cellForItem(index), 10001);
        ASSERT_NE(image, nullptr) << index;
        EXPECT_EQ(image->imageName(), index % 2 == 0 ? "doc" : "") << index;
        EXPECT_EQ(image->image().isNull(), index % 2 == 1) << index;
    }
    // A cell reused for an imageless row drops the image it showed before.
    CollectionView* view = grid->collectionView();
    view->setDataSource(nullptr);
    view->setDataSource(grid);
    view->reloadData();
    EXPECT_TRUE(viewWithTag<ImageView>(view->cellForItem(3), 10001)->image().isNull());
}

TEST_F(ColumnGridTest, aPageSizeOfZeroOrLessAsksForAllRows) {
    MainCollectionViewController* grid = open(QStringLiteral("SCREEN_TABLES"), kPad);
    struct Case {
        int setting;
        qint64 expected;
    };
    for (const Case& c : {Case{0, -1}, Case{-5, -1}, Case{25, 25}}) {
        delegate.currentPreferences() ? delegate.currentPreferences()->setRows(c.setting)
                                      : Preferences().setRows(c.setting);
        EXPECT_EQ(grid->rowViewPageSize(), c.expected) << c.setting;
    }
}

} // namespace
