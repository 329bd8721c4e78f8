/*
 * Checks how a list search picks rows and stays correct while the rows under it change. The first
 * tests call the search blocks directly, each a predicate over one QVariant that holds a table row
 * or a tile. The later ones fill a controller's table and rows, or load them through the fixture,
 * then call searchData and compare activeRows and count with the whole list in rows. Deleting a
 * row, turning a page and switching tables must each leave a result that fits the current rows,
 * without a new searchData call.
 */
#include "GridDouble.h"
#include "GridDoubleFixture.h"
#include "GridDoubleRows.h"
#include "framework/data/TableDataController.h"
#include "platform/RecordingAlertPresenter.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Reduces rows to the text of their first column so that a result can be compared as a string
// list. The table needs at least one column and each entry must hold a ResponseRowPtr, as neither
// is checked before use.
QStringList firstCells(const QVariantList& rows, const ResponseTablePtr& table) {
    QStringList out;
    for (const QVariant& row : rows)
        out.append(row.value<ResponseRowPtr>()
                       ->GetColumnValue(table->Columns.first().Name, table->Columns)
                       .toString());
    return out;
}

TEST(TableSearchTest, rowMatchesWhenATextOrNumberCellContainsTheTextIgnoringCaseAndAccents) {
    struct Case {
        QVariant cell;
        QString text;
        bool matches;
    };
    // Folding works on both sides: the single character U+FB01 becomes "fi", so "FI" finds it, and
    // an e followed by the mark U+0301 equals the one-character é. Numbers are searched as their
    // text, so "23" is found in 1234. A list inside a cell and an empty cell match nothing, even
    // when the inner text would.
    const QList<Case> cases{
        {QStringLiteral("CUSTOMERS"), QStringLiteral("stom"), true},
        {QStringLiteral("Ärger"), QStringLiteral("arg"), true},
        {QStringLiteral("cafe"), QStringLiteral("CAFÉ"), true},
        {QStringLiteral("Cafe\u0301 noir"), QStringLiteral("café"), true},
        {QStringLiteral("\uFB01nal"), QStringLiteral("FI"), true},
        {1234, QStringLiteral("23"), true},
        {12.5, QStringLiteral("2.5"), true},
        {1234, QStringLiteral("5"), false},
        {QStringLiteral("orders"), QStringLiteral("customer"), false},
        {QVariant(QVariantList{QStringLiteral("inner")}), QStringLiteral("inner"), false},
        {QVariant(), QStringLiteral("x"), false},
    };
    for (const Case& c : cases) {
        const ResponseTablePtr table = makeTable("T", {"a"}, {{c.cell}});
        const auto block = TableDataController::getTableSearchBlock(c.text);
        EXPECT_EQ(block(rowsOf(table).first()), c.matches)
            << c.cell.toString().toStdString() << " / " << c.text.toStdString();
    }
    // A later cell matches after earlier ones did not; tiles and other rows never match a table search.
    const ResponseTablePtr wide =
        makeTable("T", {"a", "b"}, {{QStringLiteral("x"), QStringLiteral("needle")}});
    EXPECT_TRUE(TableDataController::getTableSearchBlock("NEEDLE")(rowsOf(wide).first()));
    // The tile's text equals the search text, so only the kind of value in the QVariant can make
    // this false.
    EXPECT_FALSE(TableDataController::getTableSearchBlock("needle")(
        QVariant::fromValue(std::make_shared<GMGridData>(QStringLiteral("needle"), QString()))));
}

