// The Visual Studio browsers in the real application against a bridge on loopback that also plays the PC:
// after the PC's log-on, an assembly from the PC's list opens as a tree and a type is decompiled; a test
// assembly chosen in the remote dialog lists its classes, all its tests run, and the outcome pie opens a
// bar chart of one outcome.
#include "AppFixture.h"
#include "charts/ChartTaps.h"
#include "charts/PlotItem.h"
#include "framework/factory/ScreenFactory.h"
#include "modules/visualstudio/SourceContentViewController.h"
#include "modules/visualstudio/VisualStudioViewController.h"
#include "shell/tabs/MultiTabView.h"
#include "support/ReviewPictures.h"

// Named, so that its helpers never meet another road's in a batched compile unit.
namespace visualstudio_browsers_road {

// Each test scripts the PC's replies before the window is driven, then works through accessible
// names as a user would and checks the parameters the bridge recorded. The replies form a chain: a
// path, id or name returned by one call is what a later step opens or sends back, so changing one
// value means changing those that follow it. Logging on comes first, because it yields the token
// that leads the service calls. Every wait polls, since replies arrive through the event loop.
const QString kService = QStringLiteral("Quorral.Bridge.VisualStudio.Service");
const QString kToken = QStringLiteral("vs-connection-token");

// Rows is a flat array whose values are told apart by position, so the order in which a caller
// lists them matters.
QJsonObject pcReply(const QJsonArray& rows) {
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Rows", rows}};
}

// A successful reply of several tables, each given as columns and rows of texts.
QJsonObject resultTables(const QList<std::pair<QStringList, QList<QStringList>>>& tables) {
    QJsonArray all;
    // textTableReply wraps its single table in a Tables array, so that table is taken out and
    // gathered with the others in the order given.
    for (const auto& [columns, rows] : tables)
        all.append(FakeBridge::textTableReply(columns, rows).value("Tables").toArray().first());
    return QJsonObject{{"Success", true}, {"Message", ""}, {"Tables", all}};
}

class VisualStudioBrowsersRoadTest : public AppFixture {
protected:
    void prepare() override {
        // This setting and the animation switch are static and outlive the fixture, which is why
        // TearDown puts both back.
        ScreenFactory::setProductScreenForTesting(QStringLiteral("SCREEN_HOME"));
        // The pictures show the charts as they settle, not half grown.
        PlotItem::setAnimationsAllowedForTesting(false);
        saveLoopbackBridge();
        // The same loopback server stands for the PC, so the re-pointed calls reach it too.
        ASSERT_NO_FATAL_FAILURE(saveLoopbackPc(QStringLiteral("Build PC")));

        const QString logon = QStringLiteral("Quorral.Bridge.Windows.Token");
        bridge.addReply(logon, QStringLiteral("InitBridgeServer"), pcReply({"Bridge server set."}));
        // The token handed out here is the one the tests expect as the first parameter of the
        // later service calls.
        bridge.addReply(logon, QStringLiteral("GetToken"), pcReply({kToken}));
        bridge.addReply(
            QStringLiteral("Brenlow.Service.FileManager"), QStringLiteral("GetDirectoryCotents"),
            QJsonArray{"C:\\Projects\\src"},
            FakeBridge::textTableReply({"Type", "Name", "Path"},
                                       {{"File", "Shop.Tests.dll", "C:\\Projects\\src\\Shop.Tests.dll"}}));

        bridge.addReply(
            kService, QStringLiteral("GetGAC"),
            FakeBridge::textTableReply({"Name", "FullName"}, {{"System.Data", "C:\\gac\\System.Data.dll"},
                                                              {"System.Xml", "C:\\gac\\System.Xml.dll"}}));
        bridge.addReply(kService, QStringLiteral("OpenReflectionAssembly"), pcReply({"asm-1"}));
        const QStringList tree{"Id", "Name", "ChildCount", "QDGUDP_IMAGE"};
        // The parameters given here pick the reply and leave out the token: the recorded call is
        // token, "asm-1", "n1", while its reply is filed under "asm-1", "n1". An empty id stands
        // for the assembly's top level.
        bridge.addReply(kService, QStringLiteral("GetReflectionChilds"), QJsonArray{"asm-1", ""},
                        FakeBridge::textTableReply(tree, {{"n1", "System.Data.Common", "2", "modules"},
                                                          {"n2", "System.Data.Sql", "1", "modules"}}));
        bridge.addReply(kService, QStringLiteral("GetReflectionChilds"), QJsonArray{"asm-1", "n1"},
                        FakeBridge::textTableReply(
                            tree, {{"t1", "DataAdapter", "0", "types"}, {"t2", "DbCommand", "0", "types"}}));
        // Four values by position: the source text, the keywords separated by line ends, the
        // pattern for comments, and the name that becomes the tab's title.
        bridge.addReply(kService, QStringLiteral("Decompile"),
                        pcReply({"public class DataAdapter\n{\n    // Fills a data set.\n}\n",
                                 "public\r\nclass", "//[^\\n]*", "DataAdapter.cs"}));

        bridge.addReply(
            kService, QStringLiteral("GetUnitTests"),
            FakeBridge::textTableReply({"Name", "FullName"}, {{"CartTests", "Shop.Tests.CartTests"},
                                                              {"PriceTests", "Shop.Tests.PriceTests"}}));
        // Three tables in order: one row for each test, the share of each outcome, and that share
        // split by class. The figures agree: 2 of 3 passed gives 66.7, and the failed classes' 20
        // and 13.3 add up to the 33.3 of the Failed row.
        bridge.addReply(kService, QStringLiteral("RunUnitTest"),
                        resultTables({{{"TestName", "Outcome", "Duration"},
                                       {{"AddsItem", "Passed", "0.02"},
                                        {"RemovesItem", "Passed", "0.01"},
                                        {"RoundsPrice", "Failed", "0.03"}}},
                                      {{"Outcome", "Percentage"}, {{"Passed", "66.7"}, {"Failed", "33.3"}}},
                                      {{"Outcome", "TestClass", "Percentage"},
                                       {{"Passed", "CartTests", "66.7"},
                                        {"Failed", "PriceTests", "20"},
                                        {"Failed", "CartTests", "13.3"}}}}));
    }

