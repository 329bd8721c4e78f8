// The drawing order every chart shares: a redraw starts from scratch, a rotation redraws, the picture
// is cached until then, themes fall back as asked, and charts sort by section and title.
#include "ChartFixtures.h"
#include "charts/ChartHostViewController1.h"
#include "charts/ChartTheme.h"
#include "charts/ColoredBarChart.h"
#include "files/FilesFixture.h"
#include "support/EventuallyAsserts.h"

#include <QChartView>

namespace {

using PlotItemTest = FilesFixture;

// Follows one chart through its cached image, three redraws into the same host view, and teardown.
TEST_F(PlotItemTest, redrawingReplacesTheHostingViewAndDropsTheCachedPicture) {
    ColoredBarChart chart(makeChart(QStringLiteral("Failed"), {{QStringLiteral("Core"), 3}}));
    QWidget view;
    view.resize(500, 300);
    // QImage copies share their data and cacheKey, so an equal key on the next call proves that
    // image() handed back the kept picture and did not draw a new one.
    const QImage cached = chart.image();
    EXPECT_EQ(chart.image().cacheKey(), cached.cacheKey());

    chart.renderInView(&view, nullptr, false);
    // A QPointer turns null when its object is deleted, which lets the test watch the first view
    // go away after the later redraws.
    const QPointer<QChartView> first = chart.defaultLayerHostingView;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parentWidget(), &view);
    EXPECT_EQ(chart.graphs.size(), 1);
    // One graph was drawn, so index 0 gives a PDF, while index 1 is past the end and gives empty
    // bytes.
    EXPECT_TRUE(chart.pdfRepresentions(0).startsWith("%PDF"));
    EXPECT_TRUE(chart.pdfRepresentions(1).isEmpty());
    EXPECT_EQ(chart.imageRepresentation(0).size(), QSize(500, 300));
    EXPECT_TRUE(chart.imageRepresentation(-1).isNull());
    // The picture is made again after a redraw.
    EXPECT_NE(chart.image().cacheKey(), cached.cacheKey());

    // Two redraws in a row, with no event loop between them, must still leave one graph and one
    // child view.
    chart.renderInView(&view, nullptr, false);
    chart.renderInView(&view, nullptr, false);
    EXPECT_EQ(chart.graphs.size(), 1);
    QList<QChartView*> shown;
    for (QChartView* child : view.findChildren<QChartView*>())
        shown.append(child);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), chart.defaultLayerHostingView.data());
    // The old view is already out of the parent here, but its deletion may finish only once events
    // run, hence the wait.
    ASSERT_EVENTUALLY(first.isNull(), 5000);

    chart.killGraph();
    EXPECT_TRUE(chart.graphs.isEmpty());
    EXPECT_TRUE(view.findChildren<QChartView*>().isEmpty());
}

// A chart view starts with an empty chart of its own, which it only lets go of when given ours.
TEST_F(PlotItemTest, aGraphAddedToAViewReplacesTheViewsOwnChart) {
    // QChartView::setChart releases the previous chart to its caller, so addGraph has to delete
    // the view's own chart or it would leak.
    ColoredBarChart chart(makeChart(QStringLiteral("Failed"), {{QStringLiteral("Core"), 3}}));
    QChartView view;
    const QPointer<QChart> own = view.chart();
    ASSERT_TRUE(own);
    auto* first = new QChart;
    chart.addGraph(first, &view);
    EXPECT_EQ(view.chart(), first);
    EXPECT_TRUE(own.isNull());

    // A second graph of ours leaves the first to the chart, which owns it.
    const QPointer<QChart> kept(first);
    // Now the replaced chart is one from graphs. It must survive, because killGraph still has to
    // dispose of both entries.
    chart.addGraph(new QChart, &view);
    EXPECT_TRUE(kept);
    EXPECT_EQ(chart.graphs.size(), 2);
    chart.killGraph();
}

TEST_F(PlotItemTest, aRotationDrawsTheChartAgain) {
    openWindow(Device::Idiom::Phone);
    auto* host = new ChartHostViewController1;
    navigation()->pushViewController(host, false);
    auto* chart = new ColoredBarChart(makeChart(QStringLiteral("Failed"), {{QStringLiteral("Core"), 3}}));
    host->setPlotItem(chart);
    EXPECT_EQ(host->title(), QStringLiteral("Failed"));
    // The hosting view has to exist and be visible before the rotation, otherwise there would be
    // no portrait view to compare with.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return chart->defaultLayerHostingView && chart->defaultLayerHostingView->isVisible(); }, 5000));
    const QPointer<QChartView> portrait = chart->defaultLayerHostingView;

    // The reported device size changes before the window is resized, so code reacting to the
    // resize already reads 700 by 390.
    Device::setOverrideForTesting(QSizeF(700, 390), Device::Idiom::Phone);
    window->resize(700, 390);
    // The pointer must be non-null as well as different, since it could be empty for a moment
    // between the two drawings.
    ASSERT_EVENTUALLY(chart->defaultLayerHostingView && chart->defaultLayerHostingView != portrait, 5000);
    ASSERT_EVENTUALLY(portrait.isNull(), 5000);
    EXPECT_EQ(chart->defaultLayerHostingView->accessibleName(), QStringLiteral("Failed"));
}

TEST_F(PlotItemTest, themesAppliedAsGivenByDefaultOrNotAtAll) {
    ColoredBarChart chart(makeChart(QStringLiteral("T"), {}));
    const ChartTheme* white = ChartTheme::named(ChartTheme::PlainWhite);
    const ChartTheme* black = ChartTheme::named(ChartTheme::PlainBlack);
    const struct {
        const char* name;
        const ChartTheme* theme;
        QColor background;
    } cases[] = {
        {"given", white, Qt::white},
        {"none takes the default", nullptr, Qt::black},
        {"the null marker applies nothing", ChartTheme::nullMarker(), Qt::red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QChart graph;
        // Red belongs to neither theme used here, so a background that is still red shows that
        // applyTheme left the graph alone.
        graph.setBackgroundBrush(Qt::red);
        chart.applyTheme(c.theme, &graph, black);
        EXPECT_EQ(graph.backgroundBrush().color(), c.background);
    }
    // An unknown name gives null, which applyTheme treats as no theme given and answers with the
    // default, unlike the null marker.
    EXPECT_EQ(ChartTheme::named(QStringLiteral("slate")), nullptr);
}

TEST_F(PlotItemTest, chartsSortBySectionThenTitleIgnoringCase) {
    // The section is fed in through chartType before the chart is built from the info.
    auto chart = [](const char* section, const char* title) {
        auto info = makeChart(QString::fromLatin1(title), {});
        info->chartType = QString::fromLatin1(section);
        return std::make_unique<ColoredBarChart>(info);
    };
    const struct {
        std::unique_ptr<ColoredBarChart> a, b;
        int sign;
    } cases[] = {
        {chart("Tests", "Alpha"), chart("tests", "beta"), -1},
        {chart("b", "Alpha"), chart("A", "Zulu"), 1},
        {chart("x", "Same"), chart("X", "same"), 0},
    };
    // The second case has titles that would sort the other way (Alpha before Zulu), so its result
    // of 1 can come only from the sections b and A.
    for (const auto& c : cases) {
        const int order = c.a->titleCompare(c.b.get());
        // Reduces the order to its sign, so a comparison result of 5 or 1 both count as 1.
        EXPECT_EQ((order > 0) - (order < 0), c.sign)
            << c.a->section.toStdString() << c.a->title.toStdString();
    }
}

} // namespace
