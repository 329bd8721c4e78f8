// The simple pie's drill-down as a person taps it: a slice with child points opens one bar chart screen
// per tap; a slice without (or with an empty) child chart opens nothing.
#include "ChartFixtures.h"
#include "ChartTaps.h"
#include "charts/ChartHostViewController1.h"
#include "charts/ColoredBarChart.h"
#include "charts/SimplePieChart.h"
#include "files/FilesFixture.h"

#include <QSignalSpy>

namespace {

class ChartDrillDownTest : public FilesIdiomFixture {
protected:
    // Pushes a host showing a simple pie of the outcomes, opened from the root screen.
    void showPie() {
        PlotItem::setAnimationsAllowedForTesting(false);
        opener = openWindow(GetParam());
        pie = new SimplePieChart(outcomesWithChild());
        pie->parentViewController = opener;
        auto* host = new ChartHostViewController1;
        navigation()->pushViewController(host, false);
        host->setPlotItem(pie);
        ASSERT_TRUE(waitForPie());
    }

    // True once the pie shows and is laid out.
    bool waitForPie() const {
        return QTest::qWaitFor(
            [&] {
                QChartView* view = pie->defaultLayerHostingView.data();
                return view && view->isVisible() && pie->pie() && !view->chart()->plotArea().isEmpty() &&
                       pie->pie()->pieSize() > 0;
            },
            5000);
    }

    void TearDown() override {
        PlotItem::setAnimationsAllowedForTesting(true);
        FilesIdiomFixture::TearDown();
    }

    qsizetype depth() const { return navigation()->viewControllers().size(); }

    OpenerScreen* opener = nullptr;
    QPointer<SimplePieChart> pie;
};

TEST_P(ChartDrillDownTest, eachTapOnASliceWithChildPointsPushesExactlyOneBarChart) {
    showPie();
    QSignalSpy pushed(pie.data(), &SimplePieChart::drilledDown);
    const qsizetype before = depth();
    EXPECT_EQ(pie->defaultLayerHostingView->accessibleName(), QStringLiteral("Test Results"));

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(pressSlice(pie->defaultLayerHostingView.data(), pie->pie(), 1));
        ASSERT_EQ(pushed.size(), round);
        ASSERT_EQ(depth(), before + 1);
        auto* host = qobject_cast<ChartHostViewController1*>(navigation()->topViewController());
        ASSERT_NE(host, nullptr);
        auto* bars = qobject_cast<ColoredBarChart*>(host->plotItem());
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->title, QStringLiteral("Failed"));
        EXPECT_EQ(bars->plotNumbers, QList<double>({12.4, 18}));
        EXPECT_EQ(bars->parentViewController.data(), opener);
        EXPECT_EQ(bars->dataLabelForPlot(0), QStringLiteral("Core (12)"));
        EXPECT_TRUE(navigation()->isToolbarHidden());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return bars->defaultLayerHostingView && bars->defaultLayerHostingView->isVisible(); },
            5000));
        EXPECT_EQ(bars->defaultLayerHostingView->accessibleName(), QStringLiteral("Failed"));

        // Back to the pie for the next tap.
        navigation()->popViewControllerAnimated(false);
        ASSERT_EQ(depth(), before);
        ASSERT_TRUE(waitForPie());
    }
}

TEST_P(ChartDrillDownTest, slicesWithoutChildPointsOpenNothing) {
    showPie();
    QSignalSpy pushed(pie.data(), &SimplePieChart::drilledDown);
    const qsizetype before = depth();
    // Passed has no child chart, Skipped an empty one.
    QSignalSpy pressed(pie->pie(), &QPieSeries::pressed);
    for (int slice : {0, 2}) {
        SCOPED_TRACE(slice);
        ASSERT_TRUE(pressSlice(pie->defaultLayerHostingView.data(), pie->pie(), slice));
        // The press reached that very slice, and opened nothing.
        ASSERT_EQ(pressed.size(), 1);
        EXPECT_EQ(pressed.takeFirst().at(0).value<QPieSlice*>(), pie->pie()->slices().at(slice));
        EXPECT_EQ(depth(), before);
    }
    // A record past the end as well.
    pie->pieChartSliceWasSelectedAtRecordIndex(7);
    EXPECT_EQ(pushed.size(), 0);
    EXPECT_EQ(depth(), before);
}

TEST_P(ChartDrillDownTest, answersTheSliceQuestionsFromItsPoints) {
    showPie();
    EXPECT_EQ(pie->numberOfRecords(), 3);
    EXPECT_EQ(pie->numberForPlot(SimplePieChart::PieField::SliceWidth, 1), 30);
    EXPECT_EQ(pie->numberForPlot(SimplePieChart::PieField::Other, 1), 1);
    EXPECT_EQ(pie->legendTitleForPieChart(2), QStringLiteral("Skipped"));
    EXPECT_EQ(pie->dataLabelForPlot(0), QStringLiteral("60%"));
    ASSERT_EQ(pie->pie()->count(), 3);
    EXPECT_EQ(pie->pie()->slices().at(0)->label(), QStringLiteral("60%"));
}

INSTANTIATE_TEST_SUITE_P(BothIdioms, ChartDrillDownTest,
                         ::testing::Values(Device::Idiom::Phone, Device::Idiom::Pad), filesIdiomName);

} // namespace
