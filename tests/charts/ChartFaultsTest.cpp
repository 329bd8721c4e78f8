// Data that used to break the charts: no points, one bar of 0 or less, equal values, values that are no
// finite number or near the largest double. Every chart still draws, and every axis range it sets is
// finite, not empty and not reversed, with a tick interval that leaves a sane number of lines.
#include "ChartFixtures.h"
#include "charts/BarChart.h"
#include "charts/ColoredBarChart.h"
#include "charts/LineChart.h"
#include "charts/PieChart.h"
#include "charts/SimplePieChart.h"
#include "charts/SimpleScatterPlot.h"

#include <QValueAxis>
#include <QWidget>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using ChartMaker = std::function<std::unique_ptr<BaseChart>(ChartInfoPtr)>;

// Wraps a chart class in a function with one common signature, so a single table can hold
// different chart types. The class must derive from BaseChart and be constructible from a
// ChartInfoPtr.
template <typename Chart> ChartMaker maker() {
    return [](ChartInfoPtr info) { return std::make_unique<Chart>(std::move(info)); };
}

// Values are QVariants so that a text such as "n/a" can stand where a chart expects a number. The
// name appears only in the failure trace.
struct FaultCase {
    const char* name;
    QList<QPair<QString, QVariant>> points;
};

// Runs 6 charts over 8 data sets, 48 combinations. A new fault or chart needs just one more table
// row and is then checked against all the others.
TEST(ChartFaultsTest, everyChartDrawsFaultyDataWithUsableAxes) {
    // The points get x values from 1 upwards, so a single bar spans no width by itself, as equal
    // values span no height. Near the double limit of about 1.8e308 even a margin matters: 1.7e308
    // widened by a tenth is already infinite.
    const FaultCase data[] = {
        {"no points", {}},
        {"one bar of zero", {{QStringLiteral("Zero"), 0}}},
        {"one negative bar", {{QStringLiteral("Minus"), -3}}},
        {"equal values", {{QStringLiteral("A"), 5}, {QStringLiteral("B"), 5}, {QStringLiteral("C"), 5}}},
        {"a text that is no number", {{QStringLiteral("Odd"), QStringLiteral("n/a")}}},
        {"not a number and infinities",
         {{QStringLiteral("NaN"), std::nan("")},
          {QStringLiteral("Inf"), std::numeric_limits<double>::infinity()},
          {QStringLiteral("-Inf"), -std::numeric_limits<double>::infinity()},
          {QStringLiteral("Two"), 2}}},
        {"huge values", {{QStringLiteral("Big"), 1e308}, {QStringLiteral("Bigger"), 1.7e308}}},
        {"huge and tiny", {{QStringLiteral("Big"), 1e300}, {QStringLiteral("Small"), -1e300}}},
    };
    const std::pair<const char*, ChartMaker> charts[] = {
        {"simple pie", maker<SimplePieChart>()},
        {"coloured bar", maker<ColoredBarChart>()},
        {"line", maker<LineChart>()},
        {"pie", maker<PieChart>()},
        {"scatter", maker<SimpleScatterPlot>()},
        {"bar", maker<BarChart>()},
    };
    for (const auto& [chartName, make] : charts) {
        for (const FaultCase& c : data) {
            SCOPED_TRACE(std::string(chartName) + ", " + c.name);
            // The chart data is built anew for each pair, so nothing one chart does to its points
            // can reach the next.
            std::unique_ptr<BaseChart> chart = make(makeChart(QStringLiteral("Faulty"), c.points));
            QWidget view;
            view.resize(600, 400);
            chart->renderInView(&view, nullptr, false);
            ASSERT_NE(chart->graph(), nullptr);
            // A chart without axes passes this loop with nothing to check; the picture sizes below
            // still apply to it.
            for (QAbstractAxis* axis : chart->graph()->axes()) {
                auto* values = qobject_cast<QValueAxis*>(axis);
                ASSERT_NE(values, nullptr);
                // Needed besides the comparison below, because a range from 0 to infinity would
                // pass as not reversed.
                EXPECT_TRUE(std::isfinite(values->min()) && std::isfinite(values->max()));
                EXPECT_LT(values->min(), values->max());
                if (values->tickType() == QValueAxis::TicksDynamic) {
                    EXPECT_GT(values->tickInterval(), 0);
                    // Limits the grid to about 100 steps: a range of 5 with interval 0.5 gives 10
                    // and passes, with 0.01 it gives 500 and fails.
                    EXPECT_LE((values->max() - values->min()) / values->tickInterval(), 100);
                }
            }
            // The representation takes the size of the view it was rendered in, while image() has
            // its own fixed size whatever the view measures.
            const QImage picture = chart->imageRepresentation(0);
            EXPECT_EQ(picture.size(), QSize(600, 400));
            EXPECT_EQ(chart->image().size(), QSize(400, 300));
        }
    }
}

TEST(ChartFaultsTest, themesFallBackToSlateAndWhiteLabelBackgrounds) {
    // The empty and the unknown name expect the same colours, so a mistyped theme still gives a
    // usable chart.
    const struct {
        const char* theme;
        QColor chartBackgroundTop;
        QColor labelBackground;
    } cases[] = {
        {"", QColor::fromRgbF(0.70f, 0.73f, 0.80f), Qt::white},
        {"No such theme", QColor::fromRgbF(0.70f, 0.73f, 0.80f), Qt::white},
        {"Plain Black", Qt::black, Qt::black},
        {"Plain White", Qt::white, Qt::white},
        {"Stocks", Qt::black, Qt::black},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        LineChart chart(
            makeChart(QStringLiteral("T"), {{QStringLiteral("A"), 1}}, QString::fromLatin1(c.theme)));
        QWidget view;
        view.resize(400, 300);
        chart.renderInView(&view, nullptr, false);
        const QBrush background = chart.graph()->backgroundBrush();
        // A gradient is judged by its first stop, a plain brush by its colour, so both kinds of
        // theme fit one table.
        const QColor top =
            background.gradient() ? background.gradient()->stops().first().second : background.color();
        // Comparing rgb() values works on 8-bit channels, so colours given as floats and named
        // colours can be matched without rounding differences.
        EXPECT_EQ(top.rgb(), c.chartBackgroundTop.rgb());
        const QBrush label = chart.themeBackgroundFill();
        // A gradient has no single colour to compare, so only solid label fills are checked here.
        if (!label.gradient()) {
            EXPECT_EQ(label.color().rgb(), c.labelBackground.rgb());
        }
    }
    // Slate's label background is its gradient.
    LineChart slate(makeChart(QStringLiteral("T"), {}, QStringLiteral("Slate")));
    // Asked without rendering and without points: the label fill depends on neither.
    ASSERT_NE(slate.themeBackgroundFill().gradient(), nullptr);
}

} // namespace