    void TearDown() override {
        AppFixture::TearDown();
        ScreenFactory::setProductScreenForTesting({});
        PlotItem::setAnimationsAllowedForTesting(true);
    }

    // Searches the whole stack instead of its top, so the workspace is found even with another
    // screen above it. Null until the PC's log-on has brought it up.
    VisualStudioViewController* workspace() const {
        for (ViewController* shown : window->navigationController()->viewControllers())
            if (auto* found = qobject_cast<VisualStudioViewController*>(shown))
                return found;
        return nullptr;
    }

    // Gives an empty string while the workspace, its tabs or a page is still missing, so it can be
    // polled from the moment a tab is asked for.
    QString currentTabTitle() const {
        VisualStudioViewController* shown = workspace();
        const TabPagePtr page = shown && shown->multiTab() ? shown->multiTab()->tabPage() : nullptr;
        return page ? page->title : QString();
    }

    void screenshot(const QString& what) { namedPicture(QStringLiteral("visualstudio-") + what); }

    // A menu of the bar, then one of its items.
    void choose(const QString& menu, const QString& item) {
        press(menu, QAccessible::Button);
        QAccessibleInterface* entry = waitFor(item, QAccessible::MenuItem);
        // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_NE(entry, nullptr)
            << AccessibleTree::names(window.get(), QAccessible::MenuItem).join(" | ").toStdString();
        ASSERT_TRUE(AccessibleTree::press(entry));
    }

    // The chart the window shows now, once it is laid out.
    QChartView* shownChart(const QString& title) const {
        QChartView* found = nullptr;
        const bool shown = QTest::qWaitFor(
            [&] {
                // findChildren also returns hidden views, hence the visibility check. A chart
                // without a plot area has no geometry yet for a slice to be pressed. If several
                // match, the last one wins.
                for (QChartView* view : window->findChildren<QChartView*>())
                    if (view->isVisible() && view->chart() && view->chart()->title() == title &&
                        !view->chart()->plotArea().isEmpty())
                        found = view;
                return found != nullptr;
            },
            kWait);
        return shown ? found : nullptr;
    }

