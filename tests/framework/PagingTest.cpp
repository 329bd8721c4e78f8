/*
 * Checks how the table data controller turns pager actions into bridge requests: which page is
 * asked for, what the body carries and when nothing is sent. Tests reach a known state either
 * through a real first load or by putting a parsed reply straight into the controller. They then
 * call navigatePage, navigateToPageNumber or the picker methods and, where a request is expected,
 * wait for it to complete before reading the body. Where none is expected they compare the grid's
 * started count, since there is no reply to wait for.
 */
#include "GridDoubleFixture.h"
#include "framework/data/TableDataController.h"

#include <QJsonArray>

namespace {

class PagingTest : public GridDoubleFixture {
protected:
    void SetUp() override {
        // Runs first so that the grid already has its screen definition when the controller is
        // attached.
        GridDoubleFixture::SetUp();
        grid.attach(&controller);
    }

    // The controller as it stands after a reply showed that page.
    void showPage(int page) {
        // Parses the same dictionary the fake bridge would send, but no request is made, so the
        // request and completion counts stay as they were.
        auto reply = std::make_shared<MatrixResponse>();
        ASSERT_TRUE(reply->FromDictionary(pagedReply(page)));
        controller.response = reply;
        controller.table = reply->Tables.first();
        // A real load clears this through afterLoad(). Left true, it would count as a reload, and
        // "First" on page 1 would send a request.
        grid.refreshing = false;
    }

    // As a member of the derived class it is destroyed before the fixture's grid, whose pointer to
    // it then turns null.
    TableDataController controller;
};

// The filter in the test never sets SQL, yet the key is expected with a null value rather than
// left out.
QJsonObject expectedFilter() {
    return QJsonObject{{"AndOr", "And"},
                       {"Column", "status"},
                       {"Operator", "Equal To"},
                       {"Value", "open"},
                       {"SQL", QJsonValue::Null}};
}

TEST_F(PagingTest, firstPageSendsPageSizeOnlyAndSecondPageCarriesTableFiltersSortsAndId) {
    // No table is shown yet, so the body has an empty Tables array and no Id.
    controller.loadData(nullptr);
    ASSERT_TRUE(waitForCompleted(1));
    EXPECT_EQ(lastBody(), (QJsonObject{{"PageSize", 50},
                                       {"Type", kType},
                                       {"Method", kMethod},
                                       {"Parameters", QJsonArray{"CONN"}},
                                       {"Tables", QJsonArray{}}}));
    ASSERT_EQ(grid.afterLoadCount, 1);
    ASSERT_TRUE(controller.table);
    EXPECT_EQ(controller.table->CurrentPage, 1u);
    // The reply holds two tables; the controller shows the rows of the first, which is one row.
    ASSERT_EQ(controller.rows.size(), 1);
    EXPECT_EQ(
        controller.rows.first().value<ResponseRowPtr>()->GetColumnValue("name", controller.table->Columns),
        "Tables page 1");
    ASSERT_TRUE(controller.matrixResponse());
    EXPECT_EQ(controller.matrixResponse()->Id, "R1");

    // Filter and sort go straight into the lists and queryChanged stays untouched, so the next
    // request still carries the Id of the first reply.
    auto filter = std::make_shared<Filter>();
    filter->AndOr = "And";
    filter->Column = "status";
    filter->Operator = "Equal To";
    filter->Value = "open";
    controller.filters.append(filter);
    auto sort = std::make_shared<Sort>();
    sort->Column = "name";
    sort->Ascending = true;
    controller.sorts.append(sort);

    EXPECT_TRUE(controller.navigatePage("Next"));
    ASSERT_TRUE(waitForCompleted(2));
    // The whole body is compared, so a missing or additional key fails the test as well as a wrong
    // value.
    EXPECT_EQ(
        lastBody(),
        (QJsonObject{
            {"PageSize", 50},
            {"Type", kType},
            {"Method", kMethod},
            {"Parameters", QJsonArray{"CONN"}},
            {"Id", "R1"},
            {"Tables", QJsonArray{QJsonObject{
                           {"Name", "Tables"},
                           {"PageSize", 50},
                           {"Page", 2},
                           {"Filters", QJsonArray{expectedFilter()}},
                           {"Sorts", QJsonArray{QJsonObject{{"Column", "name"}, {"Ascending", true}}}}}}}}));
    EXPECT_EQ(controller.table->CurrentPage, 2u);
    EXPECT_EQ(grid.afterLoadCount, 2);
}

TEST_F(PagingTest, pagerWordsTargetTheRightPageOrSendNothing) {
    struct Case {
        int shown;
        QString direction;
        int expectedPage; // 0: nothing is sent
    };
    // pagedReply reports 5 pages, so pages 1 and 5 are the ends. "Laset" goes from page 2 to page
    // 5 and sends nothing from page 5, just as "Previous" sends nothing from page 1.
    const std::vector<Case> cases = {
        {1, "First", 0}, {1, "Previous", 0}, {5, "Next", 0},  {5, "Laset", 0}, {1, "Next", 2},
        {3, "Next", 4},  {3, "Previous", 2}, {4, "First", 1}, {2, "Laset", 5}, {2, "Previous", 1},
    };
    int completed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("page %1, %2").arg(c.shown).arg(c.direction).toStdString());
        // Puts back a known page for each case, because a case that sends leaves the controller on
        // the page it loaded.
        showPage(c.shown);
        const int startedBefore = grid.started;
        const qsizetype requestsBefore = bridge.requests().size();
        const bool sent = controller.navigatePage(c.direction);
        if (c.expectedPage == 0) {
            EXPECT_FALSE(sent);
            EXPECT_EQ(grid.started, startedBefore);
            // A refused move must also leave the shown page as it was.
            EXPECT_EQ(controller.table->CurrentPage, static_cast<quint64>(c.shown));
            continue;
        }
        EXPECT_TRUE(sent);
        // Raised only for cases that send, in step with the grid's own count. Raising it for a
        // skipped case would make the wait run into its timeout.
        ASSERT_TRUE(waitForCompleted(++completed));
        ASSERT_EQ(bridge.requests().size(), requestsBefore + 1);
        const QJsonObject sentTable = lastBody().value("Tables").toArray().first().toObject();
        EXPECT_EQ(sentTable.value("Page").toInt(), c.expectedPage);
        EXPECT_EQ(lastBody().value("Id").toString(), "R1");
        // The handler echoes the requested page, so this shows that the reply was taken into the
        // controller's table.
        EXPECT_EQ(controller.table->CurrentPage, static_cast<quint64>(c.expectedPage));
    }
}

