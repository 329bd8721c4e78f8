/*
 * Runs pick-list and query-result data controllers against grid doubles instead of real screens. A
 * pick-list controller reads texts and images from the attached screen at loadData, shows them as
 * rows, and passes a tapped row back to that screen's callback with its position in the whole
 * list. The result controller takes a reply that another controller already holds, found through
 * the Parent link, and shows its first table without a request to the bridge. Controllers must be
 * attached before loadData, since the screen is their source.
 */
#include "GridDouble.h"
#include "GridDoubleFixture.h"
#include "GridDoubleRows.h"
#include "framework/data/ListImageSelectDataController.h"
#include "framework/data/ListSelectDataController.h"
#include "framework/data/QueryResultDataController.h"

#include <gtest/gtest.h>

namespace {

// A pick-list screen as its data controller sees it.
class PickListDouble : public GridDouble, public ListSelectSource {
public:
    QVariantList choices;
    // One image shared by the whole list, while images below pairs by position with choices.
    QString image;
    QStringList images;
    bool withHandler = true;
    QList<std::pair<GMGridDataPtr, qint64>> chosen;

    QVariantList listRows() const override { return choices; }
    QString listImage() const override { return image; }
    QStringList listImages() const override { return images; }
    bool hasListSelectHandler() const override { return withHandler; }
    void callListSelectHandler(const QVariant& row, qint64 index) override {
        // The row travels as a QVariant; value() gives a null pointer if it holds another type,
        // and the Menu checks below would then crash.
        chosen.append({row.value<GMGridDataPtr>(), index});
    }
};

TEST(PickListTest, chosenTileGoesToTheCallbackWithItsPositionInTheWholeList) {
    PickListDouble screen;
    screen.choices = {"Save CSV", "Save PDF", "Mail CSV", "Mail PDF"};
    screen.image = QStringLiteral("export");
    ListSelectDataController controller;
    screen.attach(&controller);
    controller.loadData(nullptr);
    ASSERT_EQ(controller.count(), 4);
    EXPECT_EQ(controller.getGMGridData(2)->Menu, "Mail CSV");
    EXPECT_EQ(controller.getGMGridData(2)->Image, "export");

    // Nothing is filtered yet, so row 1 is also position 1, "Save PDF".
    controller.tapOnDisclosure(1);
    // Lower-case "mail p" leaves "Mail PDF" alone: it is row 0 as shown but position 3 in choices,
    // and 3 is what the callback must get.
    controller.searchData(QStringLiteral("mail p"));
    ASSERT_EQ(controller.count(), 1);
    controller.tapOnDisclosure(0);
    ASSERT_EQ(screen.chosen.size(), 2);
    EXPECT_EQ(screen.chosen.at(0).first->Menu, "Save PDF");
    EXPECT_EQ(screen.chosen.at(0).second, 1);
    EXPECT_EQ(screen.chosen.at(1).first->Menu, "Mail PDF");
    EXPECT_EQ(screen.chosen.at(1).second, 3);

    // Without a callback, or past the rows shown, nothing is chosen.
    controller.tapOnDisclosure(4);
    screen.withHandler = false;
    // Row 0 is still shown, so the missing handler is what stops this tap.
    controller.tapOnDisclosure(0);
    EXPECT_EQ(screen.chosen.size(), 2);
}

TEST(PickListTest, imageListGivesEachTextItsOwnImage) {
    PickListDouble screen;
    screen.choices = {"Solution", "Project"};
    screen.images = {"solution", "project"};
    ListImageSelectDataController controller;
    screen.attach(&controller);
    controller.loadData(nullptr);
    ASSERT_EQ(controller.count(), 2);
    EXPECT_EQ(controller.getGMGridData(1)->Menu, "Project");
    EXPECT_EQ(controller.getGMGridData(1)->Image, "project");

    // A screen that is not a pick list leaves the rows alone.
    GridDouble plain;
    ListSelectDataController other;
    plain.attach(&other);
    other.loadData(nullptr);
    other.tapOnDisclosure(0);
    EXPECT_EQ(other.count(), 0);
}

using QueryResultTest = GridDoubleFixture;

TEST_F(QueryResultTest, showsTheFirstTableOfAHandedOverReplyAndSendsNothing) {
    auto reply = std::make_shared<MatrixResponse>();
    reply->Success = true;
    // T1 has two rows and T2 one, so a count of 2 below identifies T1.
    reply->Tables = {makeTable("T1", {"a"}, {{1}, {2}}), makeTable("T2", {"b"}, {{3}})};

    struct Case {
        QString fromScreen;
        bool viaExtraData;
    };
    // The reply can sit in the source's response or in its extraData; each case fills one of the
    // two.
    for (const Case& c : {Case{"SCREEN_QUERY_STUDIO", false}, Case{"SCREEN_TABLES", true}}) {
        TableDataController source;
        if (c.viaExtraData)
            source.extraData = QVariant::fromValue(reply);
        else
            source.response = reply;
        auto from = std::make_shared<ScreenData>();
        from->id = c.fromScreen;
        auto link = std::make_shared<Parent>();
        link->screen = from;
        // The link gets the address of a local, so source has to live until loadData has run.
        link->dataController = &source;

        GridDouble resultGrid;
        QueryResultDataController result;
        resultGrid.attach(&result);
        result.loadData(link);
        // Compares pointers: the result grid shares the reply object and does not copy it.
        EXPECT_EQ(result.matrixResponse(), reply);
        EXPECT_EQ(result.table, reply->Tables.first());
        EXPECT_EQ(result.count(), 2);
        EXPECT_EQ(result.pickerData, (QStringList{"T1", "T2"}));
    }
    // A reply without tables: an empty grid and no pickers.
    TableDataController empty;
    empty.extraData = QVariant::fromValue(std::make_shared<MatrixResponse>());
    auto link = std::make_shared<Parent>();
    link->dataController = &empty;
    QueryResultDataController result;
    grid.attach(&result);
    result.loadData(link);
    EXPECT_EQ(result.count(), 0);
    EXPECT_TRUE(result.pickerData.isEmpty());
    EXPECT_TRUE(bridge.requests().isEmpty());
}

} // namespace
