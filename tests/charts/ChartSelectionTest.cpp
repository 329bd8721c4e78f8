// The charts nothing opens yet, driven as a person would: the line chart's cursor, the pie's and the bar
// chart's selections and the scatter chart's tap annotation, in both idioms where they differ.
#include "ChartFixtures.h"
#include "ChartTaps.h"
#include "charts/BarChart.h"
#include "charts/LineChart.h"
#include "charts/PieChart.h"
#include "charts/SimpleScatterPlot.h"
#include "platform/Device.h"

#include <QBarSet>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Runs each test once as a phone and once as a tablet. The charts are locals of the test bodies
// and the window belongs to the fixture, so a chart is gone before the window it was drawn into.
class ChartSelectionTest : public ::testing::TestWithParam<Device::Idiom> {
protected:
    // The idiom is overridden before the window is shown and before a test makes its chart, so
    // both meet the idiom under test from the start.
    void SetUp() override {
        const QSize size = GetParam() == Device::Idiom::Phone ? QSize(390, 700) : QSize(1024, 768);
        Device::setOverrideForTesting(QSizeF(size), GetParam());
        window.resize(size);
        window.show();
    }
    // The override is global state and would otherwise reach the tests that run after this one.
    void TearDown() override { Device::clearOverrideForTesting(); }

    // Draws the chart into the window and waits until it is laid out.
    void draw(BaseChart& chart) {
        chart.renderInView(&window, nullptr, false);
        // Until the plot area has a size, viewPoint() cannot turn values into positions, so clicks
        // would miss. The wait ends as soon as the layout is there and fails after five seconds.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return chart.defaultLayerHostingView && chart.defaultLayerHostingView->isVisible() &&
                       !chart.graph()->plotArea().isEmpty();
            },
            5000));
    }

    // Where a value of the series shows in the hosting view.
    static QPoint viewPoint(BaseChart& chart, QPointF value, QAbstractSeries* series) {
        QChart* graph = chart.graph();
        // The value passes through three coordinate systems: chart item, scene, view. The result
        // is in viewport coordinates, which is why the tests send their mouse events to viewport()
        // and not to the view itself.
        return chart.defaultLayerHostingView->mapFromScene(
            graph->mapToScene(graph->mapToPosition(value, series)));
    }

    bool phone() const { return GetParam() == Device::Idiom::Phone; }

    QWidget window;
};

// The four values all differ, so a label names one point only. The lowest, Wed with 2, and the
// highest, Tue with 9, lie inside the row and not at its ends.
ChartInfoPtr weekdays() {
    return makeChart(QStringLiteral("Runs"), {{QStringLiteral("Mon"), 4},
                                              {QStringLiteral("Tue"), 9},
                                              {QStringLiteral("Wed"), 2},
                                              {QStringLiteral("Thu"), 7}});
}