TEST_F(PagingTest, aResultWithoutPagesSendsNothingForLastOrNext) {
    struct Case {
        const char* name;
        int current; // -1: no table shown yet
        bool reloading;
        bool queryChanged;
    };
    // The total is 0 in each case that has a table. A reload or a changed query can make "First"
    // send the same page again, but here neither may make "Laset" or "Next" send anything.
    const std::vector<Case> cases = {
        {"page 1 of none", 1, false, false}, {"page 0 of none", 0, false, false},
        {"changed query", 0, false, true},   {"reloading", 1, true, false},
        {"no table yet", -1, true, false},
    };
    for (const Case& c : cases) {
        for (const char* word : {"Laset", "Next"}) {
            const QString direction = QString::fromLatin1(word);
            SCOPED_TRACE(std::string(c.name) + ", " + word);
            // Removes the previous case's table, so that the case with -1 really runs without one.
            controller.table.reset();
            if (c.current >= 0) {
                auto reply = std::make_shared<MatrixResponse>();
                ASSERT_TRUE(reply->FromDictionary(QJsonObject{
                    {"Success", true}, {"Id", "R1"}, {"Tables", QJsonArray{table("Tables", c.current, 0)}}}));
                controller.response = reply;
                controller.table = reply->Tables.first();
            }
            grid.refreshing = c.reloading;
            controller.queryChanged = c.queryChanged;
            const int started = grid.started;
            EXPECT_FALSE(controller.navigatePage(direction));
            EXPECT_EQ(grid.started, started);
        }
    }
    // Covers all ten calls, five cases with two words each, from the bridge's side.
    EXPECT_TRUE(bridge.requests().isEmpty());
}

