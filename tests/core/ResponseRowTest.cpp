/*
 * Checks how table rows map cells to columns, how tables look up columns and write themselves as a
 * dictionary, and how the ResponseCells container keeps values. A cell carries its column's Order
 * number rather than a list position, so name lookups go from name to Order to cell. Several cells
 * may name the same column, and an absent value is kept apart from an empty text; many of the
 * cases turn on those two points.
 */
#include "JsonTestHelpers.h"

#include "core/bridge/ResponseTable.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

ResponseColumn column(const char* name, quint64 order, const char* header = nullptr) {
    ResponseColumn c;
    c.Name = QString::fromLatin1(name);
    c.Order = order;
    // A missing header stays a null string, which the table's dictionary leaves out.
    c.Header = header ? QString::fromLatin1(header) : QString();
    return c;
}

ResponseRowColumn cell(quint64 column, const QVariant& value) {
    return ResponseRowColumn{column, value};
}

class ResponseRowTest : public ::testing::Test {
protected:
    // Columns listed out of Order; cells refer to them by Order.
    const ResponseColumns columns{column("City", 3, "Town"), column("Id", 1, "Number"),
                                  column("Name", 2, "Name")};
};

// Cells are applied in list order, and an empty one erases: 1 and then an invalid value for column
// 1 leaves no "Id" at all, while 1 and then 2 leaves 2.
TEST_F(ResponseRowTest, toDictionaryFollowsOrderAndLaterCellsDecide) {
    struct Case {
        const char* what;
        QList<ResponseRowColumn> cells;
        QVariantMap expected;
    } cases[] = {
        {"out of order", {cell(3, "Oslo"), cell(1, 7)}, {{"City", "Oslo"}, {"Id", 7}}},
        {"unknown column", {cell(9, "x"), cell(2, "Ann")}, {{"Name", "Ann"}}},
        {"empty and null values", {cell(1, QVariant()), cell(2, QVariant::fromValue(nullptr))}, {}},
        {"later cell wins", {cell(1, 1), cell(1, 2)}, {{"Id", 2}}},
        {"later empty cell removes", {cell(1, 1), cell(1, QVariant())}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResponseRow row;
        row.Columns = c.cells;
        EXPECT_EQ(row.ToDictionary(columns), c.expected);
        // The lookup by name must agree with the dictionary. A key missing from the expected map
        // yields an invalid QVariant, so a dropped column has to read as invalid here too.
        for (const ResponseColumn& col : columns)
            EXPECT_EQ(row.GetColumnValue(col.Name, columns), c.expected.value(col.Name));
    }
}

TEST_F(ResponseRowTest, getColumnValueOfUnknownNameIsInvalid) {
    ResponseRow row;
    row.Columns = {cell(1, 7)};
    EXPECT_FALSE(row.GetColumnValue("Missing", columns).isValid());
    // Names are matched with their case.
    EXPECT_FALSE(row.GetColumnValue("id", columns).isValid());
}

TEST_F(ResponseRowTest, setColumnValueCreatesOrUpdatesTheColumnsCell) {
    ResponseRow row;
    row.SetColumnValue("City", "Bergen", columns);
    ASSERT_EQ(row.Columns.size(), 1);
    // The cell records City's Order, 3, and not its index in the column list, 0.
    EXPECT_EQ(row.Columns[0].Column, 3u);

    row.SetColumnValue("Id", 5, columns);
    row.SetColumnValue("City", "Oslo", columns);
    EXPECT_EQ(row.Columns.size(), 2);
    EXPECT_EQ(row.ToDictionary(columns), (QVariantMap{{"City", "Oslo"}, {"Id", 5}}));

    // An unknown name adds no cell and changes nothing.
    row.SetColumnValue("Nowhere", 1, columns);
    EXPECT_EQ(row.Columns.size(), 2);
}

TEST_F(ResponseRowTest, tableFindsColumnsAndValues) {
    ResponseTable table;
    table.Columns = columns;
    auto first = std::make_shared<ResponseRow>();
    first->SetColumnValue("Id", 1, columns);
    auto second = std::make_shared<ResponseRow>();
    second->SetColumnValue("Name", "Bo", columns);
    // A null row still takes its place in GetRowsForColumn(), as an invalid value, so results stay
    // lined up with the rows.
    table.Rows = {first, second, nullptr};

    EXPECT_TRUE(table.isColumnExists("Name"));
    EXPECT_FALSE(table.isColumnExists("name"));
    EXPECT_EQ(table.columnForHeader("Town"), "City");
    EXPECT_TRUE(table.columnForHeader("Nothing").isNull());
    EXPECT_EQ(table.GetRowsForColumn("Id"), (QVariantList{1, QVariant(), QVariant()}));
}

TEST_F(ResponseRowTest, tableDictionaryLeavesOutUnsetTextsAndValues) {
    ResponseTable table;
    // Name, CurrentPage and the column's Hide are set here, yet the expected JSON holds none of
    // them.
    table.Name = "not sent";
    table.CurrentPage = 3;
    ResponseColumn id = column("Id", 1, "Number");
    id.Type = "int";
    id.Length = 4;
    id.Hide = "N";
    table.Columns = {id, column("Note", 2)};
    auto row = std::make_shared<ResponseRow>();
    row->Order = 4;
    // Unlike ToDictionary() on a row, this output does not merge cells: both for column 2 are
    // written, the empty one without a "Value".
    row->Columns = {cell(1, 9), cell(2, QVariant()), cell(2, "text")};
    table.Rows = {row};

    const QJsonObject expected = jsonObject(R"({
        "Columns":[{"Name":"Id","Header":"Number","Type":"int","Length":4,"Order":1},{"Name":"Note","Length":0,"Order":2}],
        "Rows":[{"Order":4,"Columns":[{"Column":1,"Value":9},{"Column":2},{"Column":2,"Value":"text"}]}]})");
    EXPECT_EQ(compactJson(table.toDictionary()), compactJson(expected));
}

