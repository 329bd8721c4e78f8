// Every chart drawn offscreen into its 400 x 300 picture, written next to the test binary for review and
// read back by an independent reader (Debian's python3-pil) for its size and colours.
#include "ChartFixtures.h"
#include "PilReader.h"
#include "charts/BarChart.h"
#include "charts/ChartColors.h"
#include "charts/ColoredBarChart.h"
#include "charts/LineChart.h"
#include "charts/PieChart.h"
#include "charts/SimplePieChart.h"
#include "charts/SimpleScatterPlot.h"

#include <QDir>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Random category colours drawn from a seeded generator, so the test knows them beforehand.
class SeededChartColours {
public:
    // Both generators start from one seed. The charts draw from generator_, while replay_ is read
    // by next() alone, so foretelling a colour uses up nothing the charts will draw. ChartColors
    // is given the address of a member, so this object has to stay in place and alive while a
    // chart may still pick colours.
    explicit SeededChartColours(quint32 seed) : generator_(seed), replay_(seed) {
        ChartColors::setGeneratorForTesting(&generator_);
    }
    // The destructor body runs before the members are destroyed, so ChartColors lets go of
    // generator_ while it still exists.
    ~SeededChartColours() { ChartColors::setGeneratorForTesting(nullptr); }
    // The next colour the charts will draw.
    QColor next() {
        // One colour takes three numbers, drawn in separate statements because C++ leaves the
        // evaluation order of function arguments open. Drawn inside the call, the three could swap
        // places between compilers and give another colour.
        const quint32 a = replay_.generate();
        const quint32 b = replay_.generate();
        const quint32 c = replay_.generate();
        return ChartColors::colorFrom(a, b, c);
    }

private:
    QRandomGenerator generator_;
    QRandomGenerator replay_;
};

struct PictureCase {
    const char* name;
    // A factory rather than a finished chart: it runs inside the test body, after the seeded
    // generator is in place.
    std::function<std::unique_ptr<PlotItem>()> make;
    // Colours that must cover at least minPixels each.
    std::function<QList<QColor>(SeededChartColours&)> colours;
    int minPixels;
};

class ChartPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ChartPictureTest, drawsA400By300PngThatPillowReadsWithTheChartsColours) {
    // Without Pillow there is nothing to read the picture back with, so the case is skipped
    // instead of failed, before any chart is made.
    if (pilPython().isEmpty())
        GTEST_SKIP() << "python3-pil is not installed (scripts/setup.sh installs it)";
    const PictureCase& c = GetParam();
    // Declared before the chart, so it is destroyed after it and the seeded generator covers the
    // chart's whole life.
    SeededChartColours seeded(2026);
    // This can come before the chart is made because it advances the replay generator only.
    const QList<QColor> expected = c.colours(seeded);
    std::unique_ptr<PlotItem> chart = c.make();
    const QImage picture = chart->image();
    ASSERT_EQ(picture.size(), QSize(400, 300));
    EXPECT_FALSE(picture.hasAlphaChannel());
    // Made once: a second call gives the same picture.
    EXPECT_EQ(chart->image().cacheKey(), picture.cacheKey());

    // The case name goes into the file name, so names must differ or one case overwrites the
    // picture of another.
    const QString path =
        QDir(QStringLiteral(QT_TESTCASE_BUILDDIR)).filePath(QStringLiteral("chart-%1.png").arg(c.name));
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    const PilPicture read = readWithPil(path, expected);
    // After a failure the other fields were never filled in, so the checks below would only add
    // noise.
    ASSERT_TRUE(read.failure.isEmpty()) << read.failure.toStdString();
    EXPECT_EQ(read.format, QStringLiteral("PNG"));
    EXPECT_EQ(read.width, 400);
    EXPECT_EQ(read.height, 300);
    EXPECT_GT(read.colours, 8);
    // The loop indexes counts by the position of the expected colour, so a shorter list has to
    // stop the test here.
    ASSERT_EQ(read.counts.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_GE(read.counts.at(i), c.minPixels) << "colour " << expected.at(i).name().toStdString();
}

// The values add up to 100, so each one is also its share in percent: 60 of 100 is 60%.
const QList<QPair<QString, QVariant>> kOutcomes{
    {QStringLiteral("Passed"), 60}, {QStringLiteral("Failed"), 30}, {QStringLiteral("Skipped"), 10}};

INSTANTIATE_TEST_SUITE_P(
    EveryChart, ChartPictureTest,
    ::testing::Values(
        PictureCase{"simple-pie",
                    [] {
                        return std::make_unique<SimplePieChart>(
                            makeChart(QStringLiteral("Test Results"), kOutcomes));
                    },
                    // The default slice colours; the picture is drawn in Dark Gradients.
                    [](SeededChartColours&) {
                        return QList<QColor>{QColor(230, 85, 13), QColor(49, 130, 189), QColor(49, 163, 84),
                                             QColor(40, 40, 40)};
                    },
                    200},
        PictureCase{
            "colored-bar",
            [] { return std::make_unique<ColoredBarChart>(makeChart(QStringLiteral("Failed"), kOutcomes)); },
            [](SeededChartColours& seeded) {
                // Elements of a braced list are evaluated from left to right, so these three calls
                // give the colours in drawing order. Function arguments would not promise that.
                return QList<QColor>{seeded.next(), seeded.next(), seeded.next()};
            },
            40},
        PictureCase{
            "line",
            [] { return std::make_unique<LineChart>(makeChart(QStringLiteral("Runs per day"), kOutcomes)); },
            // The points and line in the image colour over the Slate background.
            [](SeededChartColours&) {
                return QList<QColor>{BaseChart::imageColor(), QColor(179, 186, 204)};
            },
            40},
        PictureCase{"pie",
                    [] {
                        return std::make_unique<PieChart>(
                            makeChart(QStringLiteral("Outcomes"), kOutcomes, QStringLiteral("Plain White")));
                    },
                    [](SeededChartColours& seeded) {
                        // Three random colours for the three outcomes, then white, which the Plain
                        // White theme has to leave visible.
                        return QList<QColor>{seeded.next(), seeded.next(), seeded.next(), QColor(Qt::white)};
                    },
                    40},
        PictureCase{"scatter",
                    [] {
                        return std::make_unique<SimpleScatterPlot>(
                            makeChart(QStringLiteral("Durations"), kOutcomes, QStringLiteral("Plain Black")));
                    },
                    [](SeededChartColours&) {
                        return QList<QColor>{BaseChart::imageColor(), QColor(Qt::black)};
                    },
                    40},
        PictureCase{"bar",
                    [] {
                        return std::make_unique<BarChart>(
                            makeChart(QStringLiteral("Failures"), kOutcomes, QStringLiteral("Stocks")));
                    },
                    [](SeededChartColours& seeded) {
                        return QList<QColor>{seeded.next(), seeded.next(), seeded.next()};
                    },
                    40}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        // Test names in GoogleTest may not hold a dash, so "simple-pie" becomes "simplepie". Names
        // that differ only in dashes would collide.
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

} // namespace