// The search reads each cell folded as it goes; it finds what folding the whole cell and looking in it finds,
// with partial matches that overlap (aab in aaab) and texts that fold in other ways (ligatures, marks).
TEST(TableSearchTest, searchingAsItReadsFindsWhatFoldingTheWholeCellFinds) {
    // The pieces are chosen to interact when joined: "a" followed by the lone mark U+0301 reads as
    // the single character á, and the ligature folds to the same text as the piece "fi".
    const QStringList pieces{"a", "A", "b", "\u00e1", "\u0301", "\uFB01", "fi", "c", " ", "\u00c4"};
    // The fixed seed gives the same texts on each run, so a failing case can be repeated.
    QRandomGenerator random(7);
    // Joins 0 to most pieces, so the result may be empty. It can also be longer than most
    // characters, since "fi" adds two.
    const auto randomText = [&](int most) {
        QString text;
        for (int n = int(random.bounded(most + 1)); n > 0; --n)
            text += pieces.at(random.bounded(pieces.size()));
        return text;
    };
    // In "aaab" the text "aab" starts at the second character. A scan that has matched "aa" and
    // then meets another "a" must keep one matched "a" instead of starting over, or it misses the
    // hit. "abacabab" needs the same care, while "aXb" must not match across the gap.
    const QList<QPair<QString, QString>> chosen{{"aaab", "aab"}, {"abacabab", "abab"}, {"aXb", "ab"}};
    QList<QPair<QString, QString>> cases = chosen;
    // The leading "x" keeps the cell from being empty and from starting with a lone combining
    // mark. No piece contains an x, so it never takes part in a match.
    for (int n = 0; n < 3000; ++n)
        cases.append({QStringLiteral("x") + randomText(12), randomText(4)});
    for (const auto& [cell, text] : cases) {
        const ResponseTablePtr table = makeTable("T", {"a"}, {{cell}});
        // containsFolded serves as the reference, so the random cases need no expected answers
        // written down.
        EXPECT_EQ(TableDataController::getTableSearchBlock(text)(rowsOf(table).first()),
                  TableDataController::containsFolded(cell, text))
            << cell.toStdString() << " / " << text.toStdString();
    }
}

TEST(TableSearchTest, tileMatchesOnItsTextOnly) {
    // The accented capitals fold to "eve", which "Steve" contains. "bert" carries "eve" only in
    // the second constructor argument, and that must not count.
    const auto block = TableDataController::getMenuSearchBlock(QStringLiteral("ÉVE"));
    EXPECT_TRUE(block(QVariant::fromValue(std::make_shared<GMGridData>(QStringLiteral("Steve"), "eve"))));
    EXPECT_FALSE(block(QVariant::fromValue(std::make_shared<GMGridData>(QStringLiteral("bert"), "eve"))));
    EXPECT_FALSE(block(QVariant()));
}

TEST(TableSearchTest, searchNarrowsTheShownRowsAndEndingItShowsAllAgain) {
    GridDouble grid;
    TableDataController controller;
    grid.attach(&controller);
    const ResponseTablePtr table = makeTable("T", {"name", "size"},
                                             {{QStringLiteral("Orders"), 10},
                                              {QStringLiteral("customers"), 1234},
                                              {QStringLiteral("ORDER_LINES"), 7}});
    // The rows are set by hand, so the search has to work on them without any load.
    controller.table = table;
    controller.rows = rowsOf(table);

    controller.searchData(QStringLiteral("order"));
    EXPECT_TRUE(controller.isSearchActive);
    EXPECT_EQ(firstCells(controller.activeRows(), table), (QStringList{"Orders", "ORDER_LINES"}));
    EXPECT_EQ(grid.calls.count("refreshGrid"), 1);

    // A search without hits empties only what is shown: rows keeps its three entries, so a later
    // search or the end of this one can bring them back.
    controller.searchData(QStringLiteral("nothing"));
    EXPECT_EQ(controller.count(), 0);
    EXPECT_FALSE(controller.doesRowExist());
    EXPECT_EQ(controller.rows.size(), 3);

    // The previous result was empty, so finding "customers" through its size 1234 proves that each
    // search starts from all rows and not from the last result.
    controller.searchData(QStringLiteral("23"));
    EXPECT_EQ(firstCells(controller.activeRows(), table), QStringList{"customers"});

    controller.isSearchActive = false; // what the grid does when the text is emptied
    // Clearing the flag is enough to get all three rows back; no reload or new search is needed.
    EXPECT_EQ(controller.count(), 3);
}

