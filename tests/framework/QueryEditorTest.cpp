/*
 * Drives the filter and sort editors on top of a list controller that has loaded through the fake
 * bridge. An editor works on the list's own filters and sorts: add or edit hands a row to the
 * details form, saveRow checks it and stores it, and search reloads the list so that the next
 * request carries both arrays. The fixture loads the list before it opens the editors, because a
 * saved header is matched to a column of the loaded table. Later loadData(nullptr) calls refresh
 * the editors after a test changes the list's arrays directly.
 */
#include "GridDoubleFixture.h"
#include "core/strings/LocalizedStrings.h"
#include "framework/data/FilterDataController.h"
#include "framework/data/SortDataController.h"
#include "platform/Device.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Builds a filter as a successful save would leave it: for "Name" the Column is "name" and the SQL
// is "And Name Equal To x".
FilterPtr makeFilter(const QString& header, const QString& value = QStringLiteral("x")) {
    auto filter = std::make_shared<Filter>();
    filter->AndOr = QStringLiteral("And");
    filter->Header = header;
    filter->Operator = QStringLiteral("Equal To");
    filter->Value = value;
    filter->Column = header.toLower();
    filter->SQL = QStringLiteral("And %1 Equal To %2").arg(header, value);
    return filter;
}

// Reduces rows to their headers so that order and content can be compared in one expectation.
QStringList headers(const QVariantList& rows) {
    QStringList out;
    for (const QVariant& row : rows)
        out.append(row.value<FilterPtr>()->Header);
    return out;
}

// A list loaded from the fake bridge (its table has the column "name" headed "Name"), with a filter and
// a sort editor opened from it as the grid screens open them.
class QueryEditorTest : public GridDoubleFixture {
protected:
    void SetUp() override {
        GridDoubleFixture::SetUp();
        // With an empty table the lookups give back the English keys, which the expected texts
        // rely on.
        LocalizedStrings::setTableForTesting({});
        grid.attach(&list);
        list.loadData(nullptr);
        // The editors need the reply's columns, so the first load has to complete before they are
        // opened.
        ASSERT_TRUE(waitForCompleted(1));
        for (GridDouble* editor : {&filterGrid, &sortGrid}) {
            // The link leads the editor back to the list; it is set before attach and loadData,
            // which use it.
            editor->link = grid.createParent();
            editor->screenDefinition = std::make_shared<ScreenData>();
        }
        filterGrid.attach(&filterEditor);
        sortGrid.attach(&sortEditor);
        filterEditor.loadData(filterGrid.link);
        sortEditor.loadData(sortGrid.link);
    }
    void TearDown() override {
        // The device override outlives a test object, so it is cleared here, or the next test
        // would run with the last screen size.
        Device::clearOverrideForTesting();
        GridDoubleFixture::TearDown();
    }

    // What the add button and the form do: a new row, its values set, then the form's save.
    bool addFilter(const QString& andOr, const QString& header, const QString& op, const QString& value) {
        filterEditor.add(nullptr);
        // add() opens the details form, which the grid double records. The last record therefore
        // holds the new row, and the shared pointer lets the values be set in place.
        const FilterPtr row = filterGrid.details.last().row.value<FilterPtr>();
        row->AndOr = andOr;
        row->Header = header;
        row->Operator = op;
        row->Value = value;
        return filterEditor.saveRow(QVariant::fromValue(row));
    }
    // The sort counterpart of addFilter: it takes the row from the recorded form and returns
    // whether saveRow accepted it.
    bool addSort(const QString& header, bool ascending) {
        sortEditor.add(nullptr);
        const SortPtr row = sortGrid.details.last().row.value<SortPtr>();
        row->Header = header;
        row->Ascending = ascending;
        return sortEditor.saveRow(QVariant::fromValue(row));
    }

    // Declared first and so destroyed last among these members, after the editors that work on its
    // arrays.
    TableDataController list;
    GridDouble filterGrid;
    GridDouble sortGrid;
    FilterDataController filterEditor;
    SortDataController sortEditor;
};