TEST(ResponseCellsTest, valuesReadBackWithTheirOwnTypes) {
    // Includes pairs that are easy to mix up, such as invalid and nullptr or a null and an empty
    // text, and a whole number too large for 32 bits.
    const QVariant values[] = {
        QVariant(),
        QVariant::fromValue(nullptr),
        QVariant(7),
        QVariant(qlonglong(-9000000000)),
        QVariant(2.5),
        QVariant(true),
        QVariant(QString()),
        QVariant(QString("")),
        QVariant(QString::fromUtf8("caf\u00e9 \U0001F600")),
        QVariant(QVariantList{1, "a"}),
        QVariant(QVariantMap{{"k", 1}}),
        QVariant(QDate(2026, 12, 15)),
    };
    ResponseCells cells;
    for (qsizetype i = 0; i < qsizetype(std::size(values)); ++i)
        cells.append(quint64(i + 1), values[i]);
    ASSERT_EQ(cells.size(), qsizetype(std::size(values)));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(QDebug::toString(values[i]).toStdString());
        const QVariant value = cells.at(i).Value;
        EXPECT_EQ(cells.column(i), quint64(i + 1));
        // The type is compared separately because QVariant's == takes numbers of different types
        // as equal; likewise QString's == takes null and empty texts as equal, hence the isNull()
        // check below.
        EXPECT_EQ(value.typeId(), values[i].typeId());
        EXPECT_EQ(value, values[i]);
        if (values[i].typeId() == QMetaType::QString) {
            EXPECT_EQ(value.toString().isNull(), values[i].toString().isNull());
        }
        // A null text is not an empty value: of the list above, only the first two entries count.
        EXPECT_EQ(cells.isEmptyValue(i), !values[i].isValid() || values[i].typeId() == QMetaType::Nullptr);
        // Texts read in place; every other kind has no text view.
        const QStringView text = cells.text(i);
        if (values[i].typeId() == QMetaType::QString && !values[i].toString().isNull()) {
            EXPECT_EQ(text, values[i].toString());
        } else {
            EXPECT_TRUE(text.isNull());
        }
    }
}

TEST(ResponseCellsTest, replacedAndPrependedCellsKeepTheOthersIntact) {
    ResponseCells cells{{1, "first"}, {2, 5}, {3, "third"}};
    // Both replacements change the kind of value, text to number and number to text, while the
    // cell keeps its column and its neighbours their values.
    cells.setValue(0, 2.5);
    cells.setValue(1, "second, now text");
    // Moves the earlier cells up by one, so column 1 is now at index 1.
    cells.prepend({9, QVariantList{"x"}});
    const QVariant expected[] = {QVariantList{"x"}, 2.5, "second, now text", "third"};
    const quint64 columns[] = {9, 1, 2, 3};
    ASSERT_EQ(cells.size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        EXPECT_EQ(cells[i].Value, expected[i]);
        EXPECT_EQ(cells[i].Column, columns[i]);
    }
    cells.clear();
    EXPECT_TRUE(cells.isEmpty());
}

} // namespace