TEST_P(ChartSelectionTest, lineCursorFollowsPressesAndSnapsToAPointWhenLifted) {
    LineChart chart(weekdays());
    draw(chart);
    EXPECT_EQ(chart.minYValue->label, QStringLiteral("Wed"));
    EXPECT_EQ(chart.maxYValue->label, QStringLiteral("Tue"));
    EXPECT_FALSE(chart.isCursorShown());
    EXPECT_EQ(chart.touchPlotX, 1);
    // A tablet labels the points while the cursor is hidden.
    EXPECT_EQ(chart.shownLabels(), phone() ? QStringList() : QStringList({"4", "9", "2", "7"}));

    QWidget* surface = chart.defaultLayerHostingView->viewport();
    // Left of the first point: the cursor takes the first point.
    QTest::mousePress(surface, Qt::LeftButton, {}, viewPoint(chart, {0.2, 5}, chart.mainPlot()));
    EXPECT_TRUE(chart.isCursorShown());
    EXPECT_EQ(chart.touchIndex, 0u);
    EXPECT_EQ(chart.shownLabels(), QStringList({"(Mon,4)"}));
    // The cursor is a vertical line of two points at the same x, reaching from the lowest value,
    // 2, to the highest, 9.
    ASSERT_EQ(chart.touchPlot()->count(), 2);
    EXPECT_EQ(chart.touchPlot()->at(0), QPointF(1, 2));
    EXPECT_EQ(chart.touchPlot()->at(1), QPointF(1, 9));
    // Dragged to 2.7: the cursor at 3, on Wed.
    QMouseEvent drag(QEvent::MouseMove, viewPoint(chart, {2.7, 5}, chart.mainPlot()),
                     surface->mapToGlobal(viewPoint(chart, {2.7, 5}, chart.mainPlot())), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the checks can follow at once. The event
    // carries the left button as held down, which makes the move a drag.
    QCoreApplication::sendEvent(surface, &drag);
    EXPECT_EQ(chart.touchIndex, 2u);
    EXPECT_EQ(chart.touchPlotX, 3);
    EXPECT_EQ(chart.shownLabels(), QStringList({"(Wed,2)"}));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, viewPoint(chart, {2.7, 5}, chart.mainPlot()));
    // Lifting at 2.7 leaves the cursor on the whole position 3, where the drag had already put it.
    EXPECT_EQ(chart.touchPlotX, 3);
    // Pressing again hides the cursor and brings the point labels back.
    QTest::mousePress(surface, Qt::LeftButton, {}, viewPoint(chart, {2, 5}, chart.mainPlot()));
    EXPECT_FALSE(chart.isCursorShown());
    EXPECT_EQ(chart.shownLabels(), phone() ? QStringList() : QStringList({"4", "9", "2", "7"}));
}

TEST_P(ChartSelectionTest, tappingASliceSelectsItAndTappingItAgainClears) {
    PieChart chart(weekdays());
    // A copy from before any selection, to compare with the slice's colour after it is cleared.
    const QList<QColor> prepared = chart.prerandomColors;
    ASSERT_EQ(prepared.size(), 4);
    draw(chart);
    QPieSeries* pie = chart.pie();
    // A hidden label reads as an empty text, so one comparison covers both which labels show and
    // what they say. The slices are read anew on each call.
    auto labels = [&] {
        QStringList texts;
        for (const QPieSlice* slice : pie->slices())
            texts.append(slice->isLabelVisible() ? slice->label() : QString());
        return texts;
    };
    EXPECT_EQ(labels(), phone() ? QStringList({"", "", "", ""}) : QStringList({"4", "9", "2", "7"}));
    // With nothing selected the legend shows the name alone. The value joins it for the selected
    // slice, and the other slices lose their titles.
    EXPECT_EQ(chart.legendTitleForPieChart(1), QStringLiteral("Tue"));

    // pressSlice() waits until the slice can be hit and returns false if it never can, so a missed
    // press is not mistaken for a failed selection.
    ASSERT_TRUE(pressSlice(chart.defaultLayerHostingView.data(), pie, 1));
    EXPECT_EQ(chart.selectedIndex, 1);
    EXPECT_EQ(labels(), QStringList({"", "9", "", ""}));
    EXPECT_EQ(pie->slices().at(1)->color(), BaseChart::imageColor());
    EXPECT_TRUE(pie->slices().at(1)->isExploded());
    EXPECT_EQ(chart.legendTitleForPieChart(1), QStringLiteral("Tue, 9"));
    EXPECT_EQ(chart.legendTitleForPieChart(0), QString());

    ASSERT_TRUE(pressSlice(chart.defaultLayerHostingView.data(), pie, 1));
    EXPECT_EQ(chart.selectedIndex, -1);
    EXPECT_EQ(labels(), phone() ? QStringList({"", "", "", ""}) : QStringList({"4", "9", "2", "7"}));
    // The slice takes back the colour it had: categories keep their colours.
    EXPECT_EQ(pie->slices().at(1)->color(), prepared.at(1));
    EXPECT_FALSE(pie->slices().at(1)->isExploded());
}