TEST_F(QueryEditorTest, savedFilterAndSortReachTheBridgeWhenTheSearchButtonReloadsTheList) {
    // A 390 wide screen takes the navigation path and a 1024 wide one the popup path; the request
    // sent must be the same for both.
    for (const QSizeF idiom : {QSizeF(390, 700), QSizeF(1024, 768)}) {
        Device::setOverrideForTesting(idiom);
        // The second round would otherwise start with the first round's filter and sort, and the
        // size checks for 1 would fail.
        list.filters.clear();
        list.sorts.clear();
        filterEditor.loadData(nullptr);
        sortEditor.loadData(nullptr);
        filterGrid.calls.clear();
        grid.calls.clear();
        // Requests pile up over the rounds and the initial load, so the count is compared with
        // this starting value.
        const qsizetype sent = bridge.requests().size();

        ASSERT_TRUE(addFilter("And", "Name", "Equal To", "x"));
        ASSERT_TRUE(addSort("Name", true));
        // Kept in the list's own arrays at once; nothing is sent before the search button.
        ASSERT_EQ(list.filters.size(), 1);
        ASSERT_EQ(list.sorts.size(), 1);
        EXPECT_EQ(list.filters.first()->SQL, "And Name Equal To x");
        EXPECT_EQ(filterEditor.getGMGridData(0)->Menu, "And Name Equal To x");
        EXPECT_EQ(filterEditor.getGMGridData(0)->Image, "filtermetro");
        EXPECT_EQ(sortEditor.getGMGridData(0)->Menu, "Name Ascending");
        EXPECT_EQ(sortEditor.getGMGridData(0)->Image, "sortmetro");
        EXPECT_EQ(bridge.requests().size(), sent);

        // Read before search(), so that the wait below sees the completion of this reload and not
        // an earlier one.
        const int completed = grid.completed;
        filterEditor.search(nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return grid.completed > completed; }, 15000));
        EXPECT_FALSE(list.queryChanged);
        // The list goes back to its first page before anything else, which matches Page 1 in the
        // request body.
        EXPECT_EQ(grid.calls.first(), "navigatePage:First");
        // Below 768 the editor was pushed and pops itself; from 768 on the list's grid dismisses
        // the popup. The two must not both happen.
        if (idiom.width() < 768) {
            EXPECT_TRUE(filterGrid.calls.contains("popFromNavigation"));
            EXPECT_FALSE(grid.calls.contains("dismissPopup"));
        } else {
            EXPECT_TRUE(grid.calls.contains("dismissPopup"));
            EXPECT_FALSE(filterGrid.calls.contains("popFromNavigation"));
        }

        const QJsonObject body = lastBody();
        EXPECT_FALSE(body.contains("Id"));
        const QJsonObject requested = body.value("Tables").toArray().first().toObject();
        // A filter changes which rows exist, so the reload asks for page 1.
        EXPECT_EQ(requested.value("Page").toInt(), 1);
        const QJsonObject filter = requested.value("Filters").toArray().first().toObject();
        EXPECT_EQ(filter.value("AndOr").toString(), "And");
        EXPECT_EQ(filter.value("Operator").toString(), "Equal To");
        // The form knows the header "Name"; saving resolved it to the column "name", and that is
        // what the bridge receives.
        EXPECT_EQ(filter.value("Column").toString(), "name");
        EXPECT_EQ(filter.value("Value").toString(), "x");
        // Header belongs to the editor's display and stays out of the request, for filters as for
        // sorts.
        EXPECT_FALSE(filter.contains("Header"));
        const QJsonObject sort = requested.value("Sorts").toArray().first().toObject();
        EXPECT_EQ(sort.value("Column").toString(), "name");
        EXPECT_TRUE(sort.value("Ascending").toBool());
        EXPECT_FALSE(sort.contains("Header"));
    }
}

TEST_F(QueryEditorTest, incompleteRowsAreRefusedAndLeaveTheListAsItWas) {
    struct Case {
        const char* andOr;
        const char* header;
        const char* op;
        const char* value;
    };
    // Each case spoils one field: "None" stands for no choice made, the empty text for a missing
    // value, and "Gone" for a header the loaded table does not have.
    for (const Case& c : {Case{"None", "Name", "Equal To", "x"}, Case{"And", "None", "Equal To", "x"},
                          Case{"And", "Name", "None", "x"}, Case{"And", "Name", "Equal To", ""},
                          Case{"And", "Gone", "Equal To", "x"}}) {
        // Emptied per case, so the comparison also proves that each refusal alerts exactly once.
        alerts.clear();
        EXPECT_FALSE(addFilter(c.andOr, c.header, c.op, c.value)) << c.andOr << c.header << c.op << c.value;
        EXPECT_TRUE(list.filters.isEmpty());
        EXPECT_EQ(alerts, QStringList{"Please enter valid data."});
    }
    // A sort has no operator or value, so its header is the one thing that can be refused.
    for (const char* header : {"None", "Gone"}) {
        alerts.clear();
        EXPECT_FALSE(addSort(header, false));
        EXPECT_TRUE(list.sorts.isEmpty());
        EXPECT_EQ(alerts, QStringList{"Please enter valid data."});
    }
    // A new sort starts ascending; saved descending it says so.
    sortEditor.add(nullptr);
    EXPECT_TRUE(sortGrid.details.last().row.value<SortPtr>()->Ascending);
    ASSERT_TRUE(addSort("Name", false));
    EXPECT_EQ(sortEditor.getGMGridData(0)->Menu, "Name Descending");
}