TEST_F(PagingTest, pagePickerListsEveryPageAndPickingOneLoadsIt) {
    showPage(2);
    EXPECT_EQ(controller.numberOfItemsInPickerView(nullptr), 5);
    QStringList titles;
    // Items count from 0 and titles from 1: item 0 reads "1/5" and item 4 reads "5/5".
    for (qint64 item = 0; item < 5; ++item)
        titles.append(controller.pickerViewTitleForItem(nullptr, item));
    EXPECT_EQ(titles, (QStringList{"1/5", "2/5", "3/5", "4/5", "5/5"}));

    // This 3 is a row and the 3 below is a picker item. The row is selected only to show that
    // picking a page resets the selection to -1.
    grid.selected = 3;
    // Item 3 stands for page 4, which is the number expected in the body.
    controller.pickerViewDidSelectItem(nullptr, 3);
    ASSERT_TRUE(waitForCompleted(1));
    EXPECT_EQ(grid.selected, -1);
    EXPECT_EQ(lastBody().value("Tables").toArray().first().toObject().value("Page").toInt(), 4);

    // The current page of a multi-page table is asked for again.
    controller.pickerViewDidSelectItem(nullptr, 3);
    ASSERT_TRUE(waitForCompleted(2));
    EXPECT_EQ(bridge.requests().size(), 2);

    // With no table there are no pages to offer, so the picker must be empty rather than fail.
    controller.table.reset();
    EXPECT_EQ(controller.numberOfItemsInPickerView(nullptr), 0);
}

TEST_F(PagingTest, pickingTheOnlyPageSendsNothingUnlessTheQueryChanged) {
    auto reply = std::make_shared<MatrixResponse>();
    ASSERT_TRUE(reply->FromDictionary(
        QJsonObject{{"Success", true}, {"Id", "R1"}, {"Tables", QJsonArray{table("Tables", 1, 1)}}}));
    controller.response = reply;
    controller.table = reply->Tables.first();
    grid.refreshing = false;
    EXPECT_EQ(controller.pickerViewTitleForItem(nullptr, 0), "1/1");
    // Item 0 is the page already shown and there is no other, so the pick is ignored. With 5
    // pages, picking the current one does send a request.
    controller.pickerViewDidSelectItem(nullptr, 0);
    EXPECT_EQ(grid.started, 0);

    // The flag alone turns the same pick into a request for page 1.
    controller.queryChanged = true;
    controller.pickerViewDidSelectItem(nullptr, 0);
    ASSERT_TRUE(waitForCompleted(1));
    EXPECT_EQ(lastBody().value("Tables").toArray().first().toObject().value("Page").toInt(), 1);
}

TEST_F(PagingTest, pageNumberAsksForThatPage) {
    showPage(2);
    // Takes a page number counted from 1, unlike the picker: 4 means page 4 here, while picker
    // item 4 is page 5.
    controller.navigateToPageNumber(4);
    ASSERT_TRUE(waitForCompleted(1));
    EXPECT_EQ(lastBody().value("Tables").toArray().first().toObject().value("Page").toInt(), 4);
    EXPECT_EQ(controller.table->CurrentPage, 4u);
}

TEST_F(PagingTest, reloadAndChangedQuerySendTheSamePageWithoutId) {
    struct Case {
        const char* name;
        bool reloading;
        bool queryChanged;
    };
    const std::vector<Case> cases = {{"reload", true, false}, {"changed filters", false, true}};
    int completed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With neither flag set, "First" on page 1 sends nothing, so a request in this test comes
        // from the flag under test.
        showPage(1);
        grid.refreshing = c.reloading;
        controller.queryChanged = c.queryChanged;
        EXPECT_TRUE(controller.navigatePage("First"));
        // Checked before the wait, because the flag is cleared when the request is made and not
        // when its reply arrives.
        EXPECT_FALSE(controller.queryChanged);
        ASSERT_TRUE(waitForCompleted(++completed));
        // The shown reply has Id "R1", which an ordinary page change would send along; a reload or
        // a changed query leaves it out.
        EXPECT_FALSE(lastBody().contains("Id"));
        EXPECT_EQ(lastBody().value("Tables").toArray().first().toObject().value("Page").toInt(), 1);
    }
}

TEST_F(PagingTest, pageSizeOfAllRowsIsSentAsMinusOne) {
    // The value must pass through unchanged, both at the top of the body and in the table entry.
    // showPage still reports 5 pages, so "Next" has a page to go to.
    grid.pageSize = -1;
    showPage(1);
    EXPECT_TRUE(controller.navigatePage("Next"));
    ASSERT_TRUE(waitForCompleted(1));
    EXPECT_EQ(lastBody().value("PageSize").toInt(), -1);
    EXPECT_EQ(lastBody().value("Tables").toArray().first().toObject().value("PageSize").toInt(), -1);
}

} // namespace