TEST(TableSearchTest, tileListsAreBuiltFromTexts) {
    const QVariantList same = TableDataController::buildContentMenu({"a", "b"}, QStringLiteral("pick"));
    ASSERT_EQ(same.size(), 2);
    EXPECT_EQ(same.at(1).value<GMGridDataPtr>()->Menu, "b");
    EXPECT_EQ(same.at(1).value<GMGridDataPtr>()->Image, "pick");
    // Tiles built from texts alone carry no data, which callers can tell by the invalid QVariant.
    EXPECT_FALSE(same.at(1).value<GMGridDataPtr>()->Data.isValid());

    const QVariantList own = TableDataController::buildContentMenuWithImage({"a", "b", "c"}, {"i1", "i2"});
    ASSERT_EQ(own.size(), 3);
    EXPECT_EQ(own.at(1).value<GMGridDataPtr>()->Image, "i2");
    // A short image list leaves the last tile without an image instead of reading past the list.
    EXPECT_TRUE(own.at(2).value<GMGridDataPtr>()->Image.isEmpty());
}

// A list whose delete removes the row the selection shows from the rows it loaded.
class DeletingController : public TableDataController {
    Q_OBJECT
public:
    // Q_INVOKABLE registers the method with Qt's meta-object system, so it can be called by name
    // from code that knows only the base class. The result tells whether a row was removed.
    Q_INVOKABLE bool deleteRow() {
        const QVariant shown = getRowData(mainGridViewController()->selectedIndex());
        const ResponseRowPtr row = shown.value<ResponseRowPtr>();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // The row is found by its pointer and not by the selected index, because that index
            // counts the rows shown and a search may show fewer than rows holds.
            if (rows.at(i).value<ResponseRowPtr>() == row) {
                // Removing shifts the later entries down, which is harmless here because the loop
                // ends at once.
                rows.removeAt(i);
                return true;
            }
        }
        return false;
    }
};

TEST(TableSearchTest, deletedRecordLeavesTheSearchResultAtOnce) {
    RecordingAlertPresenter alerts;
    GridDouble grid;
    DeletingController controller;
    grid.attach(&controller);
    const ResponseTablePtr table = makeTable(
        "T", {"name"}, {{QStringLiteral("alpha")}, {QStringLiteral("alps")}, {QStringLiteral("beta")}});
    controller.table = table;
    controller.rows = rowsOf(table);
    // Keeps "alpha" and "alps", so index 1 below is the last row shown.
    controller.searchData(QStringLiteral("alp"));
    grid.selected = 1; // "alps", the second row shown

    controller.remove(nullptr);
    // The confirmation appears only once the event loop runs, so the test waits for it before
    // answering.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, 5000));
    ASSERT_TRUE(alerts.answer(0, 1));

    EXPECT_EQ(firstCells(controller.rows, table), (QStringList{"alpha", "beta"}));
    // No searchData call follows the delete, so the controller itself must have dropped "alps"
    // from the result.
    EXPECT_EQ(firstCells(controller.activeRows(), table), QStringList{"alpha"});
    EXPECT_TRUE(grid.calls.contains("refreshView"));
    // The stale selection no longer reaches a row: editing asks for a selection instead.
    alerts.clear();
    // grid.selected is still 1 but only "alpha" is shown, so the index is now past the end.
    controller.edit(nullptr);
    EXPECT_EQ(grid.details.size(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, 5000));
    EXPECT_EQ(alerts.shown().first().message, "Please select a Row.");
}

using TableSearchReloadTest = GridDoubleFixture;

TEST_F(TableSearchReloadTest, searchIsRunAgainOverTheRowsOfANewPage) {
    TableDataController controller;
    grid.attach(&controller);
    controller.loadData(nullptr);
    ASSERT_TRUE(waitForCompleted(1));
    controller.searchData(QStringLiteral("PAGE 1"));
    ASSERT_EQ(controller.count(), 1);

    grid.refreshing = false;
    ASSERT_TRUE(controller.navigatePage(QStringLiteral("Next")));
    ASSERT_TRUE(waitForCompleted(2));
    ASSERT_EQ(grid.afterLoadCount, 2);
    // The page-1 row is gone from the rows; the search must not keep showing it.
    EXPECT_TRUE(controller.isSearchActive);
    // None of the new rows contains "page 1", so an active search shows nothing. A count of 1
    // would mean the old result was kept.
    EXPECT_EQ(controller.count(), 0);

    controller.searchData(QStringLiteral("page 2"));
    EXPECT_EQ(controller.count(), 1);
    // The text "page 2" still applies after the switch, and no row of this table contains it.
    controller.selectTable(1); // the one-page "Views" table
    EXPECT_EQ(controller.count(), 0);
}

} // namespace

#include "TableSearchTest.moc"