TEST_F(QueryEditorTest, editedFilterIsWrittenBackOnlyWhenValid) {
    const FilterPtr kept = makeFilter("Name");
    list.filters = {kept};
    filterEditor.loadData(nullptr);
    filterGrid.selected = 0;
    filterEditor.edit(nullptr);
    const FilterPtr copy = filterGrid.details.last().row.value<FilterPtr>();
    ASSERT_TRUE(copy);
    // Compares pointers: the form gets a copy, so unsaved changes cannot reach the filter in the
    // list.
    EXPECT_NE(copy, kept);

    copy->Value.clear(); // as the form copies its values in before saving
    EXPECT_FALSE(filterEditor.saveRow(QVariant::fromValue(copy)));
    // The refused save left both the value and the derived SQL of the original alone.
    EXPECT_EQ(kept->Value, "x");
    EXPECT_EQ(kept->SQL, "And Name Equal To x");

    copy->Value = QStringLiteral("y");
    EXPECT_TRUE(filterEditor.saveRow(QVariant::fromValue(copy)));
    ASSERT_EQ(list.filters.size(), 1);
    // The same object is still in the list: a valid save writes the copy's values into it instead
    // of replacing it, and rebuilds the SQL.
    EXPECT_EQ(list.filters.first(), kept);
    EXPECT_EQ(kept->Value, "y");
    EXPECT_EQ(kept->SQL, "And Name Equal To y");

    // The sort editor's edit by index works on a copy the same way.
    auto sort = std::make_shared<Sort>();
    sort->Header = QStringLiteral("Name");
    sort->Column = QStringLiteral("name");
    sort->Ascending = true;
    list.sorts = {sort};
    sortEditor.loadData(nullptr);
    // editRow takes the index directly, so sortGrid.selected need not be set as it is for edit().
    sortEditor.editRow(0);
    const SortPtr sortCopy = sortGrid.details.last().row.value<SortPtr>();
    sortCopy->Header = QStringLiteral("None");
    EXPECT_FALSE(sortEditor.saveRow(QVariant::fromValue(sortCopy)));
    EXPECT_EQ(sort->Header, "Name");
}

TEST_F(QueryEditorTest, deleteRemovesTheFilterShownSelectedAlsoDuringASearch) {
    list.filters = {makeFilter("Name"), makeFilter("Size"), makeFilter("Names")};
    filterEditor.loadData(nullptr);
    // Without a search, row 1 is "Size", leaving "Name" and "Names".
    filterGrid.selected = 1;
    EXPECT_TRUE(filterEditor.deleteRow());
    EXPECT_EQ(headers(filterEditor.rows), (QStringList{"Name", "Names"}));
    // The filter is gone from the list's array too, not just from the editor's rows.
    EXPECT_EQ(list.filters.size(), 2);

    list.filters = {makeFilter("Name"), makeFilter("Size"), makeFilter("Names")};
    filterEditor.loadData(nullptr);
    // The match ignores case and finds parts of words, so "NAME" keeps "Name" and "Names" at shown
    // rows 0 and 1.
    filterEditor.searchData(QStringLiteral("NAME"));
    ASSERT_EQ(headers(filterEditor.activeRows()), (QStringList{"Name", "Names"}));
    filterGrid.selected = 1; // "Names"; index 1 of the whole list is "Size"
    EXPECT_TRUE(filterEditor.deleteRow());
    EXPECT_EQ(headers(filterEditor.rows), (QStringList{"Name", "Size"}));
    // The search result is updated with the deletion, while the search itself stays in force.
    EXPECT_EQ(headers(filterEditor.activeRows()), QStringList{"Name"});

    // Row 5 lies past the rows shown, so deleteRow returns false and removes nothing.
    filterGrid.selected = 5;
    EXPECT_FALSE(filterEditor.deleteRow());
    EXPECT_EQ(list.filters.size(), 2);
}

TEST_F(QueryEditorTest, draggedFiltersKeepTheirNewOrderInTheList) {
    list.filters = {makeFilter("Name"), makeFilter("Size"), makeFilter("Owner")};
    filterEditor.loadData(nullptr);
    filterEditor.rows.move(2, 0); // what the orderable row view does on a drag
    // Copies the order of rows back into the list's filters. Without it, the reload below would
    // rebuild rows as Name, Size, Owner.
    filterEditor.itemsReorderd();
    filterEditor.loadData(nullptr); // the reload that follows
    EXPECT_EQ(headers(filterEditor.rows), (QStringList{"Owner", "Name", "Size"}));
    EXPECT_EQ(list.filters.first()->Header, "Owner");
}

TEST_F(QueryEditorTest, searchNarrowsTheSortsByHeader) {
    for (const char* header : {"Name", "Size", "Surname"}) {
        auto sort = std::make_shared<Sort>();
        // Only the header is filled in, which is enough for the search.
        sort->Header = QString::fromLatin1(header);
        list.sorts.append(sort);
    }
    sortEditor.loadData(nullptr);
    sortEditor.searchData(QStringLiteral("name"));
    ASSERT_EQ(sortEditor.count(), 2);
    // Shown row 1 is "Surname", at index 2 of the whole list; getRowData counts in the narrowed
    // rows.
    EXPECT_EQ(sortEditor.getRowData(1).value<SortPtr>()->Header, "Surname");
    // The list's own array is the editor's rows: a sort it gains shows at the next load.
    list.sorts.removeFirst();
    sortEditor.loadData(nullptr);
    // "Size" and "Surname" remain in the list, but the search for "name" survives the reload, so
    // one row is shown and not two.
    EXPECT_EQ(sortEditor.count(), 1);
}

} // namespace