    void logOnToThePc() {
        ASSERT_NO_FATAL_FAILURE(openModuleTile(QStringLiteral("Visual Studio")));
        open(QStringLiteral("Build PC"));
        // The controller can be on the stack before its view is loaded, so both are waited for
        // before a menu is pressed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return workspace() && workspace()->isViewLoaded(); }, kWait))
            << topTitle().toStdString();
    }
};

TEST_P(VisualStudioBrowsersRoadTest, opensAnAssemblyFromThePcsListAndDecompilesAType) {
    ASSERT_NO_FATAL_FAILURE(logOnToThePc());

    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("View"), QStringLiteral("Object Browser")));
    open(QStringLiteral("GAC"));
    open(QStringLiteral("System.Data"));
    // The title changes once the assembly has opened, so by then both calls checked below have
    // been recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return currentTabTitle() == QStringLiteral("System.Data"); }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetGAC")), (QJsonArray{kToken, ""}));
    EXPECT_EQ(lastParametersOf(QStringLiteral("OpenReflectionAssembly")),
              (QJsonArray{kToken, "C:\\gac\\System.Data.dll"}));
    ASSERT_NE(waitSaying(QStringLiteral("System.Data.Common"), QAccessible::ListItem), nullptr);
    screenshot(QStringLiteral("object-browser"));

    open(QStringLiteral("System.Data.Common"));
    ASSERT_NE(waitSaying(QStringLiteral("DataAdapter"), QAccessible::ListItem), nullptr);
    // Both levels use the same method, so this is read only after a row of the second level shows;
    // earlier, the last call could still be the one with the empty id.
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetReflectionChilds")), (QJsonArray{kToken, "asm-1", "n1"}));
    open(QStringLiteral("DataAdapter"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return currentTabTitle() == QStringLiteral("DataAdapter.cs"); }, kWait));
    EXPECT_EQ(lastParametersOf(QStringLiteral("Decompile")), (QJsonArray{kToken, "asm-1", "t1"}));
    SourceContentViewController* page = workspace()->currentSourcePage();
    ASSERT_NE(page, nullptr);
    // Colouring follows the text's arrival, so it is waited for; the count must be exactly one
    // pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->colourings() == 1; }, kWait));
    EXPECT_TRUE(page->source()->isReadOnly());
    EXPECT_TRUE(page->text().startsWith(QStringLiteral("public class DataAdapter")));
}

TEST_P(VisualStudioBrowsersRoadTest, runsAllTestsOfAnAssemblyAndOpensTheOutcomePieAndASlicesBars) {
    ASSERT_NO_FATAL_FAILURE(logOnToThePc());

    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("View"), QStringLiteral("Unit Test")));
    // The three folders spell out C:\Projects\src, the path under which prepare() filed the
    // listing with the test assembly.
    open(QStringLiteral("C:\\"));
    open(QStringLiteral("Projects"));
    open(QStringLiteral("src"));
    open(QStringLiteral("Shop.Tests.dll"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return currentTabTitle() == QStringLiteral("Shop.Tests.dll"); }, kWait));
    ASSERT_NE(waitSaying(QStringLiteral("PriceTests"), QAccessible::ListItem), nullptr);
    EXPECT_EQ(lastParametersOf(QStringLiteral("GetUnitTests")),
              (QJsonArray{kToken, "C:\\Projects\\src\\Shop.Tests.dll"}));

    press(QStringLiteral("Start"), QAccessible::Button);
    QAccessibleInterface* runAll = waitSaying(QStringLiteral("Run All"), QAccessible::ListItem);
    ASSERT_NE(runAll, nullptr);
    ASSERT_TRUE(AccessibleTree::press(runAll));
    // RoundsPrice is the last row of the first result table, so its showing means the run's reply
    // has reached the list.
    ASSERT_NE(waitSaying(QStringLiteral("RoundsPrice"), QAccessible::ListItem), nullptr)
        << AccessibleTree::names(window.get(), QAccessible::ListItem).join(" | ").toStdString();
    // Run All sends the assembly's path and leaves the last two parameters empty.
    EXPECT_EQ(lastParametersOf(QStringLiteral("RunUnitTest")),
              (QJsonArray{kToken, "C:\\Projects\\src\\Shop.Tests.dll", "", ""}));

    press(QStringLiteral("Size"), QAccessible::Button);
    QChartView* pieView = shownChart(QStringLiteral("Test Results"));
    ASSERT_NE(pieView, nullptr);
    // value(0) gives null for a chart without series and the cast gives null for another kind of
    // series, so the next check covers both.
    auto* pie = qobject_cast<QPieSeries*>(pieView->chart()->series().value(0));
    ASSERT_NE(pie, nullptr);
    ASSERT_EQ(pie->count(), 2);
    screenshot(QStringLiteral("results-pie"));

    // Slices follow the rows of the outcome table: 0 is Passed, 1 is Failed. That is why the chart
    // awaited next is titled Failed.
    ASSERT_TRUE(pressSlice(pieView, pie, 1));
    QChartView* barsView = shownChart(QStringLiteral("Failed"));
    ASSERT_NE(barsView, nullptr);
    screenshot(QStringLiteral("bar-chart"));
}

// Each test runs once at the tablet's size and once at the phone's, so its steps must hold for
// both layouts.
INSTANTIATE_TEST_SUITE_P(BothIdioms, VisualStudioBrowsersRoadTest,
                         ::testing::Values(AppFixture::kTablet, AppFixture::kPhone), AppFixture::idiomName);

} // namespace visualstudio_browsers_road
