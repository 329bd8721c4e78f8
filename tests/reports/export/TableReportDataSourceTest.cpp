/*
 * Checks how a grid's table becomes the columns, widths and rows of a report. The tests open the
 * fixture's grid, build the source from a data controller and call reportColumns() before they ask
 * for widths or rows. Fixture values such as cells and rowCount are set before open().
 */
#include "reports/TableReportDataSource.h"
#include "ExportFixture.h"
#include "framework/data/TableDataController.h"
#include "shell/rows/ColumnsRowViewController.h"

namespace {

class TableReportDataSourceTest : public ExportFixture {
protected:
    // The cast gives null if the grid holds another kind of data controller. The grid keeps
    // ownership, so the pointer must not outlive it.
    TableDataController* controller() const {
        return qobject_cast<TableDataController*>(grid->dataController.get());
    }
};

TEST_F(TableReportDataSourceTest, leavesImageColumnsOutAndNumbersTheOthersWithoutGaps) {
    open(Device::Idiom::Pad);
    TableReportDataSource source(controller());

    const OrderedDictionary headers = source.reportColumns();
    EXPECT_EQ(headers.keyEnumerator(), (QStringList{"Column1", "Column2", "Column3"}));
    EXPECT_EQ(headers.objectForKey("Column1").toString(), "Name");
    // The image column sat between Name and Size; Size still follows as Column2.
    EXPECT_EQ(headers.objectForKey("Column2").toString(), "Size");
    // Hidden columns are exported: the Hide flag is not consulted.
    EXPECT_EQ(headers.objectForKey("Column3").toString(), "Note");
    EXPECT_EQ(source.mustacheColumns().objectForKey("Column2").toString(), "size");
    EXPECT_EQ(source.reportTitle(), "Services");
}

TEST_F(TableReportDataSourceTest, widthsAreTheGridsPlusFifteenAndAMissingColumnCountsAsZero) {
    open(Device::Idiom::Pad);
    auto* columnsView = dynamic_cast<ColumnsRowViewController*>(grid->rowViewContoller());
    ASSERT_NE(columnsView, nullptr);
    // Widths are looked up by column name: name gives 100 + 15 = 115 and size 40.5 + 15 = 55.5,
    // while the third column has no entry and gives 0 + 15. The QDGUDPstate entry adds nothing to
    // the expected list.
    columnsView->columnWidth = QHash<QString, double>{{"name", 100}, {"QDGUDPstate", 30}, {"size", 40.5}};
    TableReportDataSource source(controller());
    source.reportColumns();
    EXPECT_EQ(source.reportColumnWidths(), (QList<double>{115, 55.5, 15}));
}

TEST_F(TableReportDataSourceTest, withoutAColumnGridTheWidthsAreComputedForTheDataController) {
    open(Device::Idiom::Pad);
    // Shares the grid's table but is a separate controller, so the widths set on a grid view are
    // not there to be read.
    TableDataController standalone;
    standalone.table = controller()->table;
    TableReportDataSource source(&standalone);
    source.reportColumns();
    const QList<double> widths = source.reportColumnWidths();
    ASSERT_EQ(widths.size(), 3);
    // The exact widths are left open; more than 15 shows that something was measured beyond the
    // fixed addition.
    EXPECT_GT(widths.at(0), 15);
    EXPECT_GT(widths.at(1), 15);
    EXPECT_EQ(widths.at(2), 15); // hidden columns get no width
}

TEST_F(TableReportDataSourceTest, rowsHoldRawValuesOnlyForColumnsWithAValueAndFormattedRowsHoldTexts) {
    // Undefined and null cells are both used here, since either one must leave its key out of the
    // row map instead of storing an empty value.
    cells = {row(0, "alpha", 42, QJsonValue::Undefined), row(1, QJsonValue::Undefined, 2.5, QJsonValue::Null),
             row(2, "gamma", true, "x")};
    open(Device::Idiom::Pad);
    TableReportDataSource source(controller());
    source.reportColumns();

    const QVariantMap first = source.reportRow(0);
    EXPECT_EQ(first.keys(), (QStringList{"Column1", "Column2"}));
    EXPECT_EQ(first.value("Column1").toString(), "alpha");
    EXPECT_EQ(first.value("Column2").toInt(), 42);

    // Formatting follows the value's type: 42 gives "42", 2.5 gives "2.5" and true gives "1".
    const struct {
        quint64 row;
        QVariantMap expected;
    } formatted[] = {
        {0, {{"Column1", "alpha"}, {"Column2", "42"}}},
        {1, {{"Column2", "2.5"}}}, // a null cell has no value
        {2, {{"Column1", "gamma"}, {"Column2", "1"}, {"Column3", "x"}}},
    };
    for (const auto& c : formatted)
        EXPECT_EQ(source.reportRowFormatted(c.row), c.expected) << c.row;
    // Only rows 0 to 2 exist; an index past the end gives an empty map.
    EXPECT_TRUE(source.reportRow(3).isEmpty());
}

TEST_F(TableReportDataSourceTest, exportsOnlyTheCurrentPageAndReadsTheTableItStartedWith) {
    rowCount = 7;
    totalPages = 3;
    open(Device::Idiom::Pad);
    TableReportDataSource source(controller());
    // The count is the seven rows of the open page, although the table reports three pages.
    EXPECT_EQ(source.reportRowsCount(), 7u);
    source.reportColumns();

    // A page that arrives while the export runs does not change what it writes.
    auto next = std::make_shared<ResponseTable>(*controller()->table);
    next->Rows.clear();
    controller()->table = next;
    QVariantMap read;
    // The lambda writes to a local variable by reference, so the pool must finish before the value
    // is checked or the test returns.
    Dispatch::dispatchBackground([&] { read = source.reportRowFormatted(6); });
    Dispatch::backgroundPool()->waitForDone();
    EXPECT_EQ(read.value("Column1").toString(), "Service 6");
}

} // namespace