TEST_P(ChartSelectionTest, tappingABarSelectsItAndTappingItAgainClears) {
    BarChart chart(weekdays());
    draw(chart);
    EXPECT_EQ(chart.minValue, 2);
    EXPECT_EQ(chart.maxValue, 9);
    EXPECT_EQ(chart.shownLabels(),
              phone() ? QStringList() : QStringList({"(Mon, 4)", "(Tue, 9)", "(Wed, 2)", "(Thu, 7)"}));
    // The rotation is in radians: a quarter turn for the tablet's row of labels, and none once a
    // single label is left.
    EXPECT_EQ(chart.labelRotation(), phone() ? 0 : std::numbers::pi / 2);

    QWidget* surface = chart.defaultLayerHostingView->viewport();
    // Bars count from 0, unlike the points of the line chart, so x = 3 is Thu. A height of 3 lies
    // inside its bar, which reaches 7.
    QTest::mouseClick(surface, Qt::LeftButton, {}, viewPoint(chart, {3, 3}, chart.bars()));
    EXPECT_EQ(chart.selectedIndex, 3);
    EXPECT_EQ(chart.shownLabels(), QStringList({"(Thu, 7)"}));
    // Each category has a bar set of its own, so the set's index is the category's index.
    EXPECT_EQ(chart.bars()->barSets().at(3)->brush().color(), BaseChart::imageColor());
    EXPECT_EQ(chart.labelRotation(), 0);
    EXPECT_EQ(chart.labelOffset(), -5);

    QTest::mouseClick(surface, Qt::LeftButton, {}, viewPoint(chart, {3, 3}, chart.bars()));
    EXPECT_EQ(chart.selectedIndex, -1);
    // The whole brush is compared, not just its colour, so the prepared fill itself must be back.
    EXPECT_EQ(chart.bars()->barSets().at(3)->brush(), chart.prerandomFills.at(3));
}

TEST_P(ChartSelectionTest, tappingTwoPointsInTurnLeavesOnlyTheSecondAnnotation) {
    SimpleScatterPlot chart(weekdays());
    draw(chart);
    ASSERT_EQ(chart.plotNumbers.size(), 4);
    // Points count from 1, so index 1 holds x = 2 with Tue's value 9.
    EXPECT_EQ(chart.plotNumbers.at(1), QVariantMap({{"x", 2.0}, {"y", 9.0}}));
    QWidget* surface = chart.defaultLayerHostingView->viewport();
    QTest::mouseClick(surface, Qt::LeftButton, {}, viewPoint(chart, {1, 4}, chart.symbols()));
    ASSERT_TRUE(chart.symbolTextAnnotation);
    EXPECT_EQ(chart.symbolTextAnnotation->text(), QStringLiteral("(Mon,4)"));
    // A QPointer turns null when its object is deleted. It shows below that the first annotation
    // was destroyed, not merely replaced in the chart's member.
    const QPointer<ChartTextAnnotation> first = chart.symbolTextAnnotation;
    QTest::mouseClick(surface, Qt::LeftButton, {}, viewPoint(chart, {4, 7}, chart.symbols()));
    ASSERT_TRUE(chart.symbolTextAnnotation);
    EXPECT_EQ(chart.symbolTextAnnotation->text(), QStringLiteral("(Thu,7)"));
    EXPECT_TRUE(first.isNull());
    // Tearing down removes the annotation.
    chart.killGraph();
    EXPECT_TRUE(chart.symbolTextAnnotation.isNull());
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ChartSelectionTest,
                         ::testing::Values(Device::Idiom::Phone, Device::Idiom::Pad),
                         [](const ::testing::TestParamInfo<Device::Idiom>& info) {
                             // GoogleTest appends this to the test name, so results can be told
                             // apart by idiom.
                             return info.param == Device::Idiom::Phone ? std::string("Phone")
                                                                       : std::string("Pad");
                         });

} // namespace
